// The channels one launcher build knows: for each channel id, the factories of its channel state
// and of its launcher window, what the core does differently for it (its traits) and where it acts
// instead of the core (its hooks). The executable names its channels in an explicit table
// (launcher/main) rather than letting each channel register itself: the linker drops such objects
// from a static library. A channel id without a row has the defaults below.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/app/state/channel_state.h"
#include "core/app/windows/launcher_wnd_base.h"
#include "core/base/config/chosen_data_folder.h"
#include "core/base/config/game_config.h"
#include "core/base/language/languages.h"

namespace GAMELAUNCHER {

class ChannelHost;

struct ChannelTraits {
  // The browser library runs the channel: the process entry loads it before the channel starts,
  // with its cache in the work folder, and runs its loop instead of making the launcher window.
  bool browserMode = false;
  // Where the channel's per-installation files lie; without a folder, beside the executable.
  DataFolderRule dataFolder;
  // Comes before the language code in the paths of the language scripts.
  std::string languageScriptPrefix = kLanguageScriptPrefix;
  // A web login refused or closed during start-up (exit code 159) is the process result, where
  // every other failed start-up returns 151.
  bool refusedLoginIsResult = false;
  // The source the update flow's warnings name.
  std::string updateWarningSource = "vtv_sdk";
};

struct ChannelHooks {
  // The game handed the player back (its command 408) and its version was read again: true when
  // the channel has taken the run over, so that no update check follows. exeDir: the
  // executable's folder, with its trailing separator. UI thread.
  std::function<bool(ChannelHost& host, const GameConfig& game, const std::wstring& exeDir)> onGameHandedBack;
};

struct ChannelTableEntry {
  std::string channelId;  // decimal text, as op_id holds it; compared as text ("0701" is not "701")
  std::function<std::unique_ptr<ChannelState>()> newState;   // empty: no channel state
  std::function<std::unique_ptr<LauncherWndBase>()> newWnd;  // empty: no launcher window
  // Rows that name neither take the defaults.
  ChannelTraits traits{};
  ChannelHooks hooks{};
};

using ChannelTable = std::vector<ChannelTableEntry>;

// The first row of the channel id; null when the table has none.
const ChannelTableEntry* FindChannel(const ChannelTable& table, const std::string& channelId);

}  // namespace GAMELAUNCHER
