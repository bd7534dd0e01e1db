#include "scenario/save_format.h"

#include <algorithm>
#include <charconv>
#include <span>
#include <utility>
#include <vector>

#include "common/messages.h"
#include "common/shift_jis.h"
#include "common/utf8_path.h"
#include "platform/file_read.h"
#include "scenario/failures.h"
#include "scenario/script_reader.h"

namespace kiv::scenario {

namespace {

constexpr std::size_t kSwitchBytes = 16;  // 8 switches each, 128 in all

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}

// Whether the field rules read `label` back as it is when it stands alone on its line.
bool ReadsBackUnquoted(std::string_view label) {
  return !label.empty() && !IsBlank(label.front()) && !IsBlank(label.back()) &&
         label.front() != '"' && label.find(',') == std::string_view::npos;
}

// A field as it can be quoted in a message: converted to UTF-8 and kept short, since a file
// that is no save at all may hold anything.
std::string Quoted(std::string_view field) {
  constexpr std::size_t kMaxCharacters = 24;
  const auto characters = sjis::SplitCharacters(field);
  if (characters.size() <= kMaxCharacters) return "\"" + sjis::ToUtf8(field) + "\"";
  std::string shown;
  for (std::size_t i = 0; i < kMaxCharacters; ++i) shown += characters[i];
  return "\"" + sjis::ToUtf8(shown) + "...\"";
}

// The switch numbers at the start of a save, read from bytes that may be only the first part
// of the file. "More" means the bytes end where what follows could still change the result.
class SwitchNumberReader {
 public:
  SwitchNumberReader(std::string_view bytes, bool complete, std::string_view file_name)
      : bytes_(bytes), complete_(complete), file_name_(file_name) {}

  enum class Outcome { Read, NeedMore };

  // Reads switch number `k` (counted from 0) into `value`, and the separator after it.
  Outcome Read(std::size_t k, std::uint8_t& value) {
    if (OnlyBlanksLeft()) {
      if (!complete_) return Outcome::NeedMore;
      throw ScenarioFailure(
          TrFormat("{1} ends after {2} of its 16 switch numbers; it is not a complete save.",
                   file_name_, k));
    }
    SkipBlanks();
    std::string_view number;
    if (!TakeNumber(number)) return Outcome::NeedMore;
    value = Checked(number);
    return SkipSeparator() ? Outcome::Read : Outcome::NeedMore;
  }

  // Where the label starts, once all 16 numbers have been read.
  std::size_t position() const { return position_; }

 private:
  bool OnlyBlanksLeft() const {
    return std::all_of(bytes_.begin() + std::ptrdiff_t(position_), bytes_.end(),
                       [](char c) { return IsBlank(c) || IsLineEnd(c); });
  }
  void SkipBlanks() {
    while (position_ < bytes_.size() && IsBlank(bytes_[position_])) ++position_;
  }
  bool AtNumberEnd() const {
    const char c = bytes_[position_];
    return IsBlank(c) || c == ',' || IsLineEnd(c);
  }

  // The number's text: up to a blank, a comma or a line end. A number in double quotes, as the
  // field rules read one, is the text between the quotes. False when the bytes end first.
  bool TakeNumber(std::string_view& number) {
    const std::size_t start = position_;
    if (bytes_[position_] == '"') {
      const std::size_t close = bytes_.find_first_of("\"\r\n", start + 1);
      if (close == std::string_view::npos) return complete_ && Take(number, start + 1);
      number = bytes_.substr(start + 1, close - start - 1);
      // As in a script, what follows the closing quote on its field is dropped.
      position_ = bytes_.find_first_of(",\r\n", close);
      if (position_ == std::string_view::npos) position_ = bytes_.size();
      return position_ < bytes_.size() || complete_;
    }
    while (position_ < bytes_.size() && !AtNumberEnd()) ++position_;
    number = bytes_.substr(start, position_ - start);
    return position_ < bytes_.size() || complete_;
  }
  bool Take(std::string_view& number, std::size_t start) {
    number = bytes_.substr(start);
    position_ = bytes_.size();
    return true;
  }

  // Blanks, then one comma or one line end. False when the bytes end on a lone CR that may
  // still be the first half of a CR LF.
  bool SkipSeparator() {
    SkipBlanks();
    if (position_ >= bytes_.size()) return true;
    const char c = bytes_[position_];
    if (c == ',') {
      ++position_;
    } else if (c == '\n') {
      ++position_, ++line_;
    } else if (c == '\r') {
      if (position_ + 1 == bytes_.size() && !complete_) return false;
      ++position_, ++line_;
      if (position_ < bytes_.size() && bytes_[position_] == '\n') ++position_;
    }
    return true;
  }

