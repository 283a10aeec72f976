#include "support/log/launcher_log.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cwchar>
#include <string>

#include "internal/utf16_units.h"
#include "internal/windows_printf.h"
#include "support/log/argument_mask.h"
#include "support/log/log_secrets.h"
#include "support/text/replace_all_in_buffer.h"

namespace GAMELAUNCHER {
namespace {

constexpr std::size_t kMaxFormatUnits = 300;
constexpr std::size_t kMessageUnits = 2048;
constexpr std::size_t kLineUnits = 3072;
constexpr std::size_t kDbgMsgUnits = 1024;
constexpr DWORD kLockWaitMs = 500;

std::atomic<bool> g_enabled{false};
std::atomic<bool> g_fileOpen{false};
std::atomic<HANDLE> g_file{INVALID_HANDLE_VALUE};
std::atomic<HANDLE> g_lock{nullptr};
std::atomic<std::uint64_t> g_sizeLimit{kDefaultLogSizeLimit};
const unsigned char kByteOrderMark[] = {0xFF, 0xFE};

// Shared by all threads, touched only while the lock is held, so no message allocates once the
// buffers have grown.
struct Buffers {
  // The path of the file InitLog opened, for the roll-over; empty for an attached file.
  std::wstring path;
  std::wstring message;
  wchar_t line[kLineUnits];
  unsigned char bytes[kLineUnits * 2];
  Buffers() { message.reserve(kMessageUnits * 2); }
};

// Never destroyed: a thread of a partner library may still log while the process's exit handlers
// run.
Buffers& SharedBuffers() {
  static Buffers* const buffers = new Buffers;
  return *buffers;
}

bool FormatTooLong(const wchar_t* format) {
  std::size_t length = wcsnlen(format, kMaxFormatUnits + 1);
  return Utf16Length(format, length) > kMaxFormatUnits;
}

// Formats into text, which ends at an embedded NUL and is cut to fit a buffer of `units`. The
// values are escaped and masked before the cut, so a cut never splits an escape or reveals a part
// of a secret.
bool FormatInto(std::wstring& text, std::size_t units, const wchar_t* format, va_list args) {
  text.clear();
  if (!AppendWindowsPrintf(text, format, args, TextArguments::ControlsEscaped)) return false;
  std::size_t nul = text.find(L'\0');
  if (nul != std::wstring::npos) text.resize(nul);
  MaskLoggedSecrets(text);
  text = MaskUrlQueryValues(text);
  if (Utf16Length(text) > units - 1) {
    CutToUtf16Units(text, units - 2);
    text.push_back(L'\n');
  }
  return true;
}

HANDLE OpenLogFile(const std::wstring& path, DWORD disposition) {
  return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, disposition,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

void WriteMark(HANDLE file) {
  DWORD written = 0;
  WriteFile(file, kByteOrderMark, sizeof kByteOrderMark, &written, nullptr);
}

// The file to write `bytes` more to without passing the size limit. A full file moves to the
// previous file's name and a new one takes its place; when that cannot be done (an attached file
// has no path) the full file starts afresh.
HANDLE FileWithRoomFor(HANDLE file, std::size_t bytes, const std::wstring& path) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size) || size.QuadPart <= static_cast<LONGLONG>(sizeof kByteOrderMark) ||
      static_cast<std::uint64_t>(size.QuadPart) + bytes <= g_sizeLimit) {
    return file;
  }
  if (!path.empty() && MoveFileExW(path.c_str(), (path + L".1").c_str(), MOVEFILE_REPLACE_EXISTING)) {
    HANDLE fresh = OpenLogFile(path, CREATE_ALWAYS);
    if (fresh != INVALID_HANDLE_VALUE) {
      g_file = fresh;
      CloseHandle(file);
      WriteMark(fresh);
      return fresh;
    }
  }
  SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  SetEndOfFile(file);
  WriteMark(file);
  return file;
}

void WriteStampedLine(HANDLE file, const std::wstring& message, Buffers& buffers) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  wchar_t* line = buffers.line;
  int stamp = std::swprintf(line, kLineUnits, L"%02d-%02d %02d:%02d:%02d: ", now.wMonth, now.wDay, now.wHour,
                            now.wMinute, now.wSecond);
  std::size_t length = stamp > 0 ? static_cast<std::size_t>(stamp) : 0;
  std::wmemcpy(line + length, message.data(), message.size());
  length += message.size();
  if (length == 0 || line[length - 1] != L'\n') line[length++] = L'\n';
  line[length] = L'\0';
  // A line whose expansion does not fit is written with its bare line feeds.
  ReplaceAllInBuffer(line, static_cast<int>(kLineUnits), L"\n", L"\r\n");
  length = std::wcslen(line);

  char16_t units[kLineUnits];
  std::size_t count = ToUtf16Units(line, length, units, kLineUnits);
  for (std::size_t i = 0; i < count; ++i) {
    buffers.bytes[2 * i] = static_cast<unsigned char>(units[i] & 0xFF);
    buffers.bytes[2 * i + 1] = static_cast<unsigned char>(units[i] >> 8);
  }
  file = FileWithRoomFor(file, 2 * count, buffers.path);
  SetFilePointer(file, 0, nullptr, FILE_END);
  DWORD written = 0;
  WriteFile(file, buffers.bytes, static_cast<DWORD>(2 * count), &written, nullptr);
}

