#pragma once

// A list of at most N values held in place. A command reads a handful of fields and jumps to
// at most three labels, and the walk reads every command of a large script once or more: a
// list on the heap for each would cost an allocation and a free a command.

#include <array>
#include <cstddef>
#include <stdexcept>

namespace kiv::author {

template <typename T, std::size_t N>
class ShortList {
 public:
  void push_back(T value) {
    // The capacities follow from the command table; this only guards a table grown past them.
    if (size_ == N) throw std::length_error("a command reads more fields than the walk holds");
    items_[size_++] = std::move(value);
  }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const T& operator[](std::size_t i) const { return items_[i]; }
  T& operator[](std::size_t i) { return items_[i]; }
  const T& front() const { return items_[0]; }
  const T* begin() const { return items_.data(); }
  const T* end() const { return items_.data() + size_; }
  T* begin() { return items_.data(); }
  T* end() { return items_.data() + size_; }

 private:
  std::array<T, N> items_{};
  std::size_t size_ = 0;
};

}  // namespace kiv::author
