/*
 * Compresses test payloads with zlib in a single call. RawDeflate gives headerless deflate at the
 * default level, and Gzip gives a gzip stream at the best level. Both go through Compress, which
 * throws if zlib cannot be set up or does not finish the stream.
 */
#include "kit/deflate.h"

#include <zlib.h>

#include <stdexcept>

namespace kit {
namespace {

// windowBits selects the framing: negative for raw deflate, 16 + bits for gzip.
std::string Compress(const std::string& data, int level, int windowBits) {
  z_stream stream{};
  if (deflateInit2(&stream, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2 failed");
  }
  // deflateBound gives the worst-case size for this stream's settings; the extra 32 bytes add
  // slack so one Z_FINISH call can end the stream.
  std::string out(deflateBound(&stream, data.size()) + 32, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  // The output is trimmed to the bytes written and the stream freed before the result is checked,
  // so a failure still releases zlib's state.
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw std::runtime_error("deflate did not finish");
  return out;
}

}  // namespace

std::string RawDeflate(const std::string& data) { return Compress(data, Z_DEFAULT_COMPRESSION, -MAX_WBITS); }

std::string Gzip(const std::string& data) { return Compress(data, Z_BEST_COMPRESSION, MAX_WBITS + 16); }

}  // namespace kit
