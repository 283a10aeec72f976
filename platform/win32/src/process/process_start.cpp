/*
 * Starts a new program with posix_spawn and returns it as a ProcessObject with full access.
 * StartProcess first checks the program and working folder with stat, so a bad path yields a
 * specific Win32 error before anything is spawned. It then builds argv with the program path as
 * argv[0] and spawns with the setup from SpawnSetup. Finally it registers the child through
 * WatchChild. Errno values are mapped to Win32 codes by StartError.
 */
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>

#include "internal/process/child_registry.h"
#include "internal/process/process_object.h"
#include "win32/error.h"

extern char** environ;

namespace win32_impl {
namespace {

// Any errno not listed, such as ENOMEM or EAGAIN, is reported as ERROR_NOT_ENOUGH_MEMORY.
DWORD StartError(int error) {
  switch (error) {
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
      return ERROR_ACCESS_DENIED;
    case ENOEXEC:
    case ELIBBAD:
      return ERROR_BAD_EXE_FORMAT;
    default:
      return ERROR_NOT_ENOUGH_MEMORY;
  }
}

// What a new process gets besides its arguments: its folder, no descriptors of ours beyond the
// standard three (Windows handles are not inherited unless asked), and default signal handling.
class SpawnSetup {
 public:
  explicit SpawnSetup(const std::string& workingFolder) {
    posix_spawn_file_actions_init(&actions_);
    posix_spawnattr_init(&attributes_);
    if (!workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions_, workingFolder.c_str());
    // Closes every descriptor numbered 3 or above in the child.
    posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
    sigset_t none;
    sigemptyset(&none);
    // An empty mask keeps the child from inheriting signals this process blocks.
    posix_spawnattr_setsigmask(&attributes_, &none);
    sigset_t all;
    sigfillset(&all);
    // SIGKILL and SIGSTOP cannot be caught or ignored, so they are dropped from the set; every
    // other signal is reset to its default action, including ones this process ignores.
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    posix_spawnattr_setsigdefault(&attributes_, &all);
    // Without these flags posix_spawn ignores the mask and default set configured above.
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attributes_);
  }
  // Copying is deleted because each copy's destructor would destroy the same spawn structures
  // again.
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attributes() const { return &attributes_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

}  // namespace

std::shared_ptr<ProcessObject> StartProcess(const std::string& program, const std::vector<std::string>& arguments,
                                            const std::string& workingFolder) {
  struct stat info {};
  // An empty program name is reported as not found without calling stat.
  if (program.empty() || stat(program.c_str(), &info) != 0) {
    SetLastError(program.empty() ? ERROR_FILE_NOT_FOUND : StartError(errno));
    return nullptr;
  }
  if (S_ISDIR(info.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  struct stat folder {};
  // The working folder, when given, must exist and be a folder; anything else gives
  // ERROR_DIRECTORY rather than a spawn failure.
  if (!workingFolder.empty() && (stat(workingFolder.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode))) {
    SetLastError(ERROR_DIRECTORY);
    return nullptr;
  }

  // strings owns the text that argv points into, so it must stay alive until posix_spawn returns;
  // data() gives the non-const char* that argv needs.
  std::vector<std::string> strings{program};
  strings.insert(strings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);

  SpawnSetup setup(workingFolder);
  pid_t pid = -1;
  // The path is used as given with no PATH search, and posix_spawn returns its error number
  // instead of setting errno.
  int error = posix_spawn(&pid, program.c_str(), setup.actions(), setup.attributes(), argv.data(), environ);
  if (error != 0) {
    SetLastError(StartError(error));
    return nullptr;
  }
  // Pairing the pid with its start time lets later checks tell this child from a process that
  // reuses the pid.
  auto child = std::make_shared<ChildState>(ProcessIdentity{pid, ProcessStartTime(pid)});
  // If the child cannot be registered it is killed and reaped, so no unwatched process or zombie
  // is left behind.
  if (!WatchChild(child)) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return std::make_shared<ProcessObject>(child->identity, child, kAllProcessAccess);
}

}  // namespace win32_impl
