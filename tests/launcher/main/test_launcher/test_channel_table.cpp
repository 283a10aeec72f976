// dvLauncher's process entry with channels of the tests' own, for what no channel of the build has
// yet: browser mode with the work folder beside the executable ("7101"), with a data folder the
// channel finds when asked ("7102", the folder DV_TEST_DATA_FOLDER names), and with a data folder
// that only its state would fill ("7103"). None has a state or a window.
#include <cstdlib>
#include <string>

#include "channel_table.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {

ChannelTable LauncherChannelTable() {
  ChannelTraits besideExe;
  besideExe.browserMode = true;
  ChannelTraits foundWhenAsked = besideExe;
  foundWhenAsked.dataFolder.folder = [] {
    const char* folder = std::getenv("DV_TEST_DATA_FOLDER");
    return folder ? Utf8ToWide(folder) : std::wstring();
  };
  ChannelTraits filledByItsState = besideExe;
  filledByItsState.dataFolder.folder = [] { return std::wstring(); };
  return {
      {"7101", nullptr, nullptr, besideExe, ChannelHooks()},
      {"7102", nullptr, nullptr, foundWhenAsked, ChannelHooks()},
      {"7103", nullptr, nullptr, filledByItsState, ChannelHooks()},
  };
}

}  // namespace GAMELAUNCHER
