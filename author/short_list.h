#pragma once

// A list of at most N values held in place. A command reads a handful of fields and jumps to
// at most three labels, and the walk reads every command of a large script once or more: a
// list on the heap for each would cost an allocation and a free a command, and even setting
// the unused places to zero costs more than the rest of reading a short command, so they are
// left unset until a value is put there.

#include <cstddef>
#include <new>
#include <stdexcept>
#include <type_traits>

namespace kiv::author {

template <typename T, std::size_t N>
class ShortList {
  // Copied and dropped as bytes.
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  ShortList() {}  // the places stay unset

  void push_back(const T& value) {
    // The capacities follow from the command table; this only guards a table grown past them.
    if (size_ == N) throw std::length_error("a command reads more fields than the walk holds");
    new (&items_[size_]) T(value);
    ++size_;
  }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const T& operator[](std::size_t i) const { return items_[i]; }
  T& operator[](std::size_t i) { return items_[i]; }
  const T& front() const { return items_[0]; }
  const T* begin() const { return items_; }
  const T* end() const { return items_ + size_; }
  T* begin() { return items_; }
  T* end() { return items_ + size_; }

 private:
  union {
    T items_[N];  // the first size_ are set
  };
  std::size_t size_ = 0;
};

}  // namespace kiv::author
