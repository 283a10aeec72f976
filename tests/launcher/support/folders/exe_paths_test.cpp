/*
 * Runs a copy of the test program placed at a chosen path and started in the report_exe_paths
 * child mode, which writes each executable-path result on its own line to a report file. The
 * parent then compares that text with the folders expected for the placement, and one test also
 * checks the cached folder in the test process itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "kit/child_process.h"
#include "kit/placed_program.h"
#include "kit/temp_world.h"
#include "support/folders/exe_paths.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

// Writes what the executable-path functions give, one per line.
KIT_CHILD_MODE(report_exe_paths) {
  // args[0] is the report path; each result is written even when empty, so a failed call shows as
  // a blank line.
  std::ofstream out(args.at(0));
  out << WideToUtf8(GetExePath()) << "\n"
      << WideToUtf8(GetExeDir()) << "\n"
      << WideToUtf8(GetExeDirCached()) << "\n"
      << WideToUtf8(GetExeParentDir()) << "\n"
      << WideToUtf8(GetExeAncestorPath(L"sub/x.ini")) << "\n"
      << WideToUtf8(GetExeBaseName()) << "\n";
  return 0;
}

std::string RunReport(const kit::TempWorld& world, const std::string& program) {
  std::string report = world.Path("report.txt");
  auto child = kit::ChildProcess::Start(program, {"--kit-child=report_exe_paths", report});
  EXPECT_EQ(child.Wait(), 0);
  return kit::ReadFile(report);
}

TEST(ExePaths, FoldersOfTheRunningExecutable) {
  kit::TempWorld world;
  std::string root = world.root();
  std::string program = root + "/a/b.d/c/launcher.exe";
  kit::PlaceProgram(program);
  // For an executable in root/a/b.d/c the ancestor path lands in root/a, and the dot in b.d has no
  // effect on the base name.
  EXPECT_EQ(RunReport(world, program), program + "\n" +               // path
                                           root + "/a/b.d/c/\n" +     // folder, separator kept
                                           root + "/a/b.d/c/\n" +     // the cached text
                                           root + "/a/b.d/\n" +       // parent
                                           root + "/a/sub/x.ini\n" +  // two levels above
                                           "launcher\n");
}

TEST(ExePaths, NoExtensionAndOverLongPaths) {
  kit::TempWorld world;
  std::string root = world.root();
  std::string plain = root + "/my.dir/launcher";
  kit::PlaceProgram(plain);
  // Without an extension the base name comes back empty, the final blank line, and the ancestor
  // path lands in the parent of root.
  EXPECT_EQ(RunReport(world, plain), plain + "\n" + root + "/my.dir/\n" + root + "/my.dir/\n" + root + "/\n" +
                                         std::filesystem::path(root).parent_path().string() + "/sub/x.ini\n\n");

  // A module path beyond the classic 260 units would be cut into some other folder: not found.
  std::string deep = root + "/" + std::string(150, 'd') + "/" + std::string(150, 'e') + "/launcher.exe";
  kit::PlaceProgram(deep);
  // With two 150-unit folder names the path is over 300 units long, and each of the six results is
  // empty.
  EXPECT_EQ(RunReport(world, deep), "\n\n\n\n\n\n");
}

TEST(ExePaths, CachedFolderIsStable) {
  // Runs in the test process itself: the cached pointer stays the same across calls and its text
  // equals GetExeDir.
  const wchar_t* first = GetExeDirCached();
  EXPECT_EQ(first, GetExeDirCached());
  EXPECT_EQ(std::wstring(first), GetExeDir());
}

}  // namespace
}  // namespace GAMELAUNCHER
