/*
 * Drives the package install steps, InstallPackages with a full package or with sub-packages and
 * InstallIncrement, each against a fresh InstallWorld whose RecordingRun keeps every status,
 * progress value, report and warning. A parameterized suite runs one scenario per case. It checks
 * the game files, ver.ini's version and ver_code, the reported events, and whether the packages
 * and the unzip record are kept or cleared. Other tests cover the record a failed install leaves,
 * progress reaching the run, and which files a full install replaces in a folder holding more than
 * its record lists. They also cover a record replaced by a planted file, and the warning texts.
 */
#include "update/install/package_install.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "install/install_fixture.h"
#include "kit/planted_file.h"
#include "support/text/text_conversion.h"
#include "update/install/installed_files.h"
#include "update/install/unzip_record.h"

namespace {

namespace fs = std::filesystem;
using GAMELAUNCHER::PackageEntry;
using GAMELAUNCHER::UpdateInfo;
using GAMELAUNCHER::Utf8ToWide;
using update_test::GameFiles;
using update_test::Increment;
using update_test::InstallWorld;
using update_test::OldGameWithIncrement;
using update_test::ReportedEvent;
namespace UnzipKeys = GAMELAUNCHER::UnzipKeys;

// The files, the last one declaring a CRC its data does not have: the entries before it unpack.
kit::ZipBuilder ZipWithBadLastEntry(const GameFiles& files) {
  kit::ZipBuilder zip;
  std::size_t left = files.size();
  for (const auto& [name, content] : files) {
    kit::ZipEntry entry;
    entry.name = name;
    entry.content = content;
    // left counts down the entries still to add, so only the entry that brings it to zero gets the
    // false CRC: with three files it goes 2, 1, 0, and the third in the map's name order is the
    // bad one while the first two unpack.
    if (--left == 0) entry.declaredCrc = 0x12345678;
    zip.Add(entry);
  }
  return zip;
}

std::string TruncatedPackage(InstallWorld& w, const std::string& name) {
  // The new game's full zip is written and then cut to half its bytes, say 2000 to 1000; a zip
  // keeps its central directory at its end, so the cut archive cannot be read, and every case
  // using it expects the old game to stay.
  const std::string path = w.Package(name, update_test::ZipOf(update_test::NewGame()));
  fs::resize_file(path, fs::file_size(path) / 2);
  return path;
}

UpdateInfo Reply() {
  // Version 2.0 with interior version 9: 9 is the ver_code that ver.ini should then hold, and each
  // report of a package install carries it in its last field.
  UpdateInfo info;
  info.externalVersion = "2.0";
  info.interiorVersion = "9";
  return info;
}

bool InstallFull(InstallWorld& w, const std::string& package) {
  UpdateInfo info = Reply();
  // Only fullLocalPath is set, so the install sees no sub-packages.
  info.fullLocalPath = Utf8ToWide(package);
  return GAMELAUNCHER::InstallPackages(w.run, info, w.WideDownloadDir(), w.WideInstallDir());
}

// The zip's bytes cut into `count` parts in the download folder.
bool InstallSplit(InstallWorld& w, const kit::ZipBuilder& zip, std::size_t count) {
  // Package is used only to get the zip's bytes; whole.zip is removed again so that only the parts
  // lie in the download folder, which the success cases then expect to be emptied.
  const std::string whole = kit::ReadFile(w.Package("whole.zip", zip));
  fs::remove(w.DownloadDir() + "whole.zip");
  UpdateInfo info = Reply();
  // One more byte per step than the even share makes count steps cover everything: 100 bytes in 3
  // parts give step 34 and parts of 34, 34 and 32 bytes.
  const std::size_t step = whole.size() / count + 1;
  for (std::size_t i = 0; i < count; ++i) {
    PackageEntry entry;
    entry.index = static_cast<int32_t>(i);
    // std::min keeps substr's start from passing the size, where it would throw; a part that would
    // begin past the end is written empty.
    entry.localPath = Utf8ToWide(w.world.WriteFile("games/dv/2.0_9/game_package_" + std::to_string(i),
                                                   whole.substr(std::min(whole.size(), i * step), step)));
    info.subPackages.push_back(entry);
  }
  return GAMELAUNCHER::InstallPackages(w.run, info, w.WideDownloadDir(), w.WideInstallDir());
}

bool InstallIncrementPackage(InstallWorld& w, const kit::ZipBuilder& zip) {
  // The increment installs 2.1 (10), so its reports carry "10" and a success leaves ver.ini at 2.1
  // (10).
  const std::string package = w.Package("game_increate_10", zip);
  return GAMELAUNCHER::InstallIncrement(w.run, Utf8ToWide(package), w.WideDownloadDir(), w.WideInstallDir(), "2.1",
                                        "10");
}

// Each install reports 80013 as its unzip starts and 80014 with the outcome; a failure carries 105
// and "uzip failed" where a success has 0 and "uzip success".
const std::vector<ReportedEvent> kPackageSuccess{{"80013", "start unzip game package", 0, "", "9"},
                                                 {"80014", "unzip game package", 0, "uzip success", "9"}};
const std::vector<ReportedEvent> kPackageFailure{{"80013", "start unzip game package", 0, "", "9"},
                                                 {"80014", "unzip game package", 105, "uzip failed", "9"}};
const std::vector<ReportedEvent> kIncrementSuccess{{"80013", "start unzip game increment package", 0, "", "10"},
                                                   {"80014", "unzip game increment package", 0, "uzip success", "10"}};
const std::vector<ReportedEvent> kIncrementFailure{{"80013", "start unzip game increment package", 0, "", "10"},
                                                   {"80014", "unzip game increment package", 105, "uzip failed", "10"}};

struct InstallCase {
  const char* name;
  // install sets one scenario up in the world and returns what the install call returned;
  // installed is what it must return.
  std::function<bool(InstallWorld&)> install;
  bool installed;
  // A function rather than a map, so each case names a helper such as update_test::NewGame and
  // builds its files only when it runs.
  std::function<GameFiles()> gameAfter;
  const char* versionAfter;  // ver.ini's version
  const char* verCodeAfter;  // ver.ini's ver_code
  std::vector<ReportedEvent> reports;
};

// gtest prints a parameter through PrintTo in failure messages; printing the name keeps them
// readable.
void PrintTo(const InstallCase& value, std::ostream* out) { *out << value.name; }

class PackageInstallTest : public testing::TestWithParam<InstallCase> {};

TEST_P(PackageInstallTest, GameFolderRecordAndReports) {
  const InstallCase& param = GetParam();
  InstallWorld w;

  // The checks up to the branch hold for every case: the folder, ver.ini and reports must match,
  // and no staging or old folder may remain beside the game.
  EXPECT_EQ(param.install(w), param.installed);

  EXPECT_EQ(update_test::ListGame(w.InstallDir()), param.gameAfter());
  EXPECT_EQ(update_test::ReadVerIni(w.InstallDir(), L"version"), param.versionAfter);
  EXPECT_EQ(update_test::ReadVerIni(w.InstallDir(), L"ver_code"), param.verCodeAfter);
  EXPECT_EQ(w.run.reports, param.reports);
  EXPECT_TRUE(w.OnlyGameAndDownloadFolders());
  if (param.installed) {
    // A success sets status 9 alone, raises no warning, never stops the progress, clears the
    // record's file and destination keys and deletes the packages.
    EXPECT_EQ(w.run.statuses, std::vector<uint16_t>{9});
    EXPECT_TRUE(w.run.warnings.empty());
    EXPECT_EQ(w.run.progressStops, 0);
    EXPECT_EQ(w.run.Record(UnzipKeys::kFile), "");
    EXPECT_EQ(w.run.Record(UnzipKeys::kDestFolder), "");
    EXPECT_TRUE(fs::is_empty(w.DownloadDir())) << "the packages are deleted";
  } else {
    // A failure follows 9 with 11, raises exactly one warning, code 104004, and stops the progress
    // once; the packages stay in the download folder.
    EXPECT_EQ(w.run.statuses, (std::vector<uint16_t>{9, 11}));
    ASSERT_EQ(w.run.warnings.size(), 1u);
    EXPECT_EQ(w.run.warnings[0].code, "104004");
    EXPECT_EQ(w.run.progressStops, 1);
    EXPECT_FALSE(fs::is_empty(w.DownloadDir())) << "the packages stay for the next run";
  }
}

// Every failing case expects the old game at 1.0 (7); the increment success expects the old game
// with the increment laid over it, at 2.1 (10).
INSTANTIATE_TEST_SUITE_P(
    Packages, PackageInstallTest,
    testing::Values(
        InstallCase{"FullPackageReplacesTheGame",
                    [](InstallWorld& w) {
                      // The old game's files give way entirely to the new game's, and ver.ini goes
                      // from 1.0 (7) to 2.0 (9).
                      return InstallFull(w,
                                         w.Package("game_all_package_9", update_test::ZipOf(update_test::NewGame())));
                    },
                    true, update_test::NewGame, "2.0", "9", kPackageSuccess},
        InstallCase{"FullPackageIntoNoGameYet",
                    [](InstallWorld& w) {
                      // With no install folder at all the full package must still install, so the
                      // install itself makes the folder.
                      fs::remove_all(w.InstallDir());
                      return InstallFull(w,
                                         w.Package("game_all_package_9", update_test::ZipOf(update_test::NewGame())));
                    },
                    true, update_test::NewGame, "2.0", "9", kPackageSuccess},
        InstallCase{"OneSubPackage",
                    [](InstallWorld& w) { return InstallSplit(w, update_test::ZipOf(update_test::NewGame()), 1); },
                    true, update_test::NewGame, "2.0", "9", kPackageSuccess},
        InstallCase{"ThreeSubPackages",
                    [](InstallWorld& w) { return InstallSplit(w, update_test::ZipOf(update_test::NewGame()), 3); },
                    true, update_test::NewGame, "2.0", "9", kPackageSuccess},
        InstallCase{"TruncatedFullPackage",
                    [](InstallWorld& w) { return InstallFull(w, TruncatedPackage(w, "game_all_package_9")); }, false,
                    update_test::OldGame, "1.0", "7", kPackageFailure},
        InstallCase{"FullPackageFailingAfterSomeEntries",
                    [](InstallWorld& w) {
                      // The entries before the bad one unpack, yet the expected files are the old
                      // game's: a full package that fails midway leaves the install folder as it
                      // was.
                      return InstallFull(w,
                                         w.Package("game_all_package_9", ZipWithBadLastEntry(update_test::NewGame())));
                    },
                    false, update_test::OldGame, "1.0", "7", kPackageFailure},
        InstallCase{"CorruptSubPackages",
                    [](InstallWorld& w) { return InstallSplit(w, ZipWithBadLastEntry(update_test::NewGame()), 2); },
                    false, update_test::OldGame, "1.0", "7", kPackageFailure},
        InstallCase{"MissingSubPackage",
                    [](InstallWorld& w) {
                      // Two sub-packages are listed but only the first exists, holding just the
                      // two bytes "PK"; the missing second part makes the install fail with the
                      // old game kept.
                      UpdateInfo reply = Reply();
                      for (int i = 0; i < 2; ++i) {
                        PackageEntry entry;
                        entry.localPath = Utf8ToWide(w.DownloadDir() + "game_package_" + std::to_string(i));
                        reply.subPackages.push_back(entry);
                      }
                      w.world.WriteFile("games/dv/2.0_9/game_package_0", "PK");
                      return GAMELAUNCHER::InstallPackages(w.run, reply, w.WideDownloadDir(), w.WideInstallDir());
                    },
                    false, update_test::OldGame, "1.0", "7", kPackageFailure},
        InstallCase{"NoSubPackages",
                    [](InstallWorld& w) {
                      // Neither fullLocalPath nor any sub-package is given; a stray file in the
                      // download folder is not taken for a package, so the install fails.
                      w.world.WriteFile("games/dv/2.0_9/unrelated", "x");
                      return GAMELAUNCHER::InstallPackages(w.run, Reply(), w.WideDownloadDir(), w.WideInstallDir());
                    },
                    false, update_test::OldGame, "1.0", "7", kPackageFailure},
        InstallCase{"RelativeInstallFolderIsRefused",
                    [](InstallWorld& w) {
                      UpdateInfo reply = Reply();
                      reply.fullLocalPath =
                          Utf8ToWide(w.Package("game_all_package_9", update_test::ZipOf(update_test::NewGame())));
                      // Were it taken, the folder would be below the current one: the world's.
                      const fs::path previous = fs::current_path();
                      // The expected old game and 1.0 (7) show the relative folder was refused,
                      // not resolved against this current path.
                      fs::current_path(w.world.root());
                      const bool installed =
                          GAMELAUNCHER::InstallPackages(w.run, reply, w.WideDownloadDir(), L"games/dv/game/");
                      // The current path is process-wide, so it is put back before the next case
                      // runs.
                      fs::current_path(previous);
                      return installed;
                    },
                    false, update_test::OldGame, "1.0", "7", kPackageFailure},
        InstallCase{"IncrementLaidOverTheGame",
                    [](InstallWorld& w) { return InstallIncrementPackage(w, update_test::ZipOf(Increment())); }, true,
                    OldGameWithIncrement, "2.1", "10", kIncrementSuccess},
        InstallCase{"IncrementFailingAfterSomeEntries",
                    [](InstallWorld& w) { return InstallIncrementPackage(w, ZipWithBadLastEntry(Increment())); }, false,
                    update_test::OldGame, "1.0", "7", kIncrementFailure}),
    [](const testing::TestParamInfo<InstallCase>& named) { return std::string(named.param.name); });

TEST(PackageInstallRecordTest, FailedInstallLeavesTheRecordForTheNextRun) {
  InstallWorld w;
  // After a failed full install the record keeps the package, the download and install folders,
  // each with its trailing slash, and ver_code 9, which is what the next run's resume reads.
  const std::string package = TruncatedPackage(w, "game_all_package_9");
  ASSERT_FALSE(InstallFull(w, package));
  EXPECT_EQ(w.run.Record(UnzipKeys::kFile), package);
  EXPECT_EQ(w.run.Record(UnzipKeys::kDownloadFolder), w.DownloadDir());
  EXPECT_EQ(w.run.Record(UnzipKeys::kDestFolder), w.InstallDir());
  EXPECT_EQ(w.run.Record(UnzipKeys::kVerCode), "9");
}

TEST(PackageInstallRecordTest, UnzipProgressReachesTheRun) {
  InstallWorld w;
  ASSERT_TRUE(InstallFull(w, w.Package("game_all_package_9", update_test::ZipOf(update_test::NewGame()))));
  // ASSERT before front() and back(), which would be undefined on an empty vector.
  ASSERT_FALSE(w.run.percents.empty());
  EXPECT_EQ(w.run.percents.front(), 0);
  EXPECT_EQ(w.run.percents.back(), 100);
  ASSERT_FALSE(w.run.texts.empty());
  EXPECT_EQ(w.run.texts.back(), L"[3/3]");
}

// A full install over a folder that holds more than the last install put there. Each case changes
// the fixture (the old game with its record) by one step before the new game's full package goes in.
struct RecordedFilesCase {
  const char* name;
  // Null leaves the fixture as it is: the old game with a record listing its files.
  std::function<void(InstallWorld&)> arrange;
  GameFiles after;         // the install folder afterwards, ver.ini and the record aside
  GameFiles outsideAfter;  // files of the world outside the install folder, by path in the world
};

// base is taken by copy and more overwrites same names: NewGame with {saves/slot1.sav} adds one
// file to the new game.
GameFiles WithFiles(GameFiles base, const GameFiles& more) {
  for (const auto& [name, content] : more) base[name] = content;
  return base;
}

// Files the player put in the install folder; no record lists them, so a full install must leave
// them.
const GameFiles kPlayersFiles{{"keep-me.txt", "mine"}, {"sub/also.txt", "mine too"}};
// A file outside the install folder, written before each case; no case may change it.
const GameFiles kBesideTheGame{{"games/outside.txt", "beside the game"}};

TEST(FullInstallOverOtherFilesTest, OnlyWhatInstallsPutThereIsReplaced) {
  // With the fixture's record, the old game's save goes with its other files, since the record
  // lists it, and only the new game remains.
  const RecordedFilesCase cases[] = {
      {"the record lists the old game", nullptr, update_test::NewGame(), kBesideTheGame},
      {"the player's files beside the game",
       [](InstallWorld& w) {
         // Unlisted files beside the game survive the install.
         for (const auto& [name, content] : kPlayersFiles) w.world.WriteFile("games/dv/game/" + name, content);
       },
       WithFiles(update_test::NewGame(), kPlayersFiles), kBesideTheGame},
      {"a file the game wrote after the install",
       [](InstallWorld& w) { w.world.WriteFile("games/dv/game/saves/slot2.sav", "second save"); },
       WithFiles(update_test::NewGame(), {{"saves/slot2.sav", "second save"}}), kBesideTheGame},
      {"an install from before records were kept: only same names are replaced",
       [](InstallWorld& w) { fs::remove(w.InstallDir() + GAMELAUNCHER::kInstalledFilesName); },
       WithFiles(update_test::NewGame(), {{"saves/slot1.sav", "player's save"}}), kBesideTheGame},
      {"an increment's new files are the launcher's too",
       [](InstallWorld& w) { ASSERT_TRUE(InstallIncrementPackage(w, update_test::ZipOf(Increment()))); },
       update_test::NewGame(), kBesideTheGame},
      {"record lines leading out of the folder",
       [](InstallWorld& w) {
         // The record is rewritten: "../../outside.txt" leads from games/dv/game/ up two folders
         // to games/outside.txt. The absolute path and both "saves/../../../" forms name the same
         // file, which must survive. The listed game.exe is replaced, and the save, now unlisted,
         // stays.
         w.world.WriteFile("games/dv/game/" + std::string(GAMELAUNCHER::kInstalledFilesName),
                           "../../outside.txt\n" + w.world.Path("games/outside.txt") +
                               "\nsaves/../../../outside.txt\nsaves\\..\\..\\..\\outside.txt\ngame.exe\n");
       },
       WithFiles(update_test::NewGame(), {{"saves/slot1.sav", "player's save"}}), kBesideTheGame},
      {"a packaged folder turned into a link leading out: a folder of the game's replaces it",
       [](InstallWorld& w) {
         // data becomes a link to games/elsewhere; the expected folder and the unchanged
         // elsewhere/level.pak show the install put a real folder in the link's place rather than
         // writing through it.
         w.world.WriteFile("games/elsewhere/level.pak", "not the game's");
         fs::remove_all(w.InstallDir() + "data");
         fs::create_directory_symlink(w.world.Path("games/elsewhere"), w.InstallDir() + "data");
       },
       update_test::NewGame(), WithFiles(kBesideTheGame, {{"games/elsewhere/level.pak", "not the game's"}})},
      {"a packaged folder deeper down turned into a link leading out",
       [](InstallWorld& w) {
         w.world.WriteFile("games/elsewhere/theme.ogg", "not the game's");
         // As in the case above, but one level down, inside the real data folder.
         fs::create_directory_symlink(w.world.Path("games/elsewhere"), w.InstallDir() + "data/music");
       },
       update_test::NewGame(), WithFiles(kBesideTheGame, {{"games/elsewhere/theme.ogg", "not the game's"}})},
      {"a recorded folder turned into a link leading out",
       [](InstallWorld& w) {
         // saves is named by the record; through the link, elsewhere/slot1.sav must not be deleted
         // as a recorded file.
         w.world.WriteFile("games/elsewhere/slot1.sav", "not the game's");
         fs::remove_all(w.InstallDir() + "saves");
         fs::create_directory_symlink(w.world.Path("games/elsewhere"), w.InstallDir() + "saves");
       },
       update_test::NewGame(), WithFiles(kBesideTheGame, {{"games/elsewhere/slot1.sav", "not the game's"}})},
  };
  // A fresh world per case; SCOPED_TRACE names the case in any failure, since the loop runs all of
  // them under one test.
  for (const RecordedFilesCase& c : cases) {
    SCOPED_TRACE(c.name);
    InstallWorld w;
    for (const auto& [path, content] : kBesideTheGame) w.world.WriteFile(path, content);
    if (c.arrange) c.arrange(w);
    ASSERT_TRUE(InstallFull(w, w.Package("game_all_package_9", update_test::ZipOf(update_test::NewGame()))));
    EXPECT_EQ(update_test::ListGame(w.InstallDir()), c.after);
    EXPECT_EQ(update_test::ReadVerIni(w.InstallDir(), L"ver_code"), "9");
    for (const auto& [path, content] : c.outsideAfter) EXPECT_EQ(kit::ReadFile(w.world.Path(path)), content) << path;
    // The record afterwards is the same in every case, whatever the folder held before: player
    // files, saves and the outside paths never enter it.
    EXPECT_EQ(kit::ReadFile(w.InstallDir() + GAMELAUNCHER::kInstalledFilesName),
              ".dvlauncher-installed\ndata/level.pak\ndata/music/theme.ogg\ngame.exe\nver.ini\n")
        << "the next install replaces what this one put there";
    EXPECT_TRUE(w.OnlyGameAndDownloadFolders());
  }
}

// Whatever stands in place of the record, when it is no regular file of a bounded size, is not a
// record: the folder counts as one without a record (nothing in it is deleted, the package's files
// replace those of the same names), and the install neither waits nor writes through the plant.
TEST(FullInstallOverOtherFilesTest, APlantedRecordMakesTheFolderOneWithoutARecord) {
  // Each plant kind in turn, each in a fresh world with the record removed first so that the plant
  // can take its path.
  for (const kit::Plant plant : kit::kAllPlants) {
    SCOPED_TRACE(kit::PlantName(plant));
    InstallWorld w;
    const std::string record = w.InstallDir() + GAMELAUNCHER::kInstalledFilesName;
    fs::remove(record);
    const kit::PlantedFile planted(plant, record, w.world.Path("outside"));
    // Whatever the plant is, it does not count as a record.
    EXPECT_FALSE(GAMELAUNCHER::HasInstalledFilesRecord(w.InstallDir()));
    // ver.ini is moved out, not deleted, so it can be put back before the install; with neither a
    // record nor ver.ini the folder counts as foreign.
    fs::rename(w.InstallDir() + "ver.ini", w.world.Path("ver.ini.aside"));
    EXPECT_TRUE(GAMELAUNCHER::HoldsOnlyForeignFiles(w.InstallDir())) << "no record and no ver.ini: a foreign folder";
    fs::rename(w.world.Path("ver.ini.aside"), w.InstallDir() + "ver.ini");

    bool installed = false;
    // Returns checks that the install comes back rather than waiting on the plant.
    EXPECT_TRUE(planted.Returns([&] {
      installed = InstallFull(w, w.Package("game_all_package_9", update_test::ZipOf(update_test::NewGame())));
    }));
    EXPECT_TRUE(installed);
    // There is no record, so only same names are replaced: the old save stays.
    EXPECT_EQ(update_test::ListGame(w.InstallDir()), WithFiles(update_test::NewGame(), {{"saves/slot1.sav", "player's save"}}));
    EXPECT_TRUE(planted.OutsideUnchanged());
    // The new list is readable at the record's path, while the plant's outside target is
    // unchanged.
    EXPECT_EQ(kit::ReadFile(record), ".dvlauncher-installed\ndata/level.pak\ndata/music/theme.ogg\ngame.exe\nver.ini\n");
    EXPECT_TRUE(w.OnlyGameAndDownloadFolders());
  }
}

// The warning's texts, some of them in code page 936 (GBK), as the monitor service reads them.
struct WarningCase {
  const char* name;
  std::function<bool(InstallWorld&)> install;
  std::string title;
  std::string shown;  // the display text after "[abc] "
  // Built from the world, since the detail names its folders; only its start is compared, because
  // an error code follows.
  std::function<std::string(InstallWorld&)> detailStart;
};

void PrintTo(const WarningCase& value, std::ostream* out) { *out << value.name; }

// The expected texts as bytes; the increment's title is expected in code page 936, while the title
// of the package failures stays UTF-8.
const std::string kTitleUtf8 = "游戏包解压失败";
const std::string kTitle936 = "\xD3\xCE\xCF\xB7\xB0\xFC\xBD\xE2\xD1\xB9\xCA\xA7\xB0\xDC";
const std::string kFullFailed936 =
    "\xD5\xFB\xB0\xFC\xBD\xE2\xD1\xB9\xCA\xA7\xB0\xDC\xA3\xAC\xBD\xE2\xD1\xB9\xB4\xED\xCE\xF3\xC2\xEB\xA3\xBA";
const std::string kSubFailed936 = "\xD3\xCE\xCF\xB7\xB7\xD6\xB0\xFC\xBD\xE2\xD1\xB9\xCA\xA7\xB0\xDC\xA3\xA1";
const std::string kIncrementFailed936 =
    "\xD3\xCE\xCF\xB7\xD4\xF6\xC1\xBF\xB0\xFC\xBD\xE2\xD1\xB9\xCA\xA7\xB0\xDC\xA3\xAC\xB4\xED\xCE\xF3\xC2\xEB\xA3\xBA";

class InstallWarningTest : public testing::TestWithParam<WarningCase> {};

TEST_P(InstallWarningTest, Texts) {
  InstallWorld w;
  ASSERT_FALSE(GetParam().install(w));
  ASSERT_EQ(w.run.warnings.size(), 1u);
  const GAMELAUNCHER::MonitorWarnInfo& warning = w.run.warnings[0];
  EXPECT_EQ(warning.code, "104004");
  EXPECT_EQ(warning.side, "client");
  EXPECT_EQ(warning.party, "user");
  EXPECT_EQ(warning.number, "");
  EXPECT_EQ(warning.message, GetParam().title);
  // rfind(text, 0) looks only at position 0, so == 0 is a starts-with test; "abc" is the sguid
  // that RecordingRun's constructor sets.
  EXPECT_EQ(warning.displayText.rfind("[abc] " + GetParam().shown, 0), 0u) << warning.displayText;
  const std::string detailStart = GetParam().detailStart(w);
  EXPECT_EQ(warning.detail.rfind(detailStart, 0), 0u) << warning.detail;
}

INSTANTIATE_TEST_SUITE_P(
    Failures, InstallWarningTest,
    testing::Values(
        WarningCase{"FullPackage", [](InstallWorld& w) { return InstallFull(w, TruncatedPackage(w, "full")); },
                    kTitleUtf8, kFullFailed936,
                    [](InstallWorld& w) {
                      // InstallDir ends with a slash, so "error code: " follows it directly.
                      return "uzip package file: " + w.DownloadDir() + "full, dest: " + w.InstallDir() + "error code: ";
                    }},
        WarningCase{
            "SubPackages",
            [](InstallWorld& w) {
              UpdateInfo reply = Reply();
              PackageEntry entry;
              entry.localPath = Utf8ToWide(w.DownloadDir() + "game_package_0");
              // The same never-written part twice, so the merge fails at once on game_package_0,
              // which the detail names.
              reply.subPackages = {entry, entry};
              return GAMELAUNCHER::InstallPackages(w.run, reply, w.WideDownloadDir(), w.WideInstallDir());
            },
            kTitleUtf8, kSubFailed936,
            [](InstallWorld& w) { return "uzip package of file not exist:" + w.DownloadDir() + "game_package_0"; }},
        WarningCase{"Increment",
                    [](InstallWorld& w) { return InstallIncrementPackage(w, ZipWithBadLastEntry(Increment())); },
                    kTitle936, kIncrementFailed936,
                    [](InstallWorld& w) {
                      return "uzip package file: " + w.DownloadDir() + "game_increate_10, dest: " + w.InstallDir() +
                             "error code: ";
                    }}),
    [](const testing::TestParamInfo<WarningCase>& named) { return std::string(named.param.name); });

}  // namespace
