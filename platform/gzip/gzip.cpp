#include "platform/gzip/gzip.h"

#include <zlib.h>

#include <stdexcept>

namespace kiv::platform {

std::string GzipCompress(std::string_view bytes) {
  z_stream stream{};
  // 15 window bits, plus 16 for a gzip header and trailer rather than zlib's.
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) !=
      Z_OK) {
    throw std::runtime_error("the compressor could not start");
  }
  // No name, no time and "unknown" for the system: the same page from every system.
  gz_header header{};
  header.os = 255;
  deflateSetHeader(&stream, &header);
  std::string out(deflateBound(&stream, uLong(bytes.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = uInt(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = uInt(out.size());
  const int result = deflate(&stream, Z_FINISH);
  const uLong written = stream.total_out;
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw std::runtime_error("the compressor failed");
  out.resize(written);
  return out;
}

}  // namespace kiv::platform
