// The launcher log: one UTF-16LE file per run (byte-order mark, then a BEGIN line; an END line at
// close), every message stamped with the local time as "%m-%d %H:%M:%S: " and its line feeds
// written as CR LF. Every message also goes, unstamped, to the debugger output. Any thread may
// write; one lock (an auto-reset event, waited for at most 500 ms) keeps lines whole.
//
// Formats follow the Windows rule: "%s" takes a wide string, "%S" a byte string. The values of
// text and character arguments have their control characters escaped ("\r", "\n", "\t", "\xHH"),
// so one message stays one line group whatever a value holds; secrets handed to MaskInLog and the
// query values of addresses are shown as ***.
//
// The file is bounded: a line that would take it past the size limit first moves it to the same
// path with ".1" appended (replacing an earlier one) and starts a new file with its own mark.
#pragma once

#include <cstdint>

#include "windows.h"

namespace GAMELAUNCHER {

inline constexpr std::uint64_t kDefaultLogSizeLimit = 32ull * 1024 * 1024;
// Room for the longest line after the mark.
inline constexpr std::uint64_t kSmallestLogSizeLimit = 16 * 1024;

// Sets the enabled flag and creates (enable) or removes (not enable) the lock. With toFile, opens
// path (at most 259 units; the executable's path with ".log" when null) for appending, sharing
// only reading and deletion; a new empty file gets the byte-order mark and the BEGIN line.
// Without toFile, writes the END line and closes the file. Called before other threads start and
// after they stop.
void InitLog(bool enable, bool toFile, const wchar_t* path);
// The process's end: writes the END line and closes the file; from then on messages are dropped,
// also from the debugger output. The lock and the buffers stay, so a thread that still logs (a
// partner library's) finds them whole and writes nothing.
void CloseLogForWriting();
// The size in bytes a log file may reach (kDefaultLogSizeLimit until set); a smaller value counts as
// kSmallestLogSizeLimit.
void SetLogSizeLimit(std::uint64_t bytes);
// Formats one message (at most 2047 UTF-16 units; longer ones keep 2046 and a line feed) and
// appends it stamped to the file. Dropped when the format is null or longer than 300 units, when
// the log is neither enabled nor holds a file, or when the lock is not had within 500 ms ("Cannot
// Log to file now." then goes to the debugger output).
void WriteLog(const wchar_t* format, ...);
// Debugger output only: no lock, no file, no stamp; at most 1023 units.
void DbgMsg(const wchar_t* format, ...);

HANDLE GetLogFileHandle();
// Adopts a caller's handle as the log file when it is a disk file (no mark or BEGIN line is
// written); otherwise detaches the log from any file and returns false.
bool AttachLogFile(HANDLE file);
// Signals (release) or resets the lock; false when there is none.
bool SetLogLock(bool release);
// True when the lock was had within the time; false without a lock or on time-out.
bool WaitLogLock(unsigned milliseconds);

class LauncherLog {
 public:
  virtual ~LauncherLog();
};

}  // namespace GAMELAUNCHER
