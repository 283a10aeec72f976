/*
 * Gives a test an isolated world: a fresh temp root with HOME, XDG folders, TMPDIR and
 * DV_WIN32_ROOT pointed into it and created. SetEnv records each variable's value from before the
 * world, so the destructor can restore or unset it. The destructor then kills programs whose
 * executables lie under the root and deletes the root.
 */
#include "kit/temp_world.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kit {
namespace fs = std::filesystem;

// Scans the numeric /proc entries and SIGKILLs each process whose exe link lies under folder,
// skipping this process and unreadable links. The trailing "/" keeps "/tmp/a" from matching
// "/tmp/ab/x".
void KillProgramsUnder(const std::string& folder) {
  const std::string prefix = folder + "/";
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(name));
    if (pid == getpid()) continue;
    std::error_code unreadable;
    const std::string program = fs::read_symlink(entry.path() / "exe", unreadable).string();
    if (!unreadable && program.compare(0, prefix.size(), prefix) == 0) kill(pid, SIGKILL);
  }
}

TempWorld::TempWorld() {
  // Computed before TMPDIR is redirected, since temp_directory_path consults TMPDIR.
  std::string pattern = (fs::temp_directory_path() / "dvworld-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  SetEnv("DV_WIN32_ROOT", Path("win32"));
  SetEnv("HOME", Path("home"));
  SetEnv("XDG_DATA_HOME", Path("home/.local/share"));
  SetEnv("XDG_CONFIG_HOME", Path("home/.config"));
  SetEnv("XDG_CACHE_HOME", Path("home/.cache"));
  SetEnv("TMPDIR", Path("tmp"));
  // Path creates only parent folders, so each leaf folder is made here.
  fs::create_directories(Path("win32"));
  fs::create_directories(Path("home/.local/share"));
  fs::create_directories(Path("home/.config"));
  fs::create_directories(Path("home/.cache"));
  fs::create_directories(Path("tmp"));
}

TempWorld::~TempWorld() {
  // Restores only the names that went through SetEnv.
  for (const auto& [name, value] : saved_) {
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
  KillProgramsUnder(root_);
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

// Creates the parent folders as a side effect and ignores errors. For example, Path("a/b.txt")
// creates root/a.
std::string TempWorld::Path(const std::string& relative) const {
  fs::path path = fs::path(root_) / relative;
  std::error_code ignored;
  fs::create_directories(path.parent_path(), ignored);
  return path.string();
}

std::string TempWorld::WriteFile(const std::string& relative, const std::string& content) const {
  std::string path = Path(relative);
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

void TempWorld::SetEnv(const std::string& name, const std::string& value) {
  // Only the first value is saved, so repeated SetEnv calls still restore the value from before
  // the world.
  if (!saved_.count(name)) {
    const char* old = std::getenv(name.c_str());
    saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
  }
  setenv(name.c_str(), value.c_str(), 1);
}

// A missing or unreadable file yields an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

}  // namespace kit
