#pragma once

// Passes the bytes of a reader to a writer through a function, one buffer's worth at a time.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "encoder/byte_reader.h"
#include "encoder/byte_writer.h"

namespace kiv::encoder {

// Moves every remaining byte of `in` to `out`, in order, through `map_run`: called as
// map_run(from, to, count), it writes the `count` bytes at `to` for the `count` bytes at
// `from`, and may keep state from one run to the next. Runs are as long as the buffers allow,
// so that the loop over the bytes is the function's own, free of calls and checks.
template <typename RunMap>
void TransformBytes(ByteReader& in, ByteWriter& out, RunMap map_run) {
  for (auto ready = in.Ready(); !ready.empty(); ready = in.Ready()) {
    const auto room = out.Room();
    const std::size_t count = std::min(ready.size(), room.size());
    map_run(ready.data(), room.data(), count);
    in.Take(count);
    out.Commit(count);
  }
}

}  // namespace kiv::encoder
