/*
 * Answers a request with a file from a folder, streamed in blocks by SetStreamedBody through a
 * reader that reads from the open descriptor with pread. The Range header chooses between a 200
 * with the whole file, a 206 with one part and its Content-Range, and a 416 that names the size; a
 * missing file gives 404. cutAfter and bytesPerSecond are passed on to the streamed body
 * unchanged.
 */
#include "file_answer.h"

#include <unistd.h>

#include <cerrno>
#include <memory>

#include "byte_range.h"
#include "folder_file.h"
#include "streamed_body.h"

namespace services {
namespace {

// Reads exactly count bytes at offset; false at an error or an end that came early.
bool ReadAt(int file, std::uint64_t offset, size_t count, std::string& block) {
  // The block is sized first and filled in place; pread takes the position itself, so reads at
  // different offsets share no file position.
  block.resize(count);
  size_t done = 0;
  while (done < count) {
    const ssize_t read = pread(file, block.data() + done, count - done, static_cast<off_t>(offset + done));
    if (read < 0 && errno == EINTR) continue;
    // A return of zero means the file ended before count bytes were read, and that fails the block
    // just as an error does.
    if (read <= 0) return false;
    done += static_cast<size_t>(read);
  }
  return true;
}

}  // namespace

void AnswerWithFile(const httplib::Request& request, const std::string& folder, const std::string& name,
                    std::optional<std::uint64_t> cutAfter, std::optional<std::uint64_t> bytesPerSecond,
                    httplib::Response& response) {
  std::optional<FolderFile> found = OpenInFolder(folder, name);
  if (!found) {
    response.status = 404;
    response.set_content("no file " + name + " is served here\n", "text/plain");
    return;
  }
  const std::uint64_t size = found->size;
  const RangeAsked asked = ReadRange(request.get_header_value("Range"), size);
  response.set_header("Accept-Ranges", "bytes");
  if (asked.kind == RangeAsked::Kind::Unsatisfiable) {
    response.status = 416;
    response.set_header("Content-Range", "bytes */" + std::to_string(size));
    return;
  }
  std::uint64_t first = 0;
  std::uint64_t length = size;
  response.status = 200;
  if (asked.kind == RangeAsked::Kind::Part) {
    first = asked.first;
    // Both ends are inclusive: first 90 and last 99 give a length of 10.
    length = asked.last - asked.first + 1;
    response.status = 206;
    response.set_header("Content-Range", "bytes " + std::to_string(asked.first) + "-" + std::to_string(asked.last) +
                                             "/" + std::to_string(size));
  }
  // Shared by the copies the library makes of the reader; closed with the last of them.
  const auto file = std::make_shared<posix::UniqueFd>(std::move(found->file));
  SetStreamedBody(
      response, length,
      [file, first](std::uint64_t offset, size_t count, std::string& block) {
        // offset counts from the start of the body, so adding first shifts it into the part: with
        // the range 90-99, offset 0 reads the file's byte 90.
        return ReadAt(file->get(), first + offset, count, block);
      },
      cutAfter, bytesPerSecond);
  response.set_header("Content-Type", "application/octet-stream");
}

}  // namespace services
