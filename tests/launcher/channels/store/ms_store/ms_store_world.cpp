/*
 * Provides the pieces the Microsoft Store tests share: StorePageStandIn places the browser host
 * library and its script in a world folder and loads a BrowserHost from there, StoreConfig gives a
 * channel configuration with fixed ids and page address, and RegisterDesktopClient writes the
 * client's registry entries.
 */
#include "ms_store_world.h"

#include "channels/store/ms_store/ms_store_settings.h"
#include "kit/installation.h"
#include "kit/placed_program.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {

StorePageStandIn::StorePageStandIn(kit::TempWorld& world, const std::string& script, const std::string& folder)
    : folder_(world.Path(folder + "/")), host_(Utf8ToWide(folder_)), bridge_(host_) {
  kit::PlaceProgram(DV_BROWSER_HOST_LIBRARY, folder_ + "browserSource/brwHostLib.dll");
  world.WriteFile(folder + "/browserSource/brwHostLib.script", script);
  // Load comes after the library and script are written into the folder it reads.
  host_.Load(nullptr, Utf8ToWide(folder_ + "cache"), L"en", false);
}

std::vector<std::string> StorePageStandIn::Record() const {
  return kit::WholeLines(folder_ + "browserSource/brwHostLib.record");
}

std::shared_ptr<GameConfig> StoreConfig() {
  auto config = std::make_shared<GameConfig>();
  config->opId = "2830";
  config->gameId = "408";
  config->bintangUrl = "https://store.example/page";
  config->exeExtraParam = "--fast";
  return config;
}

void RegisterDesktopClient(bool machine, bool installLocation, const std::wstring& exe) {
  HKEY const root = machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
  const auto write = [root](const wchar_t* subKey, const wchar_t* name, const std::wstring& value) {
    HKEY key = nullptr;
    // A key that cannot be created skips that value, and nothing is reported.
    if (RegCreateKeyExW(root, subKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) return;
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
  };
  if (installLocation) {
    write(machine ? kDesktopClientUninstallKey64 : kDesktopClientUninstallKey, L"InstallLocation", L"C:\\Veltrove");
  }
  // A null value name writes the key's default value, the one App Paths uses.
  if (!exe.empty()) write(machine ? kDesktopClientAppPathKey64 : kDesktopClientAppPathKey, nullptr, exe);
}

}  // namespace GAMELAUNCHER
