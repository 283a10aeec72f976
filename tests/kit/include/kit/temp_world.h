// A fresh folder per test, with every stand-in's state moved into it through the environment.
// Child processes started while the world stands inherit it; a program of the world's folders
// that still runs when the world goes is killed.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace kit {

class TempWorld {
 public:
  TempWorld();
  ~TempWorld();
  TempWorld(const TempWorld&) = delete;
  TempWorld& operator=(const TempWorld&) = delete;

  const std::string& root() const { return root_; }
  // root/relative, with the folders above it created.
  std::string Path(const std::string& relative) const;
  // Writes a file under the root (folders created) and returns its path.
  std::string WriteFile(const std::string& relative, const std::string& content) const;
  // Sets an environment variable for the world's lifetime.
  void SetEnv(const std::string& name, const std::string& value);

 private:
  std::string root_;
  std::map<std::string, std::optional<std::string>> saved_;
};

std::string ReadFile(const std::string& path);
// Kills (SIGKILL) every process whose program lies under the folder, as a crash would end it.
void KillProgramsUnder(const std::string& folder);

}  // namespace kit