  // Only what SaveData writes is accepted: a whole number 0 to 255 in decimal digits. A
  // fraction, a sign or any other text means the file was not written as a save, and guessing
  // a value for it would load switches that were never saved.
  std::uint8_t Checked(std::string_view number) const {
    const std::string where = TrFormat("{1}, line {2}: ", file_name_, line_);
    const bool digits_only =
        !number.empty() &&
        std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits_only) {
      throw ScenarioFailure(
          where + (number.empty()
                       ? std::string(Tr("no switch number (a whole number from 0 to 255)."))
                       : TrFormat("{1} is not a switch number (a whole number from 0 to 255).",
                                  Quoted(number))));
    }
    unsigned value = 0;
    const auto [stop, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc{} || value > 255) {
      throw ScenarioFailure(where +
                            TrFormat("the switch number {1} is above 255.", Quoted(number)));
    }
    return std::uint8_t(value);
  }

  std::string_view bytes_;
  bool complete_;
  std::string_view file_name_;
  std::size_t position_ = 0;
  int line_ = 1;
};

}  // namespace

std::string FormatSave(const std::array<std::uint8_t, 128>& switches, std::string_view label) {
  std::string text;
  for (std::size_t k = 0; k < kSwitchBytes; ++k) {
    unsigned byte = 0;
    for (unsigned j = 0; j < 8; ++j) {
      if (switches[8 * k + j] == 1) byte |= 1u << j;
    }
    text += " " + std::to_string(byte ^ SAVE_MASK) + " \r\n";
  }
  // A line end would end the field early, and a field that must be quoted ends at its
  // first double quote: such a label cannot stand in a save.
  const bool can_be_quoted = label.find_first_of("\"\r\n") == std::string_view::npos;
  if (ReadsBackUnquoted(label) && label.find_first_of("\r\n") == std::string_view::npos) {
    text += label;  // as every earlier save wrote it
  } else if (can_be_quoted) {
    text += "\"" + std::string(label) + "\"";
  } else {
    throw ScenarioFailure(
        TrFormat("The label {1} cannot be written so that a load reads it back", Quoted(label)));
  }
  text += "\r\n";
  return text;
}

std::optional<SaveContents> ParseSave(std::string_view bytes, bool complete,
                                      std::string_view file_name) {
  SaveContents contents;
  SwitchNumberReader numbers(bytes, complete, file_name);
  for (std::size_t k = 0; k < kSwitchBytes; ++k) {
    std::uint8_t masked = 0;
    if (numbers.Read(k, masked) == SwitchNumberReader::Outcome::NeedMore) return std::nullopt;
    const unsigned byte = masked ^ SAVE_MASK;
    for (unsigned j = 0; j < 8; ++j) contents.switches[8 * k + j] = (byte >> j) & 1;
  }

  ScriptReader label;
  label.OpenText(std::string(bytes.substr(numbers.position())));
  if (label.AtEnd()) {
    if (!complete) return std::nullopt;
    throw ScenarioFailure(
        TrFormat("{1} ends after its 16 switch numbers, without the label to "
                 "go on from; it is not a complete save.",
                 file_name));
  }
  contents.label = label.ReadField();
  if (!complete && label.FieldRanToTextEnd()) return std::nullopt;
  return contents;
}

SaveContents ReadSave(const std::filesystem::path& file) {
  try {
    platform::FileReader reader(file);
    const std::string name = Utf8FromPath(file.filename());
    // A save is a few hundred bytes; the piece read grows so that a long label line still
    // costs few reads, and a tail after the label is never read at all.
    std::vector<char> piece(512);
    std::string bytes;
    for (;;) {
      const std::size_t count = reader.Read(std::span(piece));
      bytes.append(piece.data(), count);
      const bool complete = count < piece.size();
      if (auto contents = ParseSave(bytes, complete, name)) return *std::move(contents);
      piece.resize(std::min<std::size_t>(piece.size() * 2, 1 << 20));
    }
  } catch (const platform::FileReadError& error) {
    const bool opening = error.step() == platform::FileReadError::Step::Open;
    throw ScenarioFailure(
        opening ? TrFormat("{1} cannot be opened: {2}", Utf8FromPath(file), error.reason())
                : TrFormat("{1} cannot be read: {2}", Utf8FromPath(file), error.reason()));
  }
}

}  // namespace kiv::scenario
