// The running launcher's work folder, asked of its application object in a test program placed in
// an installation: the executable's folder, or the data folder the channel's row names.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "core/app/app/launcher_app.h"
#include "kit/child_process.h"
#include "kit/init_data.h"
#include "kit/placed_program.h"
#include "kit/temp_world.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

// args: the result file, the data folder the channels find, then the game ids to ask with ("-" for
// none; "+" has the channels find their folder, which they do not know before). Writes one line
// per game id: the work folder. Channel "7201" works in its data folder, "7202" too except for
// game "408".
KIT_CHILD_MODE(work_dir) {
  if (args.size() < 2) return 2;
  auto found = std::make_shared<std::wstring>();
  ChannelTraits dataFolder;
  dataFolder.dataFolder.folder = [found] { return *found; };
  ChannelTraits dataFolderButGame408 = dataFolder;
  dataFolderButGame408.dataFolder.exeFolderGameId = "408";
  LauncherApp& app = LauncherApp::GetInstance();
  app.context().ChooseChannel({{"7201", nullptr, nullptr, dataFolder, ChannelHooks()},
                               {"7202", nullptr, nullptr, dataFolderButGame408, ChannelHooks()}});
  std::ofstream result(args[0]);
  for (size_t i = 2; i < args.size(); ++i) {
    if (args[i] == "+") {
      *found = Utf8ToWide(args[1]);
      continue;
    }
    std::wstring folder;
    app.GetWorkDir(folder, args[i] == "-" ? "" : args[i]);
    result << WideToUtf8(folder) << "\n";
  }
  return 0;
}

enum class Folder { Exe, Data, None };

TEST(LauncherWorkDir, IsTheExecutablesFolderUnlessTheChannelsRowNamesADataFolder) {
  struct Case {
    const char* name;
    const char* opId;
    std::vector<std::string> gameIds;
    std::vector<Folder> expected;
  } cases[] = {
      {"data folder but game 408: that game, then no game", "7202", {"+", "408", "-"}, {Folder::Exe, Folder::Data}},
      {"data folder but game 408: another game", "7202", {"+", "407"}, {Folder::Data}},
      {"data folder", "7201", {"+", "-", "408"}, {Folder::Data, Folder::Data}},
      {"data folder found after the first ask", "7201", {"-", "+", "-"}, {Folder::None, Folder::Data}},
      {"a channel without a row", "566", {"+", "-", "408"}, {Folder::Exe, Folder::Exe}},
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
    for (Folder folder : c.expected) {
      expected += (folder == Folder::Exe ? exeDir : folder == Folder::Data ? dataDir : "") + "\n";
    }
    EXPECT_EQ(kit::ReadFile(world.Path("result.txt")), expected) << c.name;
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
