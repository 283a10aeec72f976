// Whole update runs against the services stand-in: one valid fixture (game 1.0.3 installed, the
// service offering 1.0.5) and a table of named changes to it, each with what the run must leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "flow/flow_world.h"
#include "support/folders/exe_paths.h"
#include "support/text/text_conversion.h"
#include "update/install/installed_files.h"
#include "windows.h"

namespace flow_test {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// Concatenates the lists in the order given, to build the expected sequence of events from the
// helpers below.
Strings Join(std::initializer_list<Strings> parts) {
  Strings joined;
  for (const Strings& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

// Used for warnings raised once per attempt or per query.
Strings Repeat(const std::string& text, int times) { return Strings(static_cast<std::size_t>(times), text); }

// Each helper gives the two events a step posts, start then end, with the version last. The end
// event's number is 0 here; failing cases expect 104 or 105.
Strings PackagesFetched(const std::string& v) {
  return {"80011|start download all game package|0||" + v, "80012|download all game package|0|download success|" + v};
}
Strings PackagesFailed(const std::string& v) {
  return {"80011|start download all game package|0||" + v, "80012|download all game package|104|download failed|" + v};
}
Strings PackagesInstalled(const std::string& v) {
  return {"80013|start unzip game package|0||" + v, "80014|unzip game package|0|uzip success|" + v};
}
Strings IncrementFetched(const std::string& v) {
  return {"80011|start download increment game data|0||" + v,
          "80012|download increment game data|0|download success|" + v};
}
Strings IncrementInstalled(const std::string& v) {
  return {"80013|start unzip game increment package|0||" + v, "80014|unzip game increment package|0|uzip success|" + v};
}

// base is taken by copy. The layers are applied in order, so a later layer overwrites an earlier
// one for the same name. For example, Overlay(GameV3(), {&IncrementTo4(), &IncrementTo5()}) keeps
// the increment to 5's content wherever both increments change a file.
Files Overlay(Files base, std::initializer_list<const Files*> layers) {
  for (const Files* layer : layers) {
    for (const auto& [name, content] : *layer) base[name] = content;
  }
  return base;
}

// The folders in the work folder (the game folder, download folders left behind).
Strings WorkFolders(const FlowWorld& world) {
  // Only folders directly inside the work folder count; files such as hardConfig.ini are skipped.
  Strings folders;
  for (const auto& entry : fs::directory_iterator(world.WorkDir())) {
    if (entry.is_directory()) folders.push_back(entry.path().filename().string());
  }
  // Sorted so the comparison does not depend on the order in which the directory is listed.
  std::sort(folders.begin(), folders.end());
  return folders;
}

struct FlowCase {
  const char* name;
  std::function<void(FlowWorld&)> arrange;
  int result;
  Files game;           // the install folder afterwards, ver.ini aside
  std::string verCode;  // ver.ini's ver_code afterwards
  Strings gets;         // packages requested, in order
  int queries;          // version queries made
  Strings events;       // client events posted: id|label|number|text|version
  Strings warnings;     // code:number
  Strings workFolders;  // folders left in the work folder
};

// Makes gtest print a failing case by its name instead of the struct's bytes.
void PrintTo(const FlowCase& c, std::ostream* out) { *out << c.name; }

class UpdateFlowTest : public testing::TestWithParam<FlowCase> {};

// Each case gets a fresh FlowWorld. A null arrange runs the fixture unchanged.
TEST_P(UpdateFlowTest, RunLeavesWhatTheCaseSays) {
  const FlowCase& c = GetParam();
  FlowWorld world;
  if (c.arrange) c.arrange(world);
  EXPECT_EQ(world.Run(), c.result);
  EXPECT_EQ(world.Results(), std::vector<int>{c.result}) << "the result callback is called once";
  EXPECT_EQ(ListGame(world.InstallDir()), c.game);
  EXPECT_EQ(world.VerIni("ver_code"), c.verCode);
  EXPECT_EQ(world.PackageGets(), c.gets);
  // Version queries are counted as GET requests to /client/update.
  EXPECT_EQ(static_cast<int>(world.Requests("GET", "/client/update").size()), c.queries);
  EXPECT_EQ(world.Warnings(), c.warnings);
  EXPECT_EQ(WorkFolders(world), c.workFolders);
  // Events() stops the reporter, so it comes after every other check.
  EXPECT_EQ(world.Events(), c.events);
}

const Strings kGameOnly{"game"};
// Failed downloads and installs leave the 1.0.5_5 download folder beside the game folder.
const Strings kWithDownloads{"1.0.5_5", "game"};
const Strings kNoGets{};
const Strings kNoEvents{};
const Strings kNoWarnings{};

// Answers the query made with installed ver_code 3, the fixture's game.
void Reply(FlowWorld& w, const Json& data) { w.AnswerData("3", data); }

// Replaces any increment_files list in data with the one given.
Json WithIncrements(Json data, Json increments) {
  data["increment_files"] = std::move(increments);
  return data;
}

// The three entries name part0 to part2, which are full5.zip cut in three.
Json WithSubPackages(FlowWorld& w, Json data) {
  data["subpackage_files"] =
      Json::array({w.Entry("subpackage", "part0"), w.Entry("subpackage", "part1"), w.Entry("subpackage", "part2")});
  return data;
}

const FlowCase kCases[] = {
    // Packages.
    {"InstalledGameReplacedByTheFullPackage",
     nullptr,
     0,
     GameV5(),
     "5",
     {"full5.zip"},
     2,
     Join({PackagesFetched("5"), PackagesInstalled("5")}),
     kNoWarnings,
     kGameOnly},
    {"FreshInstallTakesTheFullPackage",
     [](FlowWorld& w) {
       // With no game, ver_code is 0, so the answer must be registered under "0" rather than "3".
       w.RemoveGame();
       w.AnswerData("0", w.Data("5", "full5.zip"));
     },
     0,
     GameV5(),
     "5",
     {"full5.zip"},
     2,
     Join({PackagesFetched("5"), PackagesInstalled("5")}),
     kNoWarnings,
     kGameOnly},
    {"QuotedMd5IsTheBareDigest",
     [](FlowWorld& w) {
       Json data = w.Data("5", "full5.zip");
       // The digest arrives wrapped in double quotes. The run must compare it without them.
       data["md5"] = "\"" + w.Served("full5.zip").md5 + "\"";
       Reply(w, data);
     },
     0,
     GameV5(),
     "5",
     {"full5.zip"},
     2,
     Join({PackagesFetched("5"), PackagesInstalled("5")}),
     kNoWarnings,
     kGameOnly},
    {"InteriorVersionAsANumber",
     [](FlowWorld& w) {
       Json data = w.Data("5", "full5.zip");
       // A JSON number instead of the usual text must be read as the same version.
       data["interior_version"] = 5;
       Reply(w, data);
     },
     0,
     GameV5(),
     "5",
     {"full5.zip"},
     2,
     Join({PackagesFetched("5"), PackagesInstalled("5")}),
     kNoWarnings,
     kGameOnly},
    {"CompleteFullPackageAlreadyThereIsNotFetched",
     [](FlowWorld& w) { w.PlaceDownloaded("game_all_package_5", w.Served("full5.zip").bytes); }, 0, GameV5(), "5",
     kNoGets, 2, Join({PackagesFetched("5"), PackagesInstalled("5")}), kNoWarnings, kGameOnly},
    {"PartialFullPackageAlreadyThereIsFetchedAgain",
     [](FlowWorld& w) { w.PlaceDownloaded("game_all_package_5", w.Served("full5.zip").bytes.substr(0, 40)); },
     0,
     GameV5(),
     "5",
     {"full5.zip"},
     2,
     Join({PackagesFetched("5"), PackagesInstalled("5")}),
     kNoWarnings,
     kGameOnly},
    {"SubPackagesFetchedInOrderAndJoined",
     [](FlowWorld& w) { Reply(w, WithSubPackages(w, w.Data("5"))); },
     0,
     GameV5(),
     "5",
     {"part0", "part1", "part2"},
     2,
     Join({PackagesFetched("5"), PackagesInstalled("5")}),
     kNoWarnings,
     kGameOnly},
    {"OnlyTheMissingSubPackagesFetched",
     [](FlowWorld& w) {
       Reply(w, WithSubPackages(w, w.Data("5")));
       // Parts 0 and 1 are already complete on disk under their game_package_N names, so only
       // part2 is requested.
       w.PlaceDownloaded("game_package_0", w.Served("part0").bytes);
       w.PlaceDownloaded("game_package_1", w.Served("part1").bytes);
     },
     0,
     GameV5(),
     "5",
     {"part2"},
     2,
     Join({PackagesFetched("5"), PackagesInstalled("5")}),
     kNoWarnings,
     kGameOnly},
    {"SubPackageWithWrongContentOnDiskFetchedAgain",
     [](FlowWorld& w) {
       Reply(w, WithSubPackages(w, w.Data("5")));
       w.PlaceDownloaded("game_package_0", w.Served("part0").bytes);
       // Part 1's content on disk differs from the served part, so only that part is fetched
       // again; parts 0 and 2 are kept.
       w.PlaceDownloaded("game_package_1", "not what the service holds");
       w.PlaceDownloaded("game_package_2", w.Served("part2").bytes);
     },
     0,
     GameV5(),
     "5",
     {"part1"},
     2,
     Join({PackagesFetched("5"), PackagesInstalled("5")}),
     kNoWarnings,
     kGameOnly},
    {"FullPackageWinsOverSubPackages",
     [](FlowWorld& w) { Reply(w, WithSubPackages(w, w.Data("5", "full5.zip"))); },
     0,
     GameV5(),
     "5",
     {"full5.zip"},
     2,
     Join({PackagesFetched("5"), PackagesInstalled("5")}),
     kNoWarnings,
     kGameOnly},

    // Increments.
    {"IncrementsThreeToFiveAppliedOldestFirst",
     [](FlowWorld& w) {
       // The entries are listed newest first, yet the expected GETs are inc4.zip then inc5.zip.
       // Increments are applied by version, not by list order. After increments, one query is all
       // the run makes.
       Reply(w, WithIncrements(w.Data("5"),
                               {w.Entry("increment", "inc5.zip", "5"), w.Entry("increment", "inc4.zip", "4")}));
     },
     0,
     Overlay(GameV3(), {&IncrementTo4(), &IncrementTo5()}),
     "5",
     {"inc4.zip", "inc5.zip"},
     1,
     Join({IncrementFetched("4"), IncrementInstalled("4"), IncrementFetched("5"), IncrementInstalled("5")}),
     kNoWarnings,
     kGameOnly},
    {"IncrementVersionsAsNumbers",
     [](FlowWorld& w) {
       Json newer = w.Entry("increment", "inc5.zip");
       // The entry is built without a version, and its version is then set as a JSON number.
       newer["increment_version"] = 5;
       Json older = w.Entry("increment", "inc4.zip");
       older["increment_version"] = 4;
       Reply(w, WithIncrements(w.Data("5"), {newer, older}));
     },
     0,
     Overlay(GameV3(), {&IncrementTo4(), &IncrementTo5()}),
     "5",
     {"inc4.zip", "inc5.zip"},
     1,
     Join({IncrementFetched("4"), IncrementInstalled("4"), IncrementFetched("5"), IncrementInstalled("5")}),
     kNoWarnings,
     kGameOnly},
    {"IncrementAlreadyThereInstalledWithoutADownloadReport",
     [](FlowWorld& w) {
       Reply(w, WithIncrements(w.Data("5"),
                               {w.Entry("increment", "inc5.zip", "5"), w.Entry("increment", "inc4.zip", "4")}));
       // An increment already on disk is installed without download events, as the expected events
       // show.
       w.PlaceDownloaded("game_increate_4", w.Served("inc4.zip").bytes);
     },
     0,
     Overlay(GameV3(), {&IncrementTo4(), &IncrementTo5()}),
     "5",
     {"inc5.zip"},
     1,
     Join({IncrementInstalled("4"), IncrementFetched("5"), IncrementInstalled("5")}),
     kNoWarnings,
     kGameOnly},
    {"FullPackageThenTheIncrementsOfTheSecondReply",
     [](FlowWorld& w) {
       Reply(w, w.Data("4", "full4.zip"));
       // After installing full4.zip, the run queries again with ver_code 4. This answer then
       // supplies the increment to 5.
       w.AnswerData("4", WithIncrements(w.Data("5"), {w.Entry("increment", "inc5.zip", "5")}));
     },
     0,
     Overlay(GameV4(), {&IncrementTo5()}),
     "5",
     {"full4.zip", "inc5.zip"},
     2,
     Join({PackagesFetched("4"), PackagesInstalled("4"), IncrementFetched("5"), IncrementInstalled("5")}),
     kNoWarnings,
     kGameOnly},

    // Nothing to do.
    {"UpToDateWithTheVersionAsText", [](FlowWorld& w) { w.config->verCode = 5; }, 103, GameV3(), "3", kNoGets, 1,
     kNoEvents, kNoWarnings, kGameOnly},
    {"UpToDateWithTheVersionAsANumber",
     [](FlowWorld& w) {
       // The config's verCode, not ver.ini, decides the query. The answer is registered under "5",
       // and ver.ini stays at 3.
       w.config->verCode = 5;
       Json data = w.Data("5");
       data["interior_version"] = 5;
       w.AnswerData("5", data);
     },
     103, GameV3(), "3", kNoGets, 1, kNoEvents, kNoWarnings, kGameOnly},
    {"NewerVersionListingNothingEndsWithoutAChange", [](FlowWorld& w) { Reply(w, w.Data("5")); }, 0, GameV3(), "3",
     kNoGets, 1, kNoEvents, kNoWarnings, kGameOnly},
    {"ReplyWithoutDataEndsWithoutAChange",
     [](FlowWorld& w) {
       // A reply with code 0 but no data ends the run with result 0 and leaves the game unchanged.
       w.Answer("3", Json{{"code", 0}});
     },
     0, GameV3(), "3", kNoGets, 1, kNoEvents, kNoWarnings, kGameOnly},

    // Downloads that fail.
    {"FullPackageTheServiceLacks",
     [](FlowWorld& w) {
       Json data = w.Data("5", "full5.zip");
       // Every attempt fails at the url. The run ends with 106, one warning and the download
       // folder left behind.
       data["url"] = w.Url("missing.zip");
       Reply(w, data);
     },
     106,
     GameV3(),
     "3",
     kNoGets,
     1,
     PackagesFailed("5"),
     {"104002:31"},
     kWithDownloads},
    {"FullPackageWhoseDigestDiffers",
     [](FlowWorld& w) {
       Json data = w.Data("5", "full5.zip");
       // full4.zip's digest never matches the downloaded full5.zip, so the fetched file fails the
       // check.
       data["md5"] = w.Served("full4.zip").md5;
       Reply(w, data);
     },
     106,
     GameV3(),
     "3",
     {"full5.zip"},
     1,
     PackagesFailed("5"),
     {"104003:29"},
     kWithDownloads},
    {"SubPackageTheServiceLacksFailsAfterThreeAttempts",
     [](FlowWorld& w) {
       Json data = WithSubPackages(w, w.Data("5"));
       // Only the second part's url is broken. Part 0 is fetched once, and the three failed
       // attempts on part 1 end the run with 104 rather than 106.
       data["subpackage_files"][1]["subpackage_url"] = w.Url("missing");
       Reply(w, data);
     },
     104,
     GameV3(),
     "3",
     {"part0"},
     1,
     PackagesFailed("5"),
     Repeat("104002:31", 3),
     kWithDownloads},
    {"IncrementTheServiceLacksFailsAfterThreeAttempts",
     [](FlowWorld& w) {
       Json entry = w.Entry("increment", "inc4.zip", "4");
       entry["increment_url"] = w.Url("missing.zip");
       // The increment to 4 comes first by version. Its failure ends the run before inc5.zip, so
       // only version 4's events are posted.
       Reply(w, WithIncrements(w.Data("5"), {w.Entry("increment", "inc5.zip", "5"), entry}));
     },
     104,
     GameV3(),
     "3",
     kNoGets,
     1,
     {"80011|start download increment game data|0||4", "80012|download increment game data|104|download failed|4"},
     Repeat("104002:31", 3),
     kWithDownloads},

    // Installs that fail: the old game stays.
    {"FullPackageThatIsNoArchive",
     [](FlowWorld& w) { Reply(w, w.Data("5", "notzip.zip")); },
     105,
     GameV3(),
     "3",
     {"notzip.zip"},
     1,
     Join(
         {PackagesFetched("5"), {"80013|start unzip game package|0||5", "80014|unzip game package|105|uzip failed|5"}}),
     {"104004:"},
     kWithDownloads},
    {"IncrementThatIsNoArchive",
     [](FlowWorld& w) { Reply(w, WithIncrements(w.Data("5"), {w.Entry("increment", "notzip.zip", "4")})); },
     105,
     GameV3(),
     "3",
     {"notzip.zip"},
     1,
     Join({IncrementFetched("4"),
           {"80013|start unzip game increment package|0||4", "80014|unzip game increment package|105|uzip failed|4"}}),
     {"104004:"},
     kWithDownloads},

    // Replies that cannot be used: every attempt fails, nothing is made.
    {"ExternalVersionLeadingOutOfTheFolderIsRefused",
     [](FlowWorld& w) {
       Json data = w.Data("5", "full5.zip");
       // Each of the four queries counted is refused, with one warning per query and no event.
       data["external_version"] = "../../evil";
       Reply(w, data);
     },
     102, GameV3(), "3", kNoGets, 4, kNoEvents, Repeat("104001:0", 4), kGameOnly},
    {"InteriorVersionWithASeparatorIsRefused",
     [](FlowWorld& w) {
       Json data = w.Data("5", "full5.zip");
       data["interior_version"] = "5/../../../x";
       Reply(w, data);
     },
     102, GameV3(), "3", kNoGets, 4, kNoEvents, Repeat("104001:0", 4), kGameOnly},
    {"IncrementVersionOfDotDotIsRefused",
     [](FlowWorld& w) { Reply(w, WithIncrements(w.Data("5"), {w.Entry("increment", "inc4.zip", "..")})); }, 102,
     GameV3(), "3", kNoGets, 4, kNoEvents, Repeat("104001:0", 4), kGameOnly},
    {"ReplyCodeOtherThanZero",
     [](FlowWorld& w) {
       // The warning's number carries the reply's code, 7 here. A reply that is not JSON gives -1.
       w.Answer("3", Json{{"code", 7}, {"message", "no"}});
     },
     102, GameV3(), "3", kNoGets, 4, kNoEvents, Repeat("104001:7", 4), kGameOnly},
    {"ReplyThatIsNoJson", [](FlowWorld& w) { w.Answer("3", "<html>busy</html>"); }, 102, GameV3(), "3", kNoGets, 4,
     kNoEvents, Repeat("104001:-1", 4), kGameOnly},
    {"SubPackageEntryWithoutItsMd5",
     [](FlowWorld& w) {
       Json data = WithSubPackages(w, w.Data("5"));
       // Without the digest of part 2, every query fails with result 102, but no warning is
       // raised, unlike the refused versions above.
       data["subpackage_files"][2].erase("subpackage_md5");
       Reply(w, data);
     },
     102, GameV3(), "3", kNoGets, 4, kNoEvents, kNoWarnings, kGameOnly},
    {"IncrementEntryWithoutItsVersion",
     [](FlowWorld& w) { Reply(w, WithIncrements(w.Data("5"), {w.Entry("increment", "inc4.zip")})); }, 102, GameV3(),
     "3", kNoGets, 4, kNoEvents, kNoWarnings, kGameOnly},

    // The version service unreachable.
    {"VersionServiceResettingEveryConnection",
     [](FlowWorld& w) {
       // Every connection to the version service is reset. The run gives 102 after four queries
       // and no warning.
       w.routesBefore.push_back({{"method", "GET"}, {"path", "/client/update"}, {"replies", {{{"action", "reset"}}}}});
     },
     102, GameV3(), "3", kNoGets, 4, kNoEvents, kNoWarnings, kGameOnly},
    {"VersionServiceStalling",
     [](FlowWorld& w) {
       w.routesBefore.push_back({{"method", "GET"}, {"path", "/client/update"}, {"replies", {{{"action", "stall"}}}}});
       // A 1 s timeout and checkRetries of 1 bound the stalled queries, giving the two queries
       // expected.
       w.limits.queryTimeoutSeconds = 1;
       w.config->checkRetries = 1;
     },
     102, GameV3(), "3", kNoGets, 2, kNoEvents, kNoWarnings, kGameOnly},

    // An install folder the update may not clear.
    // A drive root inside the test's own folder: were the check ever lost, the run would clear that
    // folder and not the build tree (the launcher's own folder is refused by the same check, which
    // the install tests show with a placed program).
    {"InstallFolderAtADriveRootIsRefusedBeforeAnyDownload",
     [](FlowWorld& w) {
       // With openAutoInstallPath "1", the path in hardConfig.ini is used as the install folder.
       w.config->openAutoInstallPath = "1";
       // Maps drive letters to folders, so drive_g stands as the root of drive G:.
       w.world.SetEnv("DV_WIN32_DRIVES", "C:=/;G:=" + w.world.Path("drive_g"));
       w.world.WriteFile("drive_g/keep.txt", "kept");
       w.world.WriteFile("work/hardConfig.ini", "[GameInfo]\ngame_install_path=" + w.world.Path("drive_g") + "/\n");
     },
     105, GameV3(), "3", kNoGets, 1, kNoEvents, kNoWarnings, kGameOnly},
};

// The case name becomes the test name, so every name must be unique and a valid gtest name.
INSTANTIATE_TEST_SUITE_P(Cases, UpdateFlowTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FlowCase>& param) { return std::string(param.param.name); });

// The kept install folder (open_auto_install_path "1") chosen by the player: a folder of their own
// is never emptied. Each case changes what the folder "mine" holds.
struct PlayersFolderCase {
  const char* name;
  Files before;           // what mine/ holds
  int result;
  std::string gameFolder;  // below mine/: where the game is afterwards and hardConfig.ini points
  Files after;            // what mine/ holds afterwards, the game's ver.ini and record of installed files aside
};

TEST(UpdateFlowPlayersFolderTest, TheGameNeverTakesThePlayersFilesAway) {
  const Files players{{"keep-me.txt", "mine"}, {"sub/also.txt", "mine too"}};
  Files playersWithGame = players;
  // The game is expected under dvgame_sg-1/game/, beside the player's own files.
  for (const auto& [name, content] : GameV5()) playersWithGame["dvgame_sg-1/game/" + name] = content;
  Files twiceMine = players;
  // A file already in dvgame_sg-1/game/ makes that folder the player's as well. The run installs
  // nothing and returns 105.
  twiceMine["dvgame_sg-1/game/notes.txt"] = "also mine";
  Files adopted = players;
  // A record of installed files listing game.exe lets the game be installed straight into mine/.
  // game.exe is replaced by the version 5 files.
  adopted[GAMELAUNCHER::kInstalledFilesName] = "game.exe\n";
  adopted["game.exe"] = "v3 exe";
  Files adoptedAfter = players;
  for (const auto& [name, content] : GameV5()) adoptedAfter[name] = content;

  const PlayersFolderCase cases[] = {
      {"the player's files: the game goes into a folder of its own", players, 0, "dvgame_sg-1/game/", playersWithGame},
      {"that folder is the player's too: no install", twiceMine, 105, "", twiceMine},
      {"the launcher's record in it: the game goes beside the player's files", adopted, 0, "", adoptedAfter},
      {"empty: the game goes there", {}, 0, "", GameV5()},
  };
  for (const PlayersFolderCase& c : cases) {
    // All cases run in one test, so the trace names the case in any failure.
    SCOPED_TRACE(c.name);
    FlowWorld w;
    const std::string mine = w.world.Path("mine") + "/";
    fs::create_directories(mine);
    for (const auto& [name, content] : c.before) w.world.WriteFile("mine/" + name, content);
    w.config->openAutoInstallPath = "1";
    w.world.WriteFile("work/hardConfig.ini", "[GameInfo]\ngame_install_path=" + mine + "\n");

    EXPECT_EQ(w.Run(), c.result);
    Files after = ListGame(mine);
    // The nested game's ver.ini and its record of installed files are left out of the comparison.
    after.erase("dvgame_sg-1/game/ver.ini");
    after.erase("dvgame_sg-1/game/" + std::string(GAMELAUNCHER::kInstalledFilesName));
    EXPECT_EQ(after, c.after);
    wchar_t kept[512] = {};
    // Reads game_install_path back from hardConfig.ini through the profile API, into a buffer of
    // 512 wide characters. When gameFolder is empty, the path must be left as mine.
    GetPrivateProfileStringW(L"GameInfo", L"game_install_path", L"", kept, 512,
                             GAMELAUNCHER::Utf8ToWide(w.WorkDir() + "hardConfig.ini").c_str());
    EXPECT_EQ(GAMELAUNCHER::WideToUtf8(kept), mine + c.gameFolder);
    // The config's gameFolder is checked only for runs that succeed.
    if (c.result == 0) {
      EXPECT_EQ(w.config->gameFolder.Get(), mine + c.gameFolder);
    }
  }
}

}  // namespace
}  // namespace flow_test
