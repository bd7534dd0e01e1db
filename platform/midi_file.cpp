#include "platform/midi_file.h"

#include <algorithm>
#include <string_view>

namespace kiv::platform {

namespace {

// The player counts ticks in a signed 32-bit number, so longer tracks cannot be played.
constexpr std::uint64_t kMaxTicks = 0x7FFFFFFF;

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool AtEnd() const { return pos_ >= bytes_.size(); }
  std::size_t Left() const { return bytes_.size() - pos_; }

  std::optional<std::uint8_t> Byte() {
    if (AtEnd()) return std::nullopt;
    return bytes_[pos_++];
  }
  std::optional<std::uint32_t> BigEndian(int size) {
    if (Left() < std::size_t(size)) return std::nullopt;
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i) value = value << 8 | bytes_[pos_++];
    return value;
  }
  // A variable-length quantity: at most four bytes of seven bits each.
  std::optional<std::uint32_t> VarLength() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const std::optional<std::uint8_t> byte = Byte();
      if (!byte) return std::nullopt;
      value = value << 7 | (*byte & 0x7F);
      if ((*byte & 0x80) == 0) return value;
    }
    return std::nullopt;
  }
  bool Skip(std::uint64_t count) {
    if (Left() < count) return false;
    pos_ += std::size_t(count);
    return true;
  }
  bool Tag(std::string_view tag) {
    if (Left() < tag.size() ||
        !std::equal(tag.begin(), tag.end(), bytes_.begin() + std::ptrdiff_t(pos_))) {
      return false;
    }
    pos_ += tag.size();
    return true;
  }
  std::span<const std::uint8_t> Take(std::size_t count) {
    const std::span<const std::uint8_t> part = bytes_.subspan(pos_, count);
    pos_ += count;
    return part;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

// The tick of a track's last event, or empty when the track is malformed.
std::optional<std::uint64_t> TrackTicks(std::span<const std::uint8_t> track) {
  Reader reader(track);
  std::uint64_t ticks = 0;
  std::uint8_t running_status = 0;
  while (!reader.AtEnd()) {
    const std::optional<std::uint32_t> delta = reader.VarLength();
    const std::optional<std::uint8_t> first = reader.Byte();
    if (!delta || !first) return std::nullopt;
    ticks += *delta;
    if (ticks > kMaxTicks) return std::nullopt;

    if (*first == 0xFF) {  // meta event: type, length, data
      const std::optional<std::uint8_t> type = reader.Byte();
      const std::optional<std::uint32_t> length = reader.VarLength();
      if (!type || !length || !reader.Skip(*length)) return std::nullopt;
      if (*type == 0x2F) return ticks;  // end of track; anything after it is never played
      running_status = 0;
    } else if (*first == 0xF0 || *first == 0xF7) {  // system exclusive: length, data
      const std::optional<std::uint32_t> length = reader.VarLength();
      if (!length || !reader.Skip(*length)) return std::nullopt;
      running_status = 0;
    } else {
      std::uint64_t data_bytes = 0;
      if (*first & 0x80) {
        if (*first >= 0xF0) return std::nullopt;  // system messages do not occur in files
        running_status = *first;
      } else {
        if (running_status == 0) return std::nullopt;  // a data byte with no status before it
        data_bytes = 1;                                // `first` was the first data byte
      }
      const std::uint8_t kind = running_status & 0xF0;
      const std::uint64_t needed = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
      if (!reader.Skip(needed - data_bytes)) return std::nullopt;
    }
  }
  return ticks;  // a track without its end mark ends with its last event
}

}  // namespace

std::optional<std::uint32_t> MidiFileTicks(std::span<const std::uint8_t> bytes) {
  Reader reader(bytes);
  if (!reader.Tag("MThd")) return std::nullopt;
  const std::optional<std::uint32_t> header_length = reader.BigEndian(4);
  if (!header_length || *header_length < 6 || reader.Left() < *header_length) return std::nullopt;
  const std::optional<std::uint32_t> format = reader.BigEndian(2);
  const std::optional<std::uint32_t> tracks = reader.BigEndian(2);
  const std::optional<std::uint32_t> division = reader.BigEndian(2);
  if (*format > 2 || *tracks == 0 || *division == 0) return std::nullopt;
  reader.Skip(*header_length - 6);

  std::uint64_t longest = 0;
  std::uint32_t found = 0;
  while (found < *tracks) {
    const bool is_track = reader.Tag("MTrk");
    if (!is_track && !reader.Skip(4)) return std::nullopt;  // another kind of chunk is skipped
    const std::optional<std::uint32_t> length = reader.BigEndian(4);
    if (!length || reader.Left() < *length) return std::nullopt;
    const std::span<const std::uint8_t> chunk = reader.Take(*length);
    if (!is_track) continue;
    const std::optional<std::uint64_t> ticks = TrackTicks(chunk);
    if (!ticks) return std::nullopt;
    longest = std::max(longest, *ticks);
    ++found;
  }
  return std::uint32_t(longest);
}

}  // namespace kiv::platform
