/*
 * Checks how an install cut short is finished at the next start. ResumeTest lays out the files and
 * unzip record that a killed run leaves, then calls ResumeInterruptedUnzip in process. Other tests
 * run the install in a child process, kill it inside the unzip or at random points, and then start
 * a second child that resumes as the update run's start does. The children share state with the
 * test only through files: hardConfig.ini with its record, the install and download folders, and
 * marker files that tell the test when to kill. A last test uses a record that names the
 * launcher's own folders.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "install/install_fixture.h"
#include "kit/child_process.h"
#include "kit/placed_program.h"
#include "kit/wait.h"
#include "support/text/text_conversion.h"
#include "update/install/package_install.h"
#include "update/install/run_leftovers.h"
#include "update/install/unzip_record.h"
#include "update/install/version_file.h"
#include "windows.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;
using GAMELAUNCHER::Utf8ToWide;
using GAMELAUNCHER::WideToUtf8;
using update_test::GameFiles;
using update_test::Increment;
using update_test::InstallWorld;
using update_test::OldGameWithIncrement;
using update_test::RecordingRun;
namespace UnzipKeys = GAMELAUNCHER::UnzipKeys;

// Enough entries that the unzip is still under way when its progress is first seen.
GameFiles ManyFiles(const GameFiles& base) {
  // 40 extra files of 4096 bytes each, filled with 'a' to 'z' and then 'a' to 'n' again, 160 KiB
  // in all.
  GameFiles files = base;
  for (int i = 0; i < 40; ++i)
    files["data/chunks/chunk" + std::to_string(i) + ".bin"] = std::string(4096, 'a' + i % 26);
  return files;
}

void WriteFiles(const std::string& folder, const GameFiles& files) {
  for (const auto& [name, content] : files) {
    // Parent folders are made first, since ofstream creates no folders; binary mode keeps the
    // bytes as given.
    fs::create_directories(fs::path(folder + name).parent_path());
    std::ofstream(folder + name, std::ios::binary) << content;
  }
}

// A record as this launcher writes it (version "2.0"), or with null keys as an earlier one did.
void WriteRecord(const std::wstring& settings, const std::string& zip, const std::string& downloadDir,
                 const std::string& installDir, const wchar_t* mode, const wchar_t* staged,
                 const wchar_t* version = L"2.0") {
  // The file, both folders and ver_code 9 are always written; a null mode, staged or version
  // leaves that key out, as an earlier launcher's record has it.
  GAMELAUNCHER::WriteUnzipInfo(settings, UnzipKeys::kFile, Utf8ToWide(zip));
  GAMELAUNCHER::WriteUnzipInfo(settings, UnzipKeys::kDownloadFolder, Utf8ToWide(downloadDir));
  GAMELAUNCHER::WriteUnzipInfo(settings, UnzipKeys::kDestFolder, Utf8ToWide(installDir));
  GAMELAUNCHER::WriteUnzipInfo(settings, UnzipKeys::kVerCode, L"9");
  if (mode) GAMELAUNCHER::WriteUnzipInfo(settings, UnzipKeys::kMode, mode);
  if (staged) GAMELAUNCHER::WriteUnzipInfo(settings, UnzipKeys::kStaged, staged);
  if (version) GAMELAUNCHER::WriteUnzipInfo(settings, UnzipKeys::kVersion, version);
}

bool RecordIsClear(const RecordingRun& run) {
  // kVerCode and kVersion are not among the keys looked at here.
  return run.Record(UnzipKeys::kFile).empty() && run.Record(UnzipKeys::kDownloadFolder).empty() &&
         run.Record(UnzipKeys::kDestFolder).empty() && run.Record(UnzipKeys::kStaged).empty();
}

// The states an install can be interrupted in, each finished by the next run's resume.
struct ResumeCase {
  const char* name;
  std::function<void(InstallWorld&)> interrupted;  // leaves the world as the killed run did
  bool completes;
  std::function<GameFiles()> gameAfter;
  const char* versionAfter;
  const char* verCodeAfter;
};

void PrintTo(const ResumeCase& value, std::ostream* out) { *out << value.name; }

class ResumeTest : public testing::TestWithParam<ResumeCase> {};

TEST_P(ResumeTest, NextRunFinishes) {
  const ResumeCase& param = GetParam();
  InstallWorld w;
  // The world is left as the killed run left it; nothing has resumed yet.
  param.interrupted(w);

  GAMELAUNCHER::ResumeInterruptedUnzip(w.run);

  EXPECT_EQ(update_test::ListGame(w.InstallDir()), param.gameAfter());
  EXPECT_EQ(update_test::ReadVerIni(w.InstallDir(), L"version"), param.versionAfter);
  EXPECT_EQ(update_test::ReadVerIni(w.InstallDir(), L"ver_code"), param.verCodeAfter);
  // The configuration takes the version only when the resume completes; otherwise it stays empty
  // and 0.
  EXPECT_EQ(w.run.config->gameVersion.Get(), param.completes ? param.versionAfter : "");
  EXPECT_EQ(w.run.config->verCode.load(), param.completes ? 9 : 0);
  // Every case sets status 9 once and reports nothing, whether it finishes or not.
  EXPECT_EQ(w.run.statuses, std::vector<uint16_t>{9});
  EXPECT_TRUE(w.run.reports.empty());
  EXPECT_TRUE(w.run.warnings.empty());
  EXPECT_TRUE(RecordIsClear(w.run));
  EXPECT_EQ(w.run.Record(UnzipKeys::kVersion), "") << "the version goes with the record";
  EXPECT_FALSE(fs::exists(w.DownloadDir())) << "the download folder goes whatever the outcome";
  EXPECT_TRUE(w.OnlyGameAndDownloadFolders());
}

INSTANTIATE_TEST_SUITE_P(
    States, ResumeTest,
    testing::Values(
        ResumeCase{"FullUnzipCutShort",
                   [](InstallWorld& w) {
                     const std::string zip =
                         w.Package("game_all_package_9", update_test::ZipOf(update_test::NewGame()));
                     // A partial unzip in the staging folder with staged empty: the resume unpacks
                     // the package again and puts the new game in place.
                     WriteFiles(w.world.Path("games/dv/game.staging") + "/", {{"game.exe", "new"}});
                     WriteRecord(w.run.settingsPath, zip, w.DownloadDir(), w.InstallDir(), L"replace", L"");
                   },
                   true, update_test::NewGame, "2.0", "9"},
        ResumeCase{"SwapCutAfterTheOldGameWentAside",
                   [](InstallWorld& w) {
                     const std::string zip =
                         w.Package("game_all_package_9", update_test::ZipOf(update_test::NewGame()));
                     // The old game is aside as game.old and staging is complete with staged "1",
                     // so no install folder exists until the resume finishes the swap.
                     fs::rename(w.world.Path("games/dv/game"), w.world.Path("games/dv/game.old"));
                     WriteFiles(w.world.Path("games/dv/game.staging") + "/", update_test::NewGame());
                     WriteRecord(w.run.settingsPath, zip, w.DownloadDir(), w.InstallDir(), L"replace", L"1");
                   },
                   true, update_test::NewGame, "2.0", "9"},
        ResumeCase{"SwapCutBeforeTheOldGameWasDeleted",
                   [](InstallWorld& w) {
                     const std::string zip =
                         w.Package("game_all_package_9", update_test::ZipOf(update_test::NewGame()));
                     // The new game is already in place and only game.old is left; the resume must
                     // remove it.
                     fs::rename(w.world.Path("games/dv/game"), w.world.Path("games/dv/game.old"));
                     WriteFiles(w.InstallDir(), update_test::NewGame());
                     WriteRecord(w.run.settingsPath, zip, w.DownloadDir(), w.InstallDir(), L"replace", L"1");
                   },
                   true, update_test::NewGame, "2.0", "9"},
        ResumeCase{"IncrementMoveCutHalfway",
                   [](InstallWorld& w) {
                     // No mode, as an increment's record has it: one file has moved into the game,
                     // the other waits in staging, and the resume moves the rest.
                     const std::string zip = w.Package("game_increate_9", update_test::ZipOf(Increment()));
                     WriteFiles(w.InstallDir(), {{"data/level.pak", "patched level"}});
                     WriteFiles(w.world.Path("games/dv/game.staging") + "/", {{"data/extra/more.pak", "more"}});
                     WriteRecord(w.run.settingsPath, zip, w.DownloadDir(), w.InstallDir(), nullptr, L"1");
                   },
                   true, OldGameWithIncrement, "2.0", "9"},
        ResumeCase{"PackageDeletedBeforeTheRecordWasCleared",
                   [](InstallWorld& w) {
                     // The package is named but gone while staged is "1": the new game already in
                     // place counts as finished.
                     fs::remove_all(w.InstallDir());
                     WriteFiles(w.InstallDir(), update_test::NewGame());
                     WriteRecord(w.run.settingsPath, w.DownloadDir() + "game_all_package_9", w.DownloadDir(),
                                 w.InstallDir(), L"replace", L"1");
                   },
                   true, update_test::NewGame, "2.0", "9"},
        ResumeCase{"IncrementRecordOfAnEarlierLauncher",
                   [](InstallWorld& w) {
                     const std::string zip = w.Package("game_increate_9", update_test::ZipOf(Increment()));
                     // All three optional keys are missing: the increment is applied and ver_code
                     // becomes 9, but the version text stays 1.0.
                     WriteRecord(w.run.settingsPath, zip, w.DownloadDir(), w.InstallDir(), nullptr, nullptr, nullptr);
                   },
                   true, OldGameWithIncrement, "1.0", "9"},
        ResumeCase{"FullPackageRecordOfAnEarlierLauncherKeepsTheVersionText",
                   [](InstallWorld& w) {
                     const std::string zip =
                         w.Package("game_all_package_9", update_test::ZipOf(update_test::NewGame()));
                     // No version key: the full package is installed, yet ver.ini keeps 1.0 beside
                     // ver_code 9.
                     WriteRecord(w.run.settingsPath, zip, w.DownloadDir(), w.InstallDir(), L"replace", L"", nullptr);
                   },
                   true, update_test::NewGame, "1.0", "9"},
        ResumeCase{"CorruptPackageLeavesTheOldGame",
                   [](InstallWorld& w) {
                     const std::string zip =
                         w.Package("game_all_package_9", update_test::ZipOf(update_test::NewGame()));
                     // Cut to half, the package cannot unzip: the old game stays at 1.0 (7), yet
                     // the record is cleared and the download folder removed, as in the other
                     // cases.
                     fs::resize_file(zip, fs::file_size(zip) / 2);
                     WriteRecord(w.run.settingsPath, zip, w.DownloadDir(), w.InstallDir(), L"replace", L"");
                   },
                   false, update_test::OldGame, "1.0", "7"}),
    [](const testing::TestParamInfo<ResumeCase>& named) { return std::string(named.param.name); });

TEST(ResumeRecordTest, RecordWithoutItsPackageIsLeftAlone) {
  InstallWorld w;
  // Unlike the case whose package went after staging, staged is empty here and the package is
  // missing, so there is nothing to resume from.
  WriteRecord(w.run.settingsPath, w.DownloadDir() + "game_all_package_9", w.DownloadDir(), w.InstallDir(), L"replace",
              L"");
  GAMELAUNCHER::ResumeInterruptedUnzip(w.run);
  // No status at all means the resume did not start, and the download folder stays.
  EXPECT_TRUE(w.run.statuses.empty());
  EXPECT_EQ(update_test::ListGame(w.InstallDir()), update_test::OldGame());
  EXPECT_TRUE(fs::exists(w.DownloadDir()));
}

// A run in a child process: the install of one package, which stops for good inside the unzip
// once it has shown progress, so that the test can kill it there; or the next start's resume.
class HangingRun : public RecordingRun {
 public:
  HangingRun(const std::string& workDir, const std::string& gameFolder, std::string marker)
      : RecordingRun(workDir, gameFolder), marker_(std::move(marker)) {}
  void ShowText(const std::wstring& text) override {
    // Texts not starting with "[5/" pass through; the first that does writes the marker, and the
    // child then stays in pause() inside the unzip until SIGKILL ends it.
    if (text.rfind(L"[5/", 0) != 0) return;
    std::ofstream(marker_) << "unzipping";
    for (;;) pause();
  }

 private:
  std::string marker_;
};

// args: work folder, install folder, download folder, package, "full" or "increment", marker file.
KIT_CHILD_MODE(InstallUntilKilled) {
  // args[1] serves both as the configuration's game folder and as the install folder; args[5] is
  // the marker.
  HangingRun run(args[0], args[1], args[5]);
  GAMELAUNCHER::UpdateInfo info;
  info.externalVersion = "2.0";
  info.interiorVersion = "9";
  if (args[4] == "full") {
    info.fullLocalPath = Utf8ToWide(args[3]);
    GAMELAUNCHER::InstallPackages(run, info, Utf8ToWide(args[2]), Utf8ToWide(args[1]));
  } else {
    GAMELAUNCHER::InstallIncrement(run, Utf8ToWide(args[3]), Utf8ToWide(args[2]), Utf8ToWide(args[1]), "2.0", "9");
  }
  return 1;  // never reached: the test kills the child in the unzip
}

// What the update run does at its start, before the version query.
void StartAfterAKill(RecordingRun& run) {
  GAMELAUNCHER::ReloadVersion(*run.config);
  GAMELAUNCHER::ResumeInterruptedUnzip(run);
  GAMELAUNCHER::RemoveKilledRunLeftovers(run);
}

// args: work folder, game folder.
KIT_CHILD_MODE(ResumeAtStart) {
  RecordingRun run(args[0], args[1]);
  StartAfterAKill(run);
  // Exit 0 only when the configuration ends at ver_code 9, so a start that leaves the old game
  // fails KilledInstallTest's check for 0.
  return run.config->verCode.load() == 9 ? 0 : 2;
}

struct KillCase {
  const char* name;
  const char* kind;
  GameFiles package;
  std::function<GameFiles()> gameAfter;
};

void PrintTo(const KillCase& value, std::ostream* out) { *out << value.name; }

class KilledInstallTest : public testing::TestWithParam<KillCase> {};

TEST_P(KilledInstallTest, OldGameStaysUntilTheNextStartCompletes) {
  const KillCase& param = GetParam();
  InstallWorld w;
  // The same package name serves both kinds; the child's fifth argument says which install call
  // takes it.
  const std::string package = w.Package("package_9", update_test::ZipOf(param.package));
  const std::string marker = w.world.Path("unzipping");

  kit::ChildProcess install = kit::ChildProcess::StartMode(
      "InstallUntilKilled", {w.WorkDir(), w.InstallDir(), w.DownloadDir(), package, param.kind, marker});
  // The marker appears only once the unzip has shown progress, so the kill lands inside it.
  ASSERT_TRUE(kit::WaitForFile(marker));
  install.Kill(SIGKILL);
  // 128 + 9 = 137 is the status expected of a child ended by SIGKILL.
  ASSERT_EQ(install.Wait(), 128 + SIGKILL);

  EXPECT_EQ(update_test::ListGame(w.InstallDir()), update_test::OldGame()) << "the old game is still playable";
  EXPECT_EQ(update_test::ReadVerIni(w.InstallDir(), L"version"), "1.0");
  EXPECT_EQ(update_test::ReadVerIni(w.InstallDir(), L"ver_code"), "7");
  // The killed run's record still names the package that the next start resumes from.
  EXPECT_EQ(w.run.Record(UnzipKeys::kFile), package);

  kit::ChildProcess nextStart = kit::ChildProcess::StartMode("ResumeAtStart", {w.WorkDir(), w.InstallDir()});
  ASSERT_EQ(nextStart.Wait(), 0);

  EXPECT_EQ(update_test::ListGame(w.InstallDir()), param.gameAfter());
  EXPECT_EQ(update_test::ReadVerIni(w.InstallDir(), L"version"), "2.0");
  EXPECT_EQ(update_test::ReadVerIni(w.InstallDir(), L"ver_code"), "9");
  EXPECT_TRUE(RecordIsClear(w.run));
  EXPECT_FALSE(fs::exists(w.DownloadDir()));
  EXPECT_TRUE(w.OnlyGameAndDownloadFolders());
}

// Both packages carry the 40 chunks, so the unzip is still under way when the marker appears.
INSTANTIATE_TEST_SUITE_P(Packages, KilledInstallTest,
                         testing::Values(KillCase{"FullPackage", "full", ManyFiles(update_test::NewGame()),
                                                  [] { return ManyFiles(update_test::NewGame()); }},
                                         KillCase{"Increment", "increment", ManyFiles(Increment()),
                                                  [] {
                                                    GameFiles files = OldGameWithIncrement();
                                                    // ManyFiles of an empty map gives only the 40
                                                    // chunks, which are laid over the old game with the
                                                    // increment.
                                                    for (const auto& [name, content] : ManyFiles({})) {
                                                      files[name] = content;
                                                    }
                                                    return files;
                                                  }}),
                         [](const testing::TestParamInfo<KillCase>& named) { return std::string(named.param.name); });

// args: work folder, install folder, download folder, "full" or "parts", marker file. The whole
// package stage's install of 2.0 (9), from the marker to the marker's ".done" file.
KIT_CHILD_MODE(InstallPackagesToTheEnd) {
  RecordingRun run(args[0], args[1]);
  GAMELAUNCHER::UpdateInfo info;
  info.externalVersion = "2.0";
  info.interiorVersion = "9";
  if (args[3] == "full") {
    // full takes the one package; parts lists game_package_0 to 2, the names that PlacePackages
    // writes.
    info.fullLocalPath = Utf8ToWide(args[2] + "game_all_package_9");
  } else {
    for (int i = 0; i < 3; ++i) {
      GAMELAUNCHER::PackageEntry part;
      part.index = i;
      part.localPath = Utf8ToWide(args[2] + "game_package_" + std::to_string(i));
      info.subPackages.push_back(part);
    }
  }
  // The marker is written just before the install call and ".done" right after it, so the time
  // between them bounds the install.
  std::ofstream(args[4]) << "installing";
  const bool installed = GAMELAUNCHER::InstallPackages(run, info, Utf8ToWide(args[2]), Utf8ToWide(args[1]));
  std::ofstream(args[4] + ".done") << "installed";
  return installed ? 0 : 1;
}

// The packages of 2.0 (9) in the download folder: the full package or the same bytes in three parts.
void PlacePackages(InstallWorld& w, const std::string& kind) {
  // The full package is always written first; "parts" then cuts those bytes into three with step
  // size / 3 + 1, so 1000 bytes become 334, 334 and 332.
  const std::string whole =
      kit::ReadFile(w.Package("game_all_package_9", update_test::ZipOf(ManyFiles(update_test::NewGame()))));
  if (kind == "full") return;
  fs::remove(w.DownloadDir() + "game_all_package_9");
  const std::size_t step = whole.size() / 3 + 1;
  for (std::size_t i = 0; i < 3; ++i) {
    w.world.WriteFile("games/dv/2.0_9/game_package_" + std::to_string(i), whole.substr(i * step, step));
  }
}

// Where a game differs from the expected one: "+name" extra, "-name" missing, "~name" changed.
Strings Differences(const GameFiles& game, const GameFiles& expected) {
  Strings differences;
  for (const auto& [name, content] : game) {
    const auto found = expected.find(name);
    if (found == expected.end()) {
      differences.push_back("+" + name);
    } else if (found->second != content) {
      differences.push_back("~" + name);
    }
  }
  // Names that the expected set has but the game lacks come last, after extras and changed files
  // in the game's name order.
  for (const auto& [name, content] : expected) {
    if (game.count(name) == 0) differences.push_back("-" + name);
  }
  return differences;
}

// A child installing the packages PlacePackages put there; it writes marker as it begins and
// marker + ".done" at its end.
kit::ChildProcess StartInstall(InstallWorld& w, const std::string& kind, const std::string& marker) {
  return kit::ChildProcess::StartMode("InstallPackagesToTheEnd",
                                      {w.WorkDir(), w.InstallDir(), w.DownloadDir(), kind, marker});
}

bool HasProfileTemporaries(const std::string& folder) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    // Files in the work folder whose names begin with ".hardConfig.ini."; they are counted after
    // each kill, and none may remain after the next start.
    if (entry.path().filename().string().rfind(".hardConfig.ini.", 0) == 0) return true;
  }
  return false;
}

// Killed at random points of the install, the next start always leaves one whole game with both
// keys of its ver.ini: the old game as 1.0 (7) or the new one as 2.0 (9), and nothing beside it.
TEST(KilledAtRandomInstallTest, NextStartLeavesOneWholeGameWithItsVersion) {
  constexpr int kRoundsPerKind = 15;
  // The seed is printed so that a failing run's kill points are known.
  const unsigned seed = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
  std::cout << "kill points seeded with " << seed << "\n";
  std::mt19937 random(seed);

  for (const std::string kind : {"full", "parts"}) {
    SCOPED_TRACE(kind);
    // How long an install takes here, from its marker to its end.
    std::chrono::steady_clock::duration span;
    {
      // One install run to its end without a kill measures the span the kill points are drawn
      // from.
      InstallWorld w;
      PlacePackages(w, kind);
      const std::string marker = w.world.Path("installing");
      kit::ChildProcess install = StartInstall(w, kind, marker);
      ASSERT_TRUE(kit::WaitForFile(marker));
      const auto marked = std::chrono::steady_clock::now();
      // Up to 60 seconds are allowed for the untouched install.
      ASSERT_TRUE(kit::WaitForFile(marker + ".done", std::chrono::seconds(60)));
      span = std::chrono::steady_clock::now() - marked;
      ASSERT_EQ(install.Wait(), 0);
    }
    // The pace of a loaded machine varies: a kill that came after the end narrows the next ones.
    auto spanMicros = std::chrono::duration_cast<std::chrono::microseconds>(span).count() + 1;

    // spanMicros had 1 added so that the modulo below never divides by zero when the install took
    // under a microsecond.
    int oldKept = 0;
    int resumed = 0;
    int completed = 0;
    int afterTheEnd = 0;
    int temporaries = 0;
    for (int round = 0; round < kRoundsPerKind; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      InstallWorld w;
      PlacePackages(w, kind);
      const std::string marker = w.world.Path("installing");
      kit::ChildProcess install = StartInstall(w, kind, marker);
      ASSERT_TRUE(kit::WaitForFile(marker));
      // random() % spanMicros sleeps between 0 and spanMicros - 1 microseconds after the marker.
      std::this_thread::sleep_for(std::chrono::microseconds(random() % spanMicros));  // the random point
      install.Kill(SIGKILL);
      ASSERT_TRUE(install.Wait().has_value());
      const bool ended = fs::exists(marker + ".done");
      // A kill after the end shrinks the span to two thirds plus one, so 3000 becomes 2001,
      // pulling later kills back into the install.
      if (ended) spanMicros = spanMicros * 2 / 3 + 1;

      // Read before the next start clears it: a set record means the kill came mid-install and the
      // start finished it.
      const bool recorded = !w.run.Record(UnzipKeys::kFile).empty();
      temporaries += HasProfileTemporaries(w.WorkDir());
      RecordingRun next(w.WorkDir(), w.InstallDir());
      StartAfterAKill(next);

      const std::string version = update_test::ReadVerIni(w.InstallDir(), L"version");
      const std::string verCode = update_test::ReadVerIni(w.InstallDir(), L"ver_code");
      // Whichever game is left must be whole: ver_code 9 with the new game's exact files, or 7
      // with the old game's.
      if (verCode == "9") {
        EXPECT_EQ(version, "2.0");
        EXPECT_EQ(Differences(update_test::ListGame(w.InstallDir()), ManyFiles(update_test::NewGame())), Strings{});
        // The conditional picks the counter to bump: resumed when a record was left, completed
        // when the killed run had already finished.
        ++(recorded ? resumed : completed);
      } else {
        EXPECT_EQ(verCode, "7");
        EXPECT_EQ(version, "1.0");
        EXPECT_EQ(Differences(update_test::ListGame(w.InstallDir()), update_test::OldGame()), Strings{});
        ++oldKept;
      }
      afterTheEnd += ended;
      EXPECT_EQ(next.config->gameVersion.Get(), version) << "the configuration reads what ver.ini holds";
      // A clear cut short may leave other keys: without uzipfile they are no record.
      EXPECT_EQ(next.Record(UnzipKeys::kFile), "") << "no install is left to resume";
      EXPECT_FALSE(HasProfileTemporaries(w.WorkDir()));
      EXPECT_TRUE(w.OnlyGameAndDownloadFolders());
    }
    // The counts go only to the output; no expectation is placed on how the kills split between
    // the outcomes.
    std::cout << kind << ": " << kRoundsPerKind << " kills, install " << spanMicros << " us at the end: old game kept "
              << oldKept << ", finished by the next start " << resumed << ", complete at the kill " << completed << " ("
              << afterTheEnd << " after the end)"
              << "; hardConfig.ini temporaries left by a kill " << temporaries << "\n";
  }
}

// The record's folders come from an ini file: a record naming the launcher's own folder and the
// one above it changes neither.
TEST(ResumeRefusedFoldersTest, LauncherFoldersNamedByTheRecordStay) {
  InstallWorld w;
  // The program is placed in app/bin, which the record below names as the install folder, while
  // app/ is named as the download folder.
  const std::string launcher = w.world.Path("app/bin/dvLauncher");
  kit::PlaceProgram(launcher);
  w.world.WriteFile("app/bin/res/skin.xml", "<skin/>");
  const std::string zip = w.Package("game_all_package_9", update_test::ZipOf(update_test::NewGame()));
  WriteRecord(w.run.settingsPath, zip, w.world.Path("app") + "/", w.world.Path("app/bin") + "/", L"replace", L"");

  // The resume runs in the placed program itself, so the folder the record names for the game
  // holds the running launcher.
  kit::ChildProcess start =
      kit::ChildProcess::Start(launcher, {"--kit-child=ResumeAtStart", w.WorkDir(), w.world.Path("app/bin") + "/"});
  // Only that the child ended with a status is asserted; its exit code is not.
  ASSERT_TRUE(start.Wait().has_value());

  // The launcher's files and program stay, and nothing of the new game lands in app/bin.
  EXPECT_EQ(kit::ReadFile(w.world.Path("app/bin/res/skin.xml")), "<skin/>");
  EXPECT_TRUE(fs::exists(launcher));
  EXPECT_FALSE(fs::exists(w.world.Path("app/bin/game.exe")));
  EXPECT_FALSE(fs::exists(zip)) << "the package alone is deleted";
  EXPECT_TRUE(RecordIsClear(w.run));
}

}  // namespace
