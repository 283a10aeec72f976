/*
 * Sets up and hands out the per-process Session for the current shared-state root. A session is a
 * KernelNamespace that all processes share: a file mapped MAP_SHARED under a folder for the
 * current boot, holding a robust process-shared mutex and a wake sequence word. SessionLock takes
 * that mutex, and WaitForChange drops it while sleeping on the sequence word. NotifyAll bumps the
 * word and wakes every sleeper, so waiters in any process re-check their objects under the lock.
 * The first call to Current for a root builds or opens the namespace, and later calls return the
 * cached session.
 */
#include "internal/kernel/session.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/futex.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

#include "internal/kernel/object_table.h"
#include "internal/kernel/posix_io.h"
#include "internal/kernel/standin_root.h"
#include "win32/error.h"

namespace win32_impl {
namespace {

namespace fs = std::filesystem;

// Names of per-boot folders start with this prefix, so RemoveEarlierBoots can tell them apart from
// other entries in the session folder.
constexpr const char* kBootPrefix = "kernel-";
constexpr const char* kNamespaceFile = "objects";

struct Sessions {
  std::mutex lock;
  std::map<std::string, Session*> byRoot;
};

Sessions& TheSessions() {
  static Sessions* sessions = new Sessions;  // sessions live as long as the process
  return *sessions;
}

// Errors that are not about permissions or disk space, including ENOENT, are reported as
// ERROR_NOT_ENOUGH_MEMORY.
DWORD ErrorFromErrno(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
      return ERROR_ACCESS_DENIED;
    case ENOSPC:
    case EDQUOT:
      return ERROR_DISK_FULL;
    default:
      return ERROR_NOT_ENOUGH_MEMORY;
  }
}

// Robust futexes do not survive a reboot, so each boot gets a namespace of its own.
std::string BootId() {
  std::ifstream in("/proc/sys/kernel/random/boot_id");
  std::string id;
  std::getline(in, id);
  std::string clean;
  // Only hex digits and dashes are kept, so nothing else from the file reaches the folder name; an
  // unreadable or empty file gives "unknown".
  for (char c : id) {
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '-') clean.push_back(c);
  }
  return clean.empty() ? "unknown" : clean;
}

// Deletes every "kernel-" sibling except the current boot's folder; errors go into error and are
// ignored, so a folder that is still busy just stays.
void RemoveEarlierBoots(const std::string& sessionFolder, const std::string& keep) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(sessionFolder, error)) {
    std::string name = entry.path().filename().string();
    if (name.rfind(kBootPrefix, 0) == 0 && name != keep) fs::remove_all(entry.path(), error);
  }
}

// Maps exactly sizeof(KernelNamespace) bytes from offset 0; null on failure, with errno left from
// mmap.
KernelNamespace* MapNamespace(int fd) {
  void* memory = mmap(nullptr, sizeof(KernelNamespace), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  return memory == MAP_FAILED ? nullptr : static_cast<KernelNamespace*>(memory);
}

// The mutex is process-shared because it lives in the shared mapping, and robust so a holder that
// dies yields EOWNERDEAD rather than a lock held forever.
bool InitialiseLock(pthread_mutex_t& lock) {
  pthread_mutexattr_t attributes;
  if (pthread_mutexattr_init(&attributes) != 0) return false;
  bool ok = pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED) == 0 &&
            pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST) == 0 &&
            pthread_mutex_init(&lock, &attributes) == 0;
  pthread_mutexattr_destroy(&attributes);
  return ok;
}

