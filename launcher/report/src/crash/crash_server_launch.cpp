#include "report/crash/crash_server_launch.h"

#include "posix/ascii_case.h"

namespace GAMELAUNCHER {

CrashServerLaunch PlanCrashServerLaunch(const std::wstring& exeDir, const std::wstring& instanceId,
                                        const std::wstring& tempDir, DWORD tickCount) {
  CrashServerLaunch launch;
  launch.program = exeDir + kCrashServerProgram;
  launch.dumpFolder = HandlerDumpFolder(exeDir);
  // Under Program Files the user may not write beside the executable.
  if (posix::AsciiLowered(exeDir).find(L"program files") != std::wstring::npos) {
    launch.dumpFolder = tempDir + L"/" + instanceId + L"_" + std::to_wstring(tickCount) + L"/";
  }
  launch.parameters = std::wstring(kCrashPipeName) + L" " + QuoteCommandLineArgument(launch.dumpFolder) + L" ";
  return launch;
}

std::wstring HandlerDumpFolder(const std::wstring& exeDir) { return exeDir + L"log/dump"; }

std::wstring QuoteCommandLineArgument(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) return argument;
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t character : argument) {
    if (character == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes count only before a quote: there each one is doubled, and the quote escaped.
    std::size_t written = character == L'"' ? backslashes * 2 + 1 : backslashes;
    quoted.append(written, L'\\');
    quoted += character;
    backslashes = 0;
  }
  quoted.append(backslashes * 2, L'\\');  // before the closing quote
  quoted += L'"';
  return quoted;
}

}  // namespace GAMELAUNCHER
