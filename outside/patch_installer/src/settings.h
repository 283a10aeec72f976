// How a run goes: where it is recorded, how long it takes and its exit code. Each setting comes
// from an argument or, when no argument gives it, from the environment, since the launcher starts
// the installer without arguments.
//
//   --record=FILE     DV_PATCH_INSTALLER_RECORD     the record to append to; none: nothing recorded
//   --exit-code=N     DV_PATCH_INSTALLER_EXIT_CODE  0..255, default 0
//   --run-ms=N        DV_PATCH_INSTALLER_RUN_MS     how long it takes, 0..600000, default 0
//   --until=FILE      DV_PATCH_INSTALLER_UNTIL      ends sooner once FILE exists; without a run
//                                                   time it waits for it 60 s at most
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace patch_installer {

struct Settings {
  std::string record;
  int exitCode = 0;
  std::chrono::milliseconds runFor{0};
  std::string until;
};

struct SettingsOrError {
  std::optional<Settings> settings;
  std::string error;
};

// args: the arguments after the program's name. Arguments it does not know are an installer's own
// and left alone.
SettingsOrError ReadSettings(const std::vector<std::string>& args);

}  // namespace patch_installer
