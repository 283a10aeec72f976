/*
 * Joins the parts of a split package into one file. MergeParts deletes an existing target, opens a
 * ReplacingFile, appends each part in order with AppendPart, and commits only after all parts are
 * in. CopyInBlocks moves the bytes through read and write callbacks. AppendPart feeds it a read
 * that is retried on EINTR. Each failure sets detail and logs.
 */
#include "update/install/part_merge.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <new>

#include "native_path.h"
#include "posix/file_replacing.h"
#include "posix/unique_fd.h"
#include "support/files/file_existence.h"
#include "support/log/launcher_log.h"
#include "support/shell/shell_delete.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

// Gives an invalid descriptor when the path cannot be mapped.
posix::UniqueFd OpenNative(const std::wstring& path, int flags) {
  const std::filesystem::path native = NativePath(path);
  if (native.empty()) return posix::UniqueFd();
  return posix::UniqueFd(::open(native.c_str(), flags | O_CLOEXEC));
}

// Retries only on EINTR; returns 0 at end of file and -1 on other errors.
std::int64_t ReadSome(int fd, char* buffer, std::size_t capacity) {
  for (;;) {
    const ssize_t got = ::read(fd, buffer, capacity);
    if (got >= 0 || errno != EINTR) return got;
  }
}

bool AppendPart(const std::wstring& part, posix::ReplacingFile& target, std::size_t blockBytes, std::string& detail) {
  const std::string partText = WideToUtf8(part);
  if (!PathIsFile(part.c_str())) {
    detail = "uzip package of file not exist:" + partText;
    WriteLog(L"uzip no file: %s\n", part.c_str());
    return false;
  }
  const posix::UniqueFd source = OpenNative(part, O_RDONLY);
  struct stat facts {};
  if (!source || ::fstat(source.get(), &facts) != 0) {
    detail = "uzip package of open vecData file error:" + partText;
    WriteLog(L"uzip open file error: %s\n", part.c_str());
    return false;
  }
  // Copies exactly the size fstat gave at open.
  const bool copied = CopyInBlocks(
      facts.st_size, [&](char* buffer, std::size_t capacity) { return ReadSome(source.get(), buffer, capacity); },
      [&](const char* data, std::size_t bytes) { return target.WriteAll(data, bytes); }, blockBytes);
  if (!copied) {
    detail = "uzip package of copy file error:" + partText;
    WriteLog(L"uzip copy file error: %s\n", part.c_str());
  }
  return copied;
}

}  // namespace

// Reads at most blockBytes at a time: a size of 10 with 4-byte blocks asks for 4, 4 and 2.
bool CopyInBlocks(std::int64_t size, const BlockRead& read, const BlockWrite& write, std::size_t blockBytes) {
  if (size < 0 || blockBytes == 0) return false;
  // nothrow turns an allocation failure into false.
  std::unique_ptr<char[]> block(new (std::nothrow) char[blockBytes]);
  if (!block) return false;
  for (std::int64_t left = size; left > 0;) {
    const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(left, static_cast<std::int64_t>(blockBytes)));
    const std::int64_t got = read(block.get(), wanted);
    // A zero or negative read (e.g. the file shrank) or a count above the request fails the copy;
    // a short positive read just leaves more to read.
    if (got <= 0 || got > static_cast<std::int64_t>(wanted)) return false;
    if (!write(block.get(), static_cast<std::size_t>(got))) return false;
    left -= got;
  }
  return true;
}

bool MergeParts(const std::vector<std::wstring>& parts, const std::wstring& target, std::string& detail,
                std::size_t blockBytes) {
  const std::string targetText = WideToUtf8(target);
  // A target that cannot be deleted stops the merge.
  if (PathIsFile(target.c_str()) && ShellDeletePath(target.c_str()) != 0) {
    detail = "uzip package of delete file error:" + targetText;
    WriteLog(L"uzip delete file error: %s\n", target.c_str());
    return false;
  }
  posix::ReplacingFile merged(NativePath(target).string(), 0644);
  if (!merged.valid()) {
    // errno is saved at once, before later calls can change it.
    const int error = errno;
    detail = "uzip package of create file error:" + targetText + ", code: " + std::to_string(error);
    WriteLog(L"uzip create file error: %d\n", error);
    return false;
  }
  for (const std::wstring& part : parts) {
    if (!AppendPart(part, merged, blockBytes, detail)) return false;
  }
  // Commit is reached only after every part has been appended.
  if (!merged.Commit()) {
    detail = "uzip package of write file error:" + targetText;
    WriteLog(L"uzip write file error: %s\n", target.c_str());
    return false;
  }
  return true;
}

}  // namespace GAMELAUNCHER
