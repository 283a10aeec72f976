// The running launcher's work folder, asked of its application object in a test program placed in
// an installation: the executable's folder, or the data folder a store channel found.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/app/app/launcher_app.h"
#include "core/base/config/channel_data_folders.h"
#include "kit/child_process.h"
#include "kit/init_data.h"
#include "kit/placed_program.h"
#include "kit/temp_world.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

// args: the result file, the data folder the channel found, then the game ids to ask with ("-" for
// none). Writes one line per game id: the work folder.
KIT_CHILD_MODE(work_dir) {
  if (args.size() < 2) return 2;
  ChannelDataFolders::Process().Set(ChannelDataKind::MicrosoftStore, Utf8ToWide(args[1]));
  ChannelDataFolders::Process().Set(ChannelDataKind::MG, Utf8ToWide(args[1]));
  LauncherApp& app = LauncherApp::GetInstance();
  std::ofstream result(args[0]);
  for (size_t i = 2; i < args.size(); ++i) {
    std::wstring folder;
    app.GetWorkDir(folder, args[i] == "-" ? "" : args[i]);
    result << WideToUtf8(folder) << "\n";
  }
  return 0;
}

enum class Folder { Exe, Data };

TEST(LauncherWorkDir, IsTheExecutablesFolderUnlessAStoreChannelFoundOne) {
  struct Case {
    const char* name;
    const char* opId;
    std::vector<std::string> gameIds;
    std::vector<Folder> expected;
  } cases[] = {
      {"MG channel 3283, game 408, then no game", "3283", {"408", "-"}, {Folder::Exe, Folder::Data}},
      {"MG channel 3282, another game", "3282", {"407"}, {Folder::Data}},
      {"Microsoft Store channel", "2830", {"-", "408"}, {Folder::Data, Folder::Data}},
      {"any other channel", "566", {"-", "408"}, {Folder::Exe, Folder::Exe}},
  };
  for (const Case& c : cases) {
    kit::TempWorld world;
    const std::string exeDir = world.Path("game/app") + "/";
    const std::string dataDir = world.Path("store/data") + "/";
    kit::PlaceProgram(exeDir + "dvLauncher");
    kit::WriteInitData(exeDir, std::string(R"({"op_id": ")") + c.opId + "\"}");
    std::vector<std::string> args{"--kit-child=work_dir", world.Path("result.txt"), dataDir};
    args.insert(args.end(), c.gameIds.begin(), c.gameIds.end());
    ASSERT_EQ(kit::ChildProcess::Start(exeDir + "dvLauncher", args).Wait(), 0) << c.name;

    std::string expected;
    for (Folder folder : c.expected) expected += (folder == Folder::Exe ? exeDir : dataDir) + "\n";
    EXPECT_EQ(kit::ReadFile(world.Path("result.txt")), expected) << c.name;
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
