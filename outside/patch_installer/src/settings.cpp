/*
 * Reads the installer's settings, each from a "--name=VALUE" argument first and from an
 * environment variable otherwise. Numeric values are checked against their limits, and a bad one
 * ends reading with an error and no settings. When an until file is given without a run time,
 * runFor becomes the longest wait for release, 60000 ms.
 */
#include "settings.h"

#include <cstdlib>

namespace patch_installer {
namespace {

constexpr long long kLongestRunMs = 600000;
constexpr std::chrono::milliseconds kLongestWaitForRelease{60000};

// The argument's value ("--name=VALUE"), else the environment's; nothing when neither has one.
std::optional<std::string> Setting(const std::vector<std::string>& args, const std::string& option,
                                   const char* variable) {
  // Only the first argument with the prefix counts, and a later one for the same option is
  // ignored. A bare "--record" without "=" does not match, while "--record=" gives an empty value
  // that still counts as given.
  const std::string start = option + "=";
  for (const std::string& arg : args) {
    if (arg.compare(0, start.size(), start) == 0) return arg.substr(start.size());
  }
  if (const char* value = std::getenv(variable)) return std::string(value);
  return std::nullopt;
}

// Accepts plain digits only, at most 12 of them, so strtoll cannot overflow; a sign, a space or an
// empty text is refused. With high 255, "255" passes and "256" does not.
std::optional<long long> Whole(const std::string& text, long long high) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 12) {
    return std::nullopt;
  }
  const long long number = std::strtoll(text.c_str(), nullptr, 10);
  if (number > high) return std::nullopt;
  return number;
}

}  // namespace

SettingsOrError ReadSettings(const std::vector<std::string>& args) {
  Settings settings;
  if (auto record = Setting(args, "--record", "DV_PATCH_INSTALLER_RECORD")) settings.record = *record;
  if (auto until = Setting(args, "--until", "DV_PATCH_INSTALLER_UNTIL")) settings.until = *until;
  if (auto code = Setting(args, "--exit-code", "DV_PATCH_INSTALLER_EXIT_CODE")) {
    const auto number = Whole(*code, 255);
    if (!number) return {std::nullopt, "the exit code \"" + *code + "\" is not within 0..255"};
    settings.exitCode = static_cast<int>(*number);
  }
  const auto runMs = Setting(args, "--run-ms", "DV_PATCH_INSTALLER_RUN_MS");
  if (runMs) {
    const auto number = Whole(*runMs, kLongestRunMs);
    if (!number) return {std::nullopt, "the run time \"" + *runMs + "\" is not within 0..600000 ms"};
    settings.runFor = std::chrono::milliseconds(*number);
  } else if (!settings.until.empty()) {
    settings.runFor = kLongestWaitForRelease;
  }
  return {settings, ""};
}

}  // namespace patch_installer
