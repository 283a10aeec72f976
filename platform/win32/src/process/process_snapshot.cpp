/*
 * Builds a one-time list of running processes from /proc and hands it out one entry at a time, in
 * the style of the Toolhelp process walk. CreateToolhelp32Snapshot reads every numeric /proc
 * folder, puts a pid-0 "[System Process]" entry first, and stores the list in a SnapshotObject
 * registered in the handle table. Process32FirstW and Process32NextW both go through NextEntry.
 * NextEntry checks the caller's record, finds the object and takes the entry at its cursor. First
 * resets the cursor to the start, while Next carries on from where the previous call stopped. Only
 * TH32CS_SNAPPROCESS is served.
 */
#include <dirent.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "internal/kernel/handle_table.h"
#include "internal/process/process_identity.h"
#include "internal/text/utf.h"
#include "win32/error.h"
#include "win32/processes.h"

namespace {

// Holds a fixed list and a cursor; lock_ makes each Take on the same handle see and advance the
// cursor as one step, so concurrent callers never get the same entry twice.
class SnapshotObject : public win32_impl::HandleObject {
 public:
  explicit SnapshotObject(std::vector<PROCESSENTRY32W> entries) : entries_(std::move(entries)) {}

  // The entry at the cursor, moving past it; false at the end of the list.
  bool Take(bool fromStart, PROCESSENTRY32W& entry) {
    std::lock_guard<std::mutex> guard(lock_);
    // Resetting here lets Process32FirstW restart the walk even after the list has run out.
    if (fromStart) next_ = 0;
    if (next_ >= entries_.size()) return false;
    entry = entries_[next_++];
    return true;
  }

 private:
  std::mutex lock_;
  std::vector<PROCESSENTRY32W> entries_;
  size_t next_ = 0;
};

// The name the process was started as: the file name of argv[0]; the kernel's short name when
// the process has no command line.
std::string ExeName(pid_t pid, const std::string& command) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
  std::string argv0;
  // A missing file or an empty command line (as for kernel threads) leaves argv0 empty, which
  // selects the fallback below.
  std::getline(in, argv0, '\0');
  if (argv0.empty()) return command;
  size_t slash = argv0.rfind('/');
  // For example "/usr/bin/python3" gives "python3"; a bare "python3" is returned unchanged.
  return slash == std::string::npos ? argv0 : argv0.substr(slash + 1);
}

PROCESSENTRY32W MakeEntry(DWORD pid, DWORD parent, DWORD threads, const std::wstring& name) {
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(PROCESSENTRY32W);
  entry.th32ProcessID = pid;
  entry.th32ParentProcessID = parent;
  entry.cntThreads = threads;
  entry.pcPriClassBase = 8;  // normal priority
  // The record is zeroed above, so capping at MAX_PATH - 1 always leaves a terminating zero; a
  // longer name is cut short.
  size_t length = std::min(name.size(), static_cast<size_t>(MAX_PATH - 1));
  std::copy(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(length), entry.szExeFile);
  return entry;
}

std::vector<pid_t> ProcessIds() {
  std::vector<pid_t> ids;
  DIR* proc = opendir("/proc");
  if (!proc) return ids;
  while (dirent* item = readdir(proc)) {
    char* end = nullptr;
    long id = std::strtol(item->d_name, &end, 10);
    // Only names made entirely of digits pass, because strtol must stop at the terminator; ".",
    // ".." and "self" stop earlier and are skipped, and "0" fails the id > 0 test.
    if (*end == '\0' && id > 0) ids.push_back(static_cast<pid_t>(id));
  }
  closedir(proc);
  // Sorting gives the walk ascending pid order regardless of directory order.
  std::sort(ids.begin(), ids.end());
  return ids;
}

BOOL NextEntry(HANDLE snapshot, LPPROCESSENTRY32W entry, bool fromStart) {
  if (!entry) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The caller must set dwSize to at least the full record size before each call.
  if (entry->dwSize < sizeof(PROCESSENTRY32W)) {
    SetLastError(ERROR_BAD_LENGTH);
    return FALSE;
  }
  auto object = win32_impl::FindHandleOf<SnapshotObject>(snapshot);
  if (!object) return FALSE;
  // Copying the entry overwrites dwSize with sizeof(PROCESSENTRY32W), so the caller's value is
  // saved and put back afterwards.
  DWORD callerSize = entry->dwSize;
  if (!object->Take(fromStart, *entry)) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  entry->dwSize = callerSize;
  return TRUE;
}

}  // namespace

// The second argument, a process id, is not used.
HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD) {
  if (flags != TH32CS_SNAPPROCESS) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return INVALID_HANDLE_VALUE;
  }
  // The pid-0 entry is always present, so even when /proc cannot be opened the snapshot holds one
  // entry.
  std::vector<PROCESSENTRY32W> entries{MakeEntry(0, 0, 0, L"[System Process]")};
  for (pid_t pid : ProcessIds()) {
    win32_impl::ProcessStat stat;
    if (!win32_impl::ReadProcessStat(pid, stat)) continue;  // ended meanwhile
    entries.push_back(MakeEntry(static_cast<DWORD>(pid), static_cast<DWORD>(stat.parent),
                                static_cast<DWORD>(stat.threads), win32_impl::FromUtf8(ExeName(pid, stat.command))));
  }
  return win32_impl::AddHandle(std::make_shared<SnapshotObject>(std::move(entries)));
}

BOOL Process32FirstW(HANDLE snapshot, LPPROCESSENTRY32W entry) { return NextEntry(snapshot, entry, true); }

BOOL Process32NextW(HANDLE snapshot, LPPROCESSENTRY32W entry) { return NextEntry(snapshot, entry, false); }
