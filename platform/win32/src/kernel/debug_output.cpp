/*
 * Writes OutputDebugStringW text as UTF-8 to wherever DV_WIN32_DEBUG_OUTPUT points: an open
 * descriptor number, or otherwise a file that is appended to. Unset or empty drops the text.
 */
#include "win32/debug.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "internal/kernel/posix_io.h"
#include "internal/text/utf.h"

namespace {

bool IsDescriptorNumber(const std::string& text) {
  // At most nine digits, so atoi stays within int; for example "2" writes to standard error.
  return !text.empty() && text.size() < 10 && text.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

void OutputDebugStringW(LPCWSTR text) {
  const char* target = std::getenv("DV_WIN32_DEBUG_OUTPUT");
  if (!text || !target || !*target) return;
  std::string bytes = win32_impl::ToUtf8(text);
  if (IsDescriptorNumber(target)) {
    win32_impl::WriteAll(std::atoi(target), bytes);
    return;
  }
  win32_impl::UniqueFd file(open(target, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600));
  if (file) win32_impl::WriteAll(file.get(), bytes);
}
