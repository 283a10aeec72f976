// The settings window's world: the repository's skins, a host with English and Chinese, the work
// folder's hardConfig.ini, D: a fixed drive and E: a removable one, and a game at
// D:/old/dvgame_sg7/game/ that the configuration names.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "UIlib.h"
#include "channels/shared/hall_settings/hall_settings.h"
#include "core/app/settings/hard_config.h"
#include "kit/recording_channel_host.h"
#include "kit/skinned_installation.h"
#include "support/text/text_conversion.h"

namespace hall_settings_test {

class HallSettingsWorld : public testing::Test, public kit::SkinnedInstallation {
 protected:
  HallSettingsWorld() {
    for (const char* drive : {"d", "e", "work"}) std::filesystem::create_directories(world.Path(drive));
    world.SetEnv("DV_WIN32_DRIVES", "C:=/;D:=" + world.Path("d") + ";E:=" + world.Path("e") + ",removable");
    host.workDir = GAMELAUNCHER::Utf8ToWide(world.Path("work") + "/");
    host.languageNames = {{"en", L"English"}, {"zh_CN", L"简体中文"}};
    host.languageOrder = {"en", "zh_CN"};
    config->sguid = "sg7";
    config->openAutoInstallPath = "1";
    config->gameFolder.Set(kGame);
  }
  ~HallSettingsWorld() override { settings.reset(); }

  // The window over no parent; false when none was made.
  bool Open() {
    if (!settings) settings = std::make_unique<GAMELAUNCHER::HallSettings>();
    const bool shown = settings->Show(nullptr, channelHost(), config, [this] { ++reloads; });
    if (settings->window()) hwnd = settings->window()->GetHWND();
    return shown;
  }
  std::optional<DuiLib::Inspect::ControlState> Read(const wchar_t* name) const {
    return DuiLib::Inspect::ReadControl(hwnd, name);
  }
  std::string OnD(const std::string& relative) const { return world.Path("d/" + relative); }
  void WriteOnD(const std::string& relative, const std::string& content) const {
    world.WriteFile("d/" + relative, content);
  }
  // What a channel state hands the window: its ChannelHost.
  GAMELAUNCHER::ChannelHost& channelHost() { return host; }
  std::wstring HardConfig() const { return GAMELAUNCHER::HardConfigPath(host.workDir); }

  static constexpr const char* kGame = "D:/old/dvgame_sg7/game/";

  kit::RecordingChannelHost host;
  std::shared_ptr<GAMELAUNCHER::GameConfig> config = std::make_shared<GAMELAUNCHER::GameConfig>();
  std::unique_ptr<GAMELAUNCHER::HallSettings> settings;
  int reloads = 0;
};

}  // namespace hall_settings_test