// Opens the namespace another process published; null when there is none yet (errno ENOENT).
KernelNamespace* OpenPublished(const std::string& path) {
  UniqueFd file(open(path.c_str(), O_RDWR | O_CLOEXEC));
  // A missing file returns here with errno ENOENT from open, which OpenOrBuild takes as the cue to
  // build.
  if (!file) return nullptr;
  struct stat status {};
  KernelNamespace* space = nullptr;
  // A short file would fault on access, so only a file of the exact size is mapped.
  if (fstat(file.get(), &status) == 0 && static_cast<std::uint64_t>(status.st_size) == sizeof(KernelNamespace)) {
    space = MapNamespace(file.get());
  }
  // A wrong magic, version or size means the file is not a namespace this code can use, so it is
  // unmapped and reported as EINVAL.
  if (space && (space->magic != kNamespaceMagic || space->version != kNamespaceVersion ||
                space->size != sizeof(KernelNamespace))) {
    munmap(space, sizeof(KernelNamespace));
    space = nullptr;
  }
  if (!space) errno = EINVAL;
  return space;
}

// Builds a complete namespace in a temporary file and publishes it under its name with link(),
// which fails when another process published first; then that one is used. So a process never
// sees a half-built namespace. Returns the namespace and whether this process built it.
KernelNamespace* OpenOrBuild(const std::string& folder, bool& built) {
  std::string path = folder + "/" + kNamespaceFile;
  built = false;
  // Each round either opens a published namespace, or builds one and loses the link race (EEXIST)
  // and tries again; after three lost rounds it gives up with null.
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (KernelNamespace* space = OpenPublished(path)) return space;
    if (errno != ENOENT) return nullptr;
    std::string temporary = path + ".XXXXXX";
    UniqueFd file(mkostemp(temporary.data(), O_CLOEXEC));
    if (!file) return nullptr;
    // posix_fallocate returns its error instead of setting errno, which is why error is kept apart
    // from errno below.
    int error = posix_fallocate(file.get(), 0, sizeof(KernelNamespace));  // no SIGBUS later on a full disk
    KernelNamespace* space = error == 0 ? MapNamespace(file.get()) : nullptr;
    if (space) {
      // A fresh fallocated file reads as zeros, so only the fields with nonzero starting values
      // are written.
      space->version = kNamespaceVersion;
      space->size = sizeof(KernelNamespace);
      space->nextFileId = 1;
      if (InitialiseLock(space->lock)) {
        // The magic is stored last, with release ordering, after the lock and the other fields are
        // ready, so a reader that sees the magic sees a finished namespace.
        __atomic_store_n(&space->magic, kNamespaceMagic, __ATOMIC_RELEASE);
        // link refuses to replace an existing name, so only one process publishes; the temporary
        // name is then removed and the mapping stays valid through the published name.
        if (link(temporary.c_str(), path.c_str()) == 0) {
          unlink(temporary.c_str());
          built = true;
          return space;
        }
        error = errno;
      } else {
        error = ENOMEM;
      }
      munmap(space, sizeof(KernelNamespace));
    } else if (error == 0) {
      error = errno;
    }
    unlink(temporary.c_str());
    // Only EEXIST, meaning another process published first, goes round again to open that one; any
    // other error ends the attempt.
    if (error != EEXIST) {
      errno = error;
      return nullptr;
    }
  }
  return nullptr;
}

// The call has no private flag, so waits and wakes match across processes that map the same file.
long Futex(std::uint32_t* word, int operation, std::uint32_t value, const timespec* timeout) {
  return syscall(SYS_futex, word, operation, value, timeout, nullptr, 0);
}

}  // namespace

Session* Session::Current() {
  std::string root = win32_standin::StandInRoot();
  Sessions& sessions = TheSessions();
  // The map lock is held while the namespace is built, so two threads asking for the same root
  // cannot create two sessions.
  std::lock_guard<std::mutex> guard(sessions.lock);
  auto known = sessions.byRoot.find(root);
  if (known != sessions.byRoot.end()) return known->second;

  std::string sessionFolder = StandInFolder("session");
  std::string bootFolder = std::string(kBootPrefix) + BootId();
  std::string folder = sessionFolder + "/" + bootFolder;
  // An existing folder is fine; this is how every process after the first joins the current boot's
  // folder.
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    SetLastError(ErrorFromErrno(errno));
    return nullptr;
  }
  bool built = false;
  KernelNamespace* space = OpenOrBuild(folder, built);
  if (!space) {
    // EINVAL comes from OpenPublished rejecting an unusable file, and is reported as
    // ERROR_INVALID_DATA.
    SetLastError(errno == EINVAL ? ERROR_INVALID_DATA : ErrorFromErrno(errno));
    return nullptr;
  }
  // Only the process that built this boot's namespace clears out folders left by earlier boots.
  if (built) RemoveEarlierBoots(sessionFolder, bootFolder);
  Session* session = new Session(space, folder);
  sessions.byRoot.emplace(root, session);
  return session;
}

