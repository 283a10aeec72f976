// The flash hall's companion program started through the shell, as the launcher starts it: each
// start adds its arguments and working folder to the record beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kit/hall_stand_ins.h"
#include "kit/temp_world.h"
#include "windows.h"

namespace {

using nlohmann::json;

// Its exit code; nothing when it could not be started or did not end in time.
std::optional<DWORD> StartThroughTheShell(const std::string& program, const std::wstring& parameters,
                                          const std::string& folder) {
  const std::wstring file = std::filesystem::path(program).wstring();
  const std::wstring directory = std::filesystem::path(folder).wstring();
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpVerb = L"open";
  info.lpFile = file.c_str();
  info.lpParameters = parameters.c_str();
  info.lpDirectory = directory.c_str();
  info.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteExW(&info) || !info.hProcess) return std::nullopt;
  DWORD code = 0;
  const bool ended =
      WaitForSingleObject(info.hProcess, 20000) == WAIT_OBJECT_0 && GetExitCodeProcess(info.hProcess, &code);
  CloseHandle(info.hProcess);
  return ended ? std::optional<DWORD>(code) : std::nullopt;
}

TEST(FlashCompanionStandIn, RecordsEachStartWithItsArgumentsAndFolder) {
  kit::TempWorld world;
  const std::string folder = world.Path("game/app/");
  const std::string companion = folder + "dvLauncher_main.exe";
  kit::PlaceFlashCompanion(companion);

  // The shell splits the parameters by the Windows rules, which take the quotes away.
  EXPECT_EQ(StartThroughTheShell(companion, LR"({"type":1})", folder), 0u);
  EXPECT_EQ(StartThroughTheShell(companion, LR"(a "b c")", world.root()), 0u);
  EXPECT_EQ(
      kit::FlashCompanionStarts(companion),
      (std::vector<json>{{{"event", "Started"}, {"args", {"{type:1}"}}, {"workingFolder", world.Path("game/app")}},
                         {{"event", "Started"}, {"args", {"a", "b c"}}, {"workingFolder", world.root()}}}));
}

}  // namespace
