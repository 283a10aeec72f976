/*
 * Drives SHFileOperationW through delete and copy requests against a temporary tree, then checks
 * the return codes, what is left on disk and which confirmation boxes were shown. List builds the
 * zero-separated source and destination lists the call reads, Operate fills the operation record
 * and reports the aborted flag, and MakeTree lays out a folder holding a symbolic link to a file
 * outside it. ScriptedBoxes installs a message box handler that records each caption and text and
 * answers with one fixed button. When destroyed, it restores the previous handler, so boxes are
 * captured only while an instance is alive.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kit/temp_world.h"
#include "windows.h"

namespace {

namespace fs = std::filesystem;

// A list of paths, each ended by a zero, the list by one more.
std::wstring List(const std::vector<std::string>& paths) {
  std::wstring list;
  // Each char is widened unit by unit, so only ASCII paths come through unchanged. The appended
  // L'\0' ends each entry, so {"a","b"} gives a\0b\0 plus the final zero from the return. An empty
  // vector gives just that final zero, which is an empty list.
  for (const std::string& path : paths) list += std::wstring(path.begin(), path.end()) + L'\0';
  return list + L'\0';
}

int Operate(UINT function, const std::wstring& from, const std::wstring& to, FILEOP_FLAGS flags,
            BOOL* aborted = nullptr) {
  SHFILEOPSTRUCTW operation{};
  operation.wFunc = function;
  operation.pFrom = from.c_str();
  // An empty to passes no destination at all: pTo is null rather than pointing at an empty list.
  // Deletes need that, while copies reject it with ERROR_INVALID_PARAMETER.
  operation.pTo = to.empty() ? nullptr : to.c_str();
  operation.fFlags = flags;
  int result = SHFileOperationW(&operation);
  // The aborted flag is copied out only when the caller gives a place for it; the scripted-box
  // cases show it set after a box is answered with no.
  if (aborted) *aborted = operation.fAnyOperationsAborted;
  return result;
}

// A small tree: a/f.txt, a/sub/g.txt, a/link -> the outside file.
std::string MakeTree(kit::TempWorld& world, const std::string& name) {
  world.WriteFile(name + "/f.txt", "f");
  world.WriteFile(name + "/sub/g.txt", "g");
  std::string outside = world.WriteFile("outside.txt", "keep me");
  // The link points outside the tree, so a delete or copy that followed it would change
  // outside.txt or copy its contents instead of a link.
  fs::create_symlink(outside, world.root() + "/" + name + "/link");
  return world.root() + "/" + name;
}

// The lambda captures this, so an instance must stay where it was built while its handler is
// installed.
class ScriptedBoxes {
 public:
  explicit ScriptedBoxes(int answer) {
    previous_ = win32_standin::SetMessageBoxHandler([this, answer](const win32_standin::MessageBoxRequest& box) {
      captions.push_back(box.caption);
      texts.push_back(box.text);
      return answer;
    });
  }
  // Putting the previous handler back makes successive instances unwind in reverse order.
  ~ScriptedBoxes() { win32_standin::SetMessageBoxHandler(previous_); }
  std::vector<std::wstring> captions;
  std::vector<std::wstring> texts;

 private:
  win32_standin::MessageBoxHandler previous_;
};

TEST(ShellFileOperation, DeletesTreesWithoutFollowingLinks) {
  kit::TempWorld world;
  std::string tree = MakeTree(world, "a");
  std::string file = world.WriteFile("single.txt", "x");
  // As the launcher asks: the path in a zeroed buffer of 260 units, flags 0x0614.
  wchar_t buffer[260] = {};
  std::wstring wideTree(tree.begin(), tree.end());
  // copy writes no terminator; the zeroed buffer supplies both the zero ending the path and the
  // extra zero ending the list, as long as the path is under 259 units.
  wideTree.copy(buffer, wideTree.size());
  SHFILEOPSTRUCTW operation{};
  operation.wFunc = FO_DELETE;
  operation.pFrom = buffer;
  operation.fFlags = 0x0614;
  EXPECT_EQ(SHFileOperationW(&operation), 0);
  EXPECT_FALSE(fs::exists(tree));
  // The tree held a link to outside.txt; the file keeping its text shows the link itself was
  // removed, not its target.
  EXPECT_EQ(kit::ReadFile(world.root() + "/outside.txt"), "keep me");

  EXPECT_EQ(Operate(FO_DELETE, List({file}), L"", FOF_ALLOWUNDO | FOF_NO_UI), 0) << "no recycle bin: deleted for good";
  EXPECT_FALSE(fs::exists(file));
}

TEST(ShellFileOperation, DeleteFailures) {
  kit::TempWorld world;
  std::string kept = world.WriteFile("kept.txt", "x");
  // A missing last component gives ERROR_FILE_NOT_FOUND, while a missing parent folder (no/such)
  // gives ERROR_PATH_NOT_FOUND.
  EXPECT_EQ(Operate(FO_DELETE, List({kept, world.root() + "/missing"}), L"", FOF_NO_UI),
            static_cast<int>(ERROR_FILE_NOT_FOUND));
  EXPECT_TRUE(fs::exists(kept)) << "nothing is deleted when a source is missing";
  EXPECT_EQ(Operate(FO_DELETE, List({world.root() + "/no/such"}), L"", FOF_NO_UI),
            static_cast<int>(ERROR_PATH_NOT_FOUND));
  // An empty list, a wildcard name, FOF_FILESONLY and FO_MOVE are each refused with their own
  // code, and a null operation record is an invalid parameter.
  EXPECT_EQ(Operate(FO_DELETE, List({}), L"", FOF_NO_UI), static_cast<int>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(Operate(FO_DELETE, List({world.root() + "/*.txt"}), L"", FOF_NO_UI), static_cast<int>(ERROR_INVALID_NAME));
  EXPECT_EQ(Operate(FO_DELETE, List({kept}), L"", FOF_NO_UI | FOF_FILESONLY), static_cast<int>(ERROR_NOT_SUPPORTED));
  EXPECT_EQ(Operate(FO_MOVE, List({kept}), List({kept + ".moved"}), FOF_NO_UI), static_cast<int>(ERROR_NOT_SUPPORTED));
  EXPECT_EQ(SHFileOperationW(nullptr), static_cast<int>(ERROR_INVALID_PARAMETER));

  std::string drive = world.root() + "/drive-d";
  world.WriteFile("drive-d/game/data.bin", "d");
  world.SetEnv("DV_WIN32_DRIVES", "C:=/;D:=" + drive);
  EXPECT_EQ(Operate(FO_DELETE, List({"D:\\"}), L"", FOF_NO_UI), static_cast<int>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(Operate(FO_DELETE, List({drive + "/"}), L"", FOF_NO_UI), static_cast<int>(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(fs::exists(drive + "/game/data.bin"));
  EXPECT_EQ(Operate(FO_DELETE, List({"D:\\game"}), L"", FOF_NO_UI), 0);
  EXPECT_FALSE(fs::exists(drive + "/game"));
}

TEST(ShellFileOperation, AsksBeforeDeletingUnlessTold) {
  kit::TempWorld world;
  std::string file = world.WriteFile("one.txt", "1");
  std::string folder = MakeTree(world, "tree");
  {
    // FOF_SILENT alone still leads to one question. Answering IDNO cancels the call with
    // ERROR_CANCELLED, sets aborted and keeps the file.
    ScriptedBoxes boxes(IDNO);
    BOOL aborted = FALSE;
    EXPECT_EQ(Operate(FO_DELETE, List({file}), L"", FOF_ALLOWUNDO | FOF_SILENT, &aborted),
              static_cast<int>(ERROR_CANCELLED));
    EXPECT_TRUE(aborted);
    EXPECT_TRUE(fs::exists(file));
    ASSERT_EQ(boxes.captions.size(), 1u);
    EXPECT_EQ(boxes.captions[0], L"Delete File");
    EXPECT_NE(boxes.texts[0].find(std::wstring(file.begin(), file.end())), std::wstring::npos);
  }
  {
    // Two sources, a file and a folder, get a single question captioned for multiple items, and
    // one yes deletes both.
    ScriptedBoxes boxes(IDYES);
    EXPECT_EQ(Operate(FO_DELETE, List({file, folder}), L"", 0), 0);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(folder));
    ASSERT_EQ(boxes.captions.size(), 1u);
    EXPECT_EQ(boxes.captions[0], L"Delete Multiple Items");
  }
}

TEST(ShellFileOperation, CopiesTrees) {
  kit::TempWorld world;
  std::string tree = MakeTree(world, "a");
  std::string into = world.root() + "/into";
  fs::create_directory(into);
  // Copying into an existing folder puts the tree under it as into/a. The link is copied as a link
  // with the same absolute target, not followed.
  EXPECT_EQ(Operate(FO_COPY, List({tree}), List({into}), 0x0414), 0);
  EXPECT_EQ(kit::ReadFile(into + "/a/sub/g.txt"), "g");
  EXPECT_TRUE(fs::is_symlink(into + "/a/link"));
  EXPECT_EQ(fs::read_symlink(into + "/a/link"), fs::path(world.root() + "/outside.txt"));

  // A destination that does not exist becomes the copy, with the folders above it.
  std::string as = world.root() + "/new/place/b";
  EXPECT_EQ(Operate(FO_COPY, List({tree}), List({as}), FOF_NO_UI), 0);
  EXPECT_EQ(kit::ReadFile(as + "/f.txt"), "f");
  std::string single = world.root() + "/copies/f-copy.txt";
  // A single file copied to a name that does not exist is written under that name, with copies/
  // created first.
  EXPECT_EQ(Operate(FO_COPY, List({tree + "/f.txt"}), List({single}), FOF_NO_UI), 0);
  EXPECT_EQ(kit::ReadFile(single), "f");

  // Several sources go into a new folder; existing files are replaced and folders merged.
  world.WriteFile("many/f.txt", "old");
  world.WriteFile("many/sub/h.txt", "stays");
  world.WriteFile("many/x", "x");
  // Because many exists, f.txt is overwritten with the new text and sub is merged, while h.txt and
  // x are left alone.
  EXPECT_EQ(Operate(FO_COPY, List({tree + "/f.txt", tree + "/sub"}), List({world.root() + "/many"}), FOF_NO_UI), 0);
  EXPECT_EQ(kit::ReadFile(world.root() + "/many/f.txt"), "f");
  EXPECT_EQ(kit::ReadFile(world.root() + "/many/sub/g.txt"), "g");
  EXPECT_EQ(kit::ReadFile(world.root() + "/many/sub/h.txt"), "stays");
  // fresh does not exist and there are two sources, so it is created as a folder holding both.
  EXPECT_EQ(Operate(FO_COPY, List({tree + "/f.txt", tree + "/sub"}), List({world.root() + "/fresh"}), FOF_NO_UI), 0);
  EXPECT_TRUE(fs::exists(world.root() + "/fresh/sub/g.txt"));
}

TEST(ShellFileOperation, CopyRefusesToReadWhatItWrites) {
  kit::TempWorld world;
  std::string tree = MakeTree(world, "a");
  // A destination inside the source, at any depth, is refused with DE_DESTSUBTREE before any
  // folder is made, which is why deeper must not exist afterwards.
  EXPECT_EQ(Operate(FO_COPY, List({tree}), List({tree + "/sub"}), FOF_NO_UI), DE_DESTSUBTREE);
  EXPECT_EQ(Operate(FO_COPY, List({tree}), List({tree + "/deeper/still"}), FOF_NO_UI), DE_DESTSUBTREE);
  EXPECT_FALSE(fs::exists(tree + "/deeper"));
  // Copying f.txt into its own folder or onto itself targets the same file, giving DE_SAMEFILE;
  // copying a into a counts as a subtree case.
  EXPECT_EQ(Operate(FO_COPY, List({tree + "/f.txt"}), List({tree}), FOF_NO_UI), DE_SAMEFILE);
  EXPECT_EQ(Operate(FO_COPY, List({tree}), List({tree}), FOF_NO_UI), DE_DESTSUBTREE);  // a/a
  EXPECT_EQ(Operate(FO_COPY, List({tree + "/f.txt"}), List({tree + "/f.txt"}), FOF_NO_UI), DE_SAMEFILE);
  EXPECT_EQ(Operate(FO_COPY, List({tree + "/missing"}), List({tree + "/sub"}), FOF_NO_UI),
            static_cast<int>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(Operate(FO_COPY, List({tree + "/f.txt"}), L"", FOF_NO_UI), static_cast<int>(ERROR_INVALID_PARAMETER));
  world.WriteFile("blocker", "file");
  // A file sits where the copied folder would be created, so the copy fails with
  // ERROR_ALREADY_EXISTS instead of replacing it.
  EXPECT_EQ(Operate(FO_COPY, List({tree}), List({world.root() + "/blocker"}), FOF_NO_UI),
            static_cast<int>(ERROR_ALREADY_EXISTS));
}

TEST(ShellFileOperation, AsksBeforeReplacingUnlessTold) {
  kit::TempWorld world;
  std::string from = world.WriteFile("from/f.txt", "new");
  std::string to = world.WriteFile("to/f.txt", "old");
  {
    ScriptedBoxes boxes(IDNO);
    BOOL aborted = FALSE;
    // Only the existing to/f.txt raises a question; IDNO cancels the call, sets aborted and keeps
    // the old text.
    EXPECT_EQ(Operate(FO_COPY, List({from}), List({world.root() + "/to"}), FOF_SILENT, &aborted),
              static_cast<int>(ERROR_CANCELLED));
    EXPECT_TRUE(aborted);
    EXPECT_EQ(kit::ReadFile(to), "old");
    EXPECT_EQ(boxes.captions.size(), 1u);
    // Nothing to replace: no question.
    EXPECT_EQ(Operate(FO_COPY, List({from}), List({world.root() + "/elsewhere"}), FOF_SILENT), 0);
    EXPECT_EQ(boxes.captions.size(), 1u);
  }
  ScriptedBoxes boxes(IDYES);
  // With a yes answer, the same copy replaces the old file with the new text.
  EXPECT_EQ(Operate(FO_COPY, List({from}), List({world.root() + "/to"}), FOF_SILENT), 0);
  EXPECT_EQ(kit::ReadFile(to), "new");
}

}  // namespace
