// The flash hall's companion program: appends its arguments and working folder to the record
// beside it, "<its own path>.record", and ends (see README.md).
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

#include "common/record.h"

int main(int argc, char** argv) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return 1;
  char folder[PATH_MAX];
  const bool hasFolder = getcwd(folder, sizeof folder) != nullptr;
  nlohmann::json args = nlohmann::json::array();
  for (int i = 1; i < argc; ++i) args.push_back(browser_stand_in::NarrowText(argv[i]));
  browser_stand_in::Record(self.string() + ".record")
      .Write({{"event", "Started"},
              {"args", args},
              {"workingFolder", hasFolder ? browser_stand_in::NarrowText(folder) : nlohmann::json()}});
  return 0;
}
