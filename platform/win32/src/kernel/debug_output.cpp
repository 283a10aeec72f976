#include "win32/debug.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "internal/utf.h"

namespace {

bool IsDescriptorNumber(const std::string& text) {
  return !text.empty() && text.size() < 10 && text.find_first_not_of("0123456789") == std::string::npos;
}

// One write per call, so lines of concurrent callers do not mix within a line.
void WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    if (written <= 0) return;
    done += static_cast<std::size_t>(written);
  }
}

}  // namespace

void OutputDebugStringW(LPCWSTR text) {
  const char* target = std::getenv("DV_WIN32_DEBUG_OUTPUT");
  if (!text || !target || !*target) return;
  std::string bytes = win32_impl::ToUtf8(text);
  if (IsDescriptorNumber(target)) {
    WriteAll(std::atoi(target), bytes);
    return;
  }
  int fd = open(target, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return;
  WriteAll(fd, bytes);
  close(fd);
}
