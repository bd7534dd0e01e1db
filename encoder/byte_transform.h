#pragma once

// Passes the bytes of a reader to a writer one at a time through a function.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "encoder/byte_reader.h"
#include "encoder/byte_writer.h"

namespace kiv::encoder {

namespace detail {

// Maps the bytes in runs of a fixed length and then the few that are left, one by one: a
// fixed run, over buffers said never to overlap, is what lets the compiler work on many bytes
// per step.
template <typename ByteMap>
void MapBytes(const std::uint8_t* __restrict from, std::uint8_t* __restrict to, std::size_t count,
              ByteMap& map) {
  constexpr std::size_t kRun = 64;
  std::size_t i = 0;
  for (; count - i >= kRun; i += kRun) {
    for (std::size_t j = 0; j < kRun; ++j) to[i + j] = map(from[i + j]);
  }
  for (; i < count; ++i) to[i] = map(from[i]);
}

}  // namespace detail

// Moves every remaining byte of `in` to `out`, in order, each one through `map`: `out` gets
// map(b) for each byte b, and `map` may keep state from one byte to the next. The bytes are
// handed over one buffer at a time, so that the loop over them stays free of calls and checks.
template <typename ByteMap>
void TransformBytes(ByteReader& in, ByteWriter& out, ByteMap map) {
  for (auto ready = in.Ready(); !ready.empty(); ready = in.Ready()) {
    const auto room = out.Room();
    const std::size_t count = std::min(ready.size(), room.size());
    detail::MapBytes(ready.data(), room.data(), count, map);
    in.Take(count);
    out.Commit(count);
  }
}

}  // namespace kiv::encoder