// The pointers are copied under the map lock and visited without it, so visit may call Current
// without deadlocking on the non-recursive mutex.
void Session::ForEach(const std::function<void(Session&)>& visit) {
  std::vector<Session*> all;
  {
    Sessions& sessions = TheSessions();
    std::lock_guard<std::mutex> guard(sessions.lock);
    for (const auto& entry : sessions.byRoot) all.push_back(entry.second);
  }
  for (Session* session : all) visit(*session);
}

void Session::NotifyEverySession() {
  ForEach([](Session& session) { session.NotifyAll(); });
}

// The increment comes before the wake, so a waiter that read the old value either sees the new one
// or is woken by the FUTEX_WAKE; INT_MAX wakes all sleepers.
void Session::NotifyAll() {
  __atomic_add_fetch(&space_->wakeSequence, 1, __ATOMIC_SEQ_CST);
  Futex(&space_->wakeSequence, FUTEX_WAKE, INT_MAX, nullptr);
}

// The constructor locks at once; callers must check held() before touching shared state.
SessionLock::SessionLock(Session& session) : session_(session) { Lock(); }

SessionLock::~SessionLock() {
  // Unlocks only if the lock is held now, because a failed Lock or a relock after WaitForChange
  // can leave it unheld.
  if (held_) pthread_mutex_unlock(&session_.space().lock);
}

void SessionLock::Lock() {
  int result = pthread_mutex_lock(&session_.space().lock);
  // EOWNERDEAD still gives the lock, but the state is marked consistent and the dead holder's
  // entries are swept before it is used.
  if (result == EOWNERDEAD) {
    // The holder died inside an update: take over and drop what it held.
    pthread_mutex_consistent(&session_.space().lock);
    held_ = true;
    SweepDeadHolders(session_);
    return;
  }
  // Any other error, such as a lock left unrecoverable, leaves the lock unheld and sets
  // ERROR_INVALID_DATA.
  held_ = result == 0;
  if (!held_) SetLastError(ERROR_INVALID_DATA);
}

std::uint32_t SessionLock::Sequence() const {
  return __atomic_load_n(&session_.space().wakeSequence, __ATOMIC_SEQ_CST);
}

// The mutex is released for the sleep and taken again afterwards; the sleep may end early or
// spuriously, so callers loop and re-check.
void SessionLock::WaitForChange(std::uint32_t seen, std::chrono::milliseconds timeout) {
  pthread_mutex_unlock(&session_.space().lock);
  held_ = false;
  if (timeout == kForever) {
    // FUTEX_WAIT returns at once if the word no longer equals seen, so a NotifyAll that ran after
    // Sequence was read is not missed.
    Futex(&session_.space().wakeSequence, FUTEX_WAIT, seen, nullptr);
  } else {
    auto count = timeout.count() < 0 ? 0 : timeout.count();
    // The relative timeout splits milliseconds into parts, so 1500 becomes 1 second and 500000000
    // nanoseconds; negative counts are clamped to 0.
    timespec relative{static_cast<time_t>(count / 1000), static_cast<long>((count % 1000) * 1000000)};
    Futex(&session_.space().wakeSequence, FUTEX_WAIT, seen, &relative);
  }
  Lock();
}

}  // namespace win32_impl
