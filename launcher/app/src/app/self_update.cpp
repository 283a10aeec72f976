/*
 * Decides whether to run the self-updater. It checks that mqPatchr.exe is beside the executable
 * and that patchr.dat sits in the parent folder and holds a JSON object whose "ver" is above zero.
 * When all hold, it runs the updater and waits for it to finish.
 */
#include "core/app/app/self_update.h"

#include "core/base/json/json_text.h"
#include "support/files/file_existence.h"
#include "support/files/file_reading.h"
#include "support/shell/process_launch.h"

namespace GAMELAUNCHER {
namespace {

constexpr int kPatchrDataLimit = 4095;
constexpr const wchar_t* kUpdaterName = L"mqPatchr.exe";
constexpr const wchar_t* kPatchrDataName = L"patchr.dat";
// The blanks around the switch are part of what the updater is given.
constexpr const wchar_t* kUpgradeParameters = L" /frupgrade=3 ";

}  // namespace

bool PatchrDataAsksForUpdate(const std::string& text) {
  Json::Value root;
  int32_t version = 0;
  // For example, {"ver":2} asks for an update, while {"ver":0}, a missing "ver" or text that is
  // not an object do not.
  return ParseJsonObject(text, root) && JsonInt32(JsonMember(root, "ver"), version) && version > 0;
}

bool StartSelfUpdaterWhenAsked(const std::wstring& exeDir, const std::wstring& exeParentDir) {
  const std::wstring updater = exeDir + kUpdaterName;
  if (!PathIsFile(updater.c_str())) return false;
  const std::wstring data = exeParentDir + kPatchrDataName;
  if (!PathIsFile(data.c_str())) return false;
  // The buffer is one byte larger than the read limit and zero-filled, so even a full 4095-byte
  // read ends in a terminator and can be parsed as a C string.
  char buffer[kPatchrDataLimit + 1] = {};
  const int read = ReadFileToBuffer(data, buffer, kPatchrDataLimit, L"r");
  if (read <= 0 || !PatchrDataAsksForUpdate(buffer)) return false;
  return RunProcessAndWait(updater.c_str(), kUpgradeParameters, exeDir.c_str(), false, true, nullptr, nullptr);
}

}  // namespace GAMELAUNCHER
