#pragma once

// A compiled gettext catalog (a .mo file, as msgfmt writes it) read from its bytes: the
// translation of each text by its English. The bytes are the program's own, built in, but they
// are still checked as they are read, so that a damaged catalog means English, never a read
// past its end.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>

namespace kiv {

class MoCatalog {
 public:
  // Nothing when the bytes are no catalog: a wrong magic number, a table or a text that
  // reaches past the end. The catalog refers to the bytes, which must outlive it.
  static std::optional<MoCatalog> Read(std::span<const std::uint8_t> bytes);

  // The translation of `english`; nothing when the catalog has none (or an empty one).
  std::optional<std::string_view> Find(std::string_view english) const;

  std::size_t size() const { return translations_.size(); }

 private:
  std::unordered_map<std::string_view, std::string_view> translations_;
};

}  // namespace kiv
