#include "guard/guard_launchers.h"

#include <filesystem>

#include "kit/placed_program.h"
#include "kit/wait.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

// Built beside the test binary.
std::string GuardProgramPath() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "guard_program").string();
}

// Whole lines only: the last one may still be being written.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

std::optional<std::string> RestAfter(const std::string& line, const std::string& prefix) {
  if (line == prefix) return std::string();
  if (line.rfind(prefix + " ", 0) == 0) return line.substr(prefix.size() + 1);
  return std::nullopt;
}

}  // namespace

LauncherFolder::LauncherFolder(const kit::TempWorld& world, const std::string& name,
                               const std::optional<std::string>& event)
    : folder_(world.Path(name + "/")), program_(folder_ + "guard_program") {
  kit::PlaceProgram(GuardProgramPath(), program_);
  if (event) world.WriteFile(name + "/res/data/event", *event);
}

std::wstring LauncherFolder::exeDir() const { return Utf8ToWide(folder_); }

std::vector<std::string> LauncherReport::LinesAfter(const std::string& prefix) const {
  std::vector<std::string> found;
  for (const std::string& line : SplitLines(kit::ReadFile(path_))) {
    if (auto rest = RestAfter(line, prefix)) found.push_back(*rest);
  }
  return found;
}

std::optional<std::string> LauncherReport::WaitForLine(const std::string& prefix,
                                                       std::chrono::milliseconds deadline) const {
  std::optional<std::string> found;
  kit::WaitUntil(
      [&] {
        const std::vector<std::string> lines = LinesAfter(prefix);
        if (!lines.empty()) found = lines.front();
        return found.has_value();
      },
      deadline);
  return found;
}

std::string LauncherReport::CommandLine() const { return WaitForLine("commandline").value_or(""); }

HWND WindowOfNumber(const std::string& number) {
  return reinterpret_cast<HWND>(static_cast<ULONG_PTR>(std::stoull(number)));
}

Launcher::Launcher(const kit::TempWorld& world, const LauncherFolder& folder, const std::string& name,
                   const std::vector<std::string>& extraArguments)
    : LauncherReport(world.Path("reports/" + name)), process_(kit::ChildProcess::Start(folder.program(), [&] {
        std::vector<std::string> arguments{reportPath()};
        arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
        return arguments;
      }())) {}

HWND Launcher::Window() {
  std::optional<std::string> number;
  kit::WaitUntil(
      [&] {
        // Read before asking whether it runs, so a line written just before the end is seen.
        const std::vector<std::string> lines = LinesAfter("window");
        if (!lines.empty()) number = lines.front();
        return number.has_value() || !process_.running();
      },
      std::chrono::seconds(20));
  return number ? WindowOfNumber(*number) : nullptr;
}

void Launcher::Close() { PostMessageW(Window(), WM_CLOSE, 0, 0); }

}  // namespace GAMELAUNCHER