// Sends a formatted message to the debugger output and the file; the caller holds the lock.
void WriteHeldMessage(const std::wstring& message, Buffers& buffers) {
  if (g_enabled) OutputDebugStringW(message.c_str());
  HANDLE file = g_file;
  if (g_fileOpen && file && file != INVALID_HANDLE_VALUE) WriteStampedLine(file, message, buffers);
}

void VWriteLog(const wchar_t* format, va_list args) {
  if (!format || FormatTooLong(format) || (!g_enabled && !g_fileOpen)) return;
  HANDLE lock = g_lock;
  if (!lock || WaitForSingleObject(lock, kLockWaitMs) != WAIT_OBJECT_0) {
    OutputDebugStringW(L"Cannot Log to file now.\n");
    return;
  }
  // The log may have been closed for writing while this thread waited.
  if (!g_enabled && !g_fileOpen) {
    SetEvent(lock);
    return;
  }
  Buffers& buffers = SharedBuffers();
  if (!FormatInto(buffers.message, kMessageUnits, format, args)) {
    OutputDebugStringW(L"错误的日志格式:");
    OutputDebugStringW(format);
    OutputDebugStringW(L"\n");
    SetEvent(lock);
    return;
  }
  WriteHeldMessage(buffers.message, buffers);
  SetEvent(lock);
}

// The executable's path with its extension replaced by ".log".
std::wstring DefaultLogPath() {
  wchar_t module[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, module, MAX_PATH);
  std::wstring path = module;
  std::size_t dot = path.rfind(L'.');
  std::size_t separator = path.find_last_of(L"/\\");
  if (dot != std::wstring::npos && (separator == std::wstring::npos || dot > separator)) path.resize(dot);
  return path + L".log";
}

// Writes the END line, switches writing off (off) and closes the file in one hold of the lock: a
// thread waiting for the lock finds the file closed, so END stays the last line. Without a lock
// END is dropped as any message is.
void CloseFile(bool off) {
  HANDLE lock = g_lock;
  const bool locked = lock && WaitForSingleObject(lock, INFINITE) == WAIT_OBJECT_0;
  Buffers& buffers = SharedBuffers();
  HANDLE open = g_file;
  if (g_fileOpen && open && open != INVALID_HANDLE_VALUE) {
    if (locked) {
      buffers.message = L"--------------- END ------------\n";
      WriteHeldMessage(buffers.message, buffers);
    } else {
      OutputDebugStringW(L"Cannot Log to file now.\n");
    }
  }
  if (off) g_enabled = false;
  const bool wasOpen = g_fileOpen.exchange(false);
  // The END line may have rolled the log over to a new file.
  HANDLE file = g_file.exchange(INVALID_HANDLE_VALUE);
  if (wasOpen && file && file != INVALID_HANDLE_VALUE) CloseHandle(file);
  if (locked) SetEvent(lock);
}

}  // namespace

void InitLog(bool enable, bool toFile, const wchar_t* path) {
  g_enabled = enable;
  HANDLE lock = g_lock;
  if (lock && !enable) {
    ResetEvent(lock);
    CloseHandle(lock);
    g_lock = nullptr;
  } else if (!lock && enable) {
    g_lock = CreateEventW(nullptr, FALSE, TRUE, nullptr);
  }

  if (!toFile) {
    CloseFile(false);
    return;
  }

  std::wstring name = path ? std::wstring(path) : DefaultLogPath();
  CutToUtf16Units(name, MAX_PATH - 1);
  HANDLE file = OpenLogFile(name, OPEN_ALWAYS);
  if (file == INVALID_HANDLE_VALUE) {
    g_fileOpen = false;
    return;
  }
  // A file opened over another one replaces it, without an END line; its handle is not kept open.
  HANDLE previous = g_file.exchange(file);
  if (previous && previous != INVALID_HANDLE_VALUE && previous != file) CloseHandle(previous);
  SharedBuffers().path = name;
  g_fileOpen = true;
  if (GetFileSize(file, nullptr) == 0) {
    WriteMark(file);
    WriteLog(L"--------------- BEGIN ------------\n");
  }
}

void CloseLogForWriting() { CloseFile(true); }

void SetLogSizeLimit(std::uint64_t bytes) { g_sizeLimit = std::max(bytes, kSmallestLogSizeLimit); }

void WriteLog(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  VWriteLog(format, args);
  va_end(args);
}

void DbgMsg(const wchar_t* format, ...) {
  if (!format || FormatTooLong(format)) return;
  std::wstring text;
  va_list args;
  va_start(args, format);
  bool ok = FormatInto(text, kDbgMsgUnits, format, args);
  va_end(args);
  OutputDebugStringW(ok ? text.c_str() : L"invalid DbgMsg params\n");
}

HANDLE GetLogFileHandle() { return g_file; }

bool AttachLogFile(HANDLE file) {
  // Only a disk file has a size here: event, thread and process handles have none.
  LARGE_INTEGER size{};
  if (file && file != INVALID_HANDLE_VALUE && GetFileSizeEx(file, &size)) {
    SharedBuffers().path.clear();
    g_file = file;
    g_fileOpen = true;
    return true;
  }
  g_file = nullptr;
  g_fileOpen = false;
  return false;
}

bool SetLogLock(bool release) {
  HANDLE lock = g_lock;
  if (!lock) return false;
  return (release ? SetEvent(lock) : ResetEvent(lock)) != FALSE;
}

bool WaitLogLock(unsigned milliseconds) {
  HANDLE lock = g_lock;
  return lock && WaitForSingleObject(lock, milliseconds) == WAIT_OBJECT_0;
}

LauncherLog::~LauncherLog() = default;

}  // namespace GAMELAUNCHER
