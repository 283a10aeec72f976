/*
 * Keeps each hive as one text file in a registry folder, guarded by a flock on store.lock held for
 * the session's life. Reading sessions take the lock shared, writing ones exclusive. A session
 * loads each hive on its first Root call and refreshes the machine hive's hardware keys in memory.
 * Commit writes back only hives marked changed, by replacing their files. Each file is stamped
 * with the boot id, and loading a file from another boot drops its volatile keys.
 */
#include "internal/registry/registry_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "internal/kernel/posix_io.h"
#include "internal/kernel/standin_root.h"
#include "internal/registry/hardware_keys.h"
#include "win32/error.h"

namespace win32_impl {
namespace {

const char* HiveFileName(Hive hive) { return hive == Hive::CurrentUser ? "current_user.reg" : "local_machine.reg"; }

// Opens path just to fsync it; fsync flushes the file's cached data whichever descriptor wrote it.
bool SyncFile(const std::string& path, int flags) {
  UniqueFd file(open(path.c_str(), flags | O_CLOEXEC));
  if (!file) return errno == ENOENT;  // nothing written yet
  return fsync(file.get()) == 0;
}

// Replaces path at once: readers see the old file or the new one, never a part. As on Windows the
// data reaches the disk later, or at RegFlushKey.
bool ReplaceFile(const std::string& path, const std::string& content) {
  std::string temporary = path + ".new";  // the exclusive lock makes one writer at a time
  UniqueFd file(open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  if (!file) return false;
  bool written = WriteAll(file.get(), content);
  // close can report a write error, so its failure also fails the write.
  if (!file.close()) written = false;
  if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

const std::string& CurrentBootId() {
  static const std::string id = [] {
    // Read once per process from the kernel's boot id and then kept.
    std::ifstream in("/proc/sys/kernel/random/boot_id");
    std::string line;
    std::getline(in, line);
    return line;
  }();
  return id;
}

RegistrySession::RegistrySession(Mode mode) : mode_(mode), folder_(StandInFolder("registry")) {
  // If the lock file cannot be opened or locked, lock_ stays empty and every Load fails with
  // ERROR_CANTOPEN rather than reading unlocked.
  lock_.reset(open((folder_ + "/store.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (!lock_) return;
  int operation = mode == Mode::Write ? LOCK_EX : LOCK_SH;
  // Retries when a signal interrupts the wait.
  while (flock(lock_.get(), operation) != 0) {
    if (errno != EINTR) {
      lock_.reset();
      return;
    }
  }
}

RegistrySession::~RegistrySession() = default;  // closing the lock file drops the lock

void RegistrySession::Load(Hive hive, LoadedHive& slot) {
  // The slot is marked loaded before any attempt, so a failed hive keeps its error and is not
  // retried in the same session.
  slot.loaded = true;
  if (!lock_) {
    slot.error = ERROR_CANTOPEN;
    return;
  }
  std::string content;
  if (!ReadWholeFile(folder_ + '/' + HiveFileName(hive), content)) {
    if (errno != ENOENT) slot.error = ERROR_CANTREAD;
    return;  // no file yet: an empty hive
  }
  if (content.empty()) return;
  std::string bootId;
  // A parse failure resets root to an empty node and gives ERROR_BADDB, leaving no partly parsed
  // tree.
  if (!ParseTree(content, slot.root, bootId)) {
    slot.root = RegistryNode();
    slot.error = ERROR_BADDB;
    return;
  }
  if (bootId != CurrentBootId()) slot.root.DropVolatile();
}

RegistryNode* RegistrySession::Root(Hive hive, LONG& error) {
  LoadedHive& slot = Slot(hive);
  if (!slot.loaded) {
    Load(hive, slot);
    // The hardware keys reach the file only if this session commits a change to the machine hive.
    if (hive == Hive::LocalMachine && slot.error == ERROR_SUCCESS) FillHardwareKeys(slot.root);
  }
  error = slot.error;
  return slot.error == ERROR_SUCCESS ? &slot.root : nullptr;
}

void RegistrySession::MarkChanged(Hive hive) { Slot(hive).changed = true; }

// Read sessions never write. Each hive's mark is cleared before writing, so a failed write is not
// retried by a later Commit, and one hive's failure does not stop the other. A hive that failed to
// load is never written over.
LONG RegistrySession::Commit() {
  if (mode_ != Mode::Write) return ERROR_SUCCESS;
  LONG result = ERROR_SUCCESS;
  for (Hive hive : {Hive::CurrentUser, Hive::LocalMachine}) {
    LoadedHive& slot = Slot(hive);
    if (!slot.changed || slot.error != ERROR_SUCCESS) continue;
    slot.changed = false;
    if (!ReplaceFile(folder_ + '/' + HiveFileName(hive), SerializeTree(slot.root, CurrentBootId()))) {
      result = ERROR_CANTWRITE;
    }
  }
  return result;
}

// Fsyncs both hive files and then the folder, so the renames persist; a missing file counts as
// synced.
LONG RegistrySession::Flush() {
  if (!lock_) return ERROR_CANTOPEN;
  bool synced = true;
  for (Hive hive : {Hive::CurrentUser, Hive::LocalMachine}) {
    synced = SyncFile(folder_ + '/' + HiveFileName(hive), O_RDONLY) && synced;
  }
  synced = SyncFile(folder_, O_RDONLY | O_DIRECTORY) && synced;  // the renames
  return synced ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

LONG ReadTreeFile(const std::string& path, RegistryNode& root) {
  std::string content;
  if (!ReadWholeFile(path, content)) {
    return errno == ENOENT ? ERROR_FILE_NOT_FOUND : errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_CANTREAD;
  }
  std::string bootId;
  // The file's boot id is ignored, so volatile keys saved in it stay.
  if (!ParseTree(content, root, bootId)) return ERROR_BADDB;
  return ERROR_SUCCESS;
}

LONG WriteNewTreeFile(const std::string& path, const RegistryNode& root) {
  // O_EXCL never overwrites an existing file. Unlike ReplaceFile this fsyncs before returning, and
  // on failure it removes the partial file.
  UniqueFd file(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (!file) {
    if (errno == EEXIST) return ERROR_ALREADY_EXISTS;
    if (errno == ENOENT) return ERROR_PATH_NOT_FOUND;
    return errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_CANTWRITE;
  }
  bool written = WriteAll(file.get(), SerializeTree(root, CurrentBootId())) && fsync(file.get()) == 0;
  if (!file.close()) written = false;
  if (!written) {
    unlink(path.c_str());
    return ERROR_CANTWRITE;
  }
  return ERROR_SUCCESS;
}

}  // namespace win32_impl
