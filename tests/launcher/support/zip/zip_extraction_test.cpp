/*
 * Checks two archive extractors against the same archives. ZLIBZIP::UnzipFileToFloder takes narrow
 * paths and returns 0 or an error code; UnzipToDirectory takes wide paths and returns true or
 * false. The fixture writes each archive to one package.zip in a temporary world and unpacks it
 * into sibling game/narrow and game/wide folders, so each case can compare both outputs. Progress
 * is collected through Record, which needs a std::vector<Call> as its context. The cases cover the
 * written tree, file times, overwriting, progress counts, damaged, truncated and escaping entries,
 * links inside the target and Unix permission bits.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "hand_made_zip.h"
#include "kit/temp_world.h"
#include "kit/zip_builder.h"
#include "support/text/text_conversion.h"
#include "support/zip/unzip_to_directory.h"
#include "support/zip/zlibzip_unzip.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

namespace fs = std::filesystem;

// One fixed DOS date and time, with the date in the high word and the time in the low word as
// EntryTime splits it, so expected file times are known in advance.
constexpr std::uint32_t kTime = 0x58A36B2E;

// The defaults give a deflated entry with the fixed time and no attributes. declaredCrc and
// declaredSize are set only by cases that want a CRC or size that does not match the content.
kit::ZipEntry Entry(const std::string& name, const std::string& content, bool deflate = true,
                    std::uint32_t dosDateTime = kTime, std::uint32_t attributes = 0,
                    std::optional<std::uint32_t> declaredCrc = std::nullopt,
                    std::optional<std::uint64_t> declaredSize = std::nullopt) {
  kit::ZipEntry entry;
  entry.name = name;
  entry.content = content;
  entry.deflate = deflate;
  entry.dosDateTime = dosDateTime;
  entry.externalAttributes = attributes;
  entry.declaredCrc = declaredCrc;
  entry.declaredSize = declaredSize;
  return entry;
}

struct Call {
  std::uint32_t current;
  std::uint32_t total;
  std::wstring path;
};

// Matches the extractors' progress callback. Context must be the address of a std::vector<Call>,
// and each call appends one record.
void Record(const std::uint32_t& current, const std::uint32_t& total, std::wstring path, void* context) {
  static_cast<std::vector<Call>*>(context)->push_back({current, total, std::move(path)});
}

std::uint64_t LastWriteTime(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  EXPECT_TRUE(GetFileAttributesExW(Utf8ToWide(path).c_str(), GetFileExInfoStandard, &data)) << path;
  return (std::uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) | data.ftLastWriteTime.dwLowDateTime;
}

std::uint64_t CreationTime(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  EXPECT_TRUE(GetFileAttributesExW(Utf8ToWide(path).c_str(), GetFileExInfoStandard, &data)) << path;
  return (std::uint64_t{data.ftCreationTime.dwHighDateTime} << 32) | data.ftCreationTime.dwLowDateTime;
}

// The entry's DOS time read as local time, in UTC.
std::uint64_t EntryTime(std::uint32_t dosDateTime) {
  FILETIME local{};
  FILETIME utc{};
  // The high word is the DOS date and the low word the DOS time, the order DosDateTimeToFileTime
  // takes them in.
  EXPECT_TRUE(DosDateTimeToFileTime(HIWORD(dosDateTime), LOWORD(dosDateTime), &local));
  // The entry time is taken as local time, so converting it to UTC gives what the narrow routine
  // is expected to store.
  EXPECT_TRUE(LocalFileTimeToFileTime(&local, &utc));
  return (std::uint64_t{utc.dwHighDateTime} << 32) | utc.dwLowDateTime;
}

// Fixture holding one temporary world. Every test writes to the same archive path and the same two
// target folders.
class ZipExtractionTest : public testing::Test {
 protected:
  // Both routines into two folders; their results.
  std::pair<int, bool> ExtractBoth(const kit::ZipBuilder& zip) {
    zip.Write(archive_);
    return ExtractWritten();
  }
  // Overload for hand-made or cut bytes. Writing package.zip lands on archive_, the same file the
  // other overload writes.
  std::pair<int, bool> ExtractBoth(const std::string& archiveBytes) {
    world_.WriteFile("package.zip", archiveBytes);
    return ExtractWritten();
  }
  std::pair<int, bool> ExtractWritten() {
    const int narrow = ZLIBZIP::UnzipFileToFloder(archive_, narrowDir_, nullptr, nullptr);
    // The wide routine joins the destination and the entry names directly, since its progress
    // paths are dest plus the name, so its folder gets a trailing slash. The narrow routine takes
    // the folder without one.
    const bool wide = UnzipToDirectory(Utf8ToWide(archive_), Utf8ToWide(wideDir_ + "/"), nullptr, nullptr);
    return {narrow, wide};
  }

  // Declared before the path members so the world exists when their initializers call Path.
  kit::TempWorld world_;
  const std::string archive_ = world_.Path("package.zip");
  // Drops the final separator and "x", leaving the folder in the form Path produces but with no
  // trailing separator: ".../game/narrow/x" becomes ".../game/narrow".
  const std::string narrowDir_ = world_.Path("game/narrow/x").substr(0, world_.Path("game/narrow/x").size() - 2);
  const std::string wideDir_ = world_.Path("game/wide/x").substr(0, world_.Path("game/wide/x").size() - 2);
};

TEST_F(ZipExtractionTest, BothRoutinesWriteTheTree) {
  kit::ZipBuilder zip;
  zip.AddFolder("data/")
      .AddFile("data/deep/er/nested.txt", "nested content")
      .AddFile("data/空文件.dat", "")
      .AddFile("图片/логотип.png", std::string(200000, 'p'))
      .Add(Entry("stored.bin", std::string("\0\1\2raw", 6), false))
      .Add(Entry("stored-empty.bin", "", false))
      .Add(Entry("only-slash-folder/", "", false, kTime, 0))
      .Add(Entry("archive-bit-file", "a file with folder and archive bits", true, kTime, 0x30));
  // Narrow returns 0 and wide returns true for a full tree. The tree has nested folders, non-ASCII
  // names, empty and stored entries, a slash-only folder, and the entry named for folder and
  // archive bits, which still extracts as a file.
  EXPECT_EQ(ExtractBoth(zip), std::make_pair(0, true));
  for (const std::string& dir : {narrowDir_, wideDir_}) {
    EXPECT_EQ(kit::ReadFile(dir + "/data/deep/er/nested.txt"), "nested content") << dir;
    EXPECT_TRUE(fs::is_regular_file(dir + "/data/空文件.dat")) << dir;
    EXPECT_EQ(fs::file_size(dir + "/data/空文件.dat"), 0u) << dir;
    EXPECT_EQ(kit::ReadFile(dir + "/图片/логотип.png"), std::string(200000, 'p')) << dir;
    EXPECT_EQ(kit::ReadFile(dir + "/stored.bin"), std::string("\0\1\2raw", 6)) << dir;
    EXPECT_TRUE(fs::is_regular_file(dir + "/stored-empty.bin")) << dir;
    EXPECT_EQ(fs::file_size(dir + "/stored-empty.bin"), 0u) << dir;
    EXPECT_TRUE(fs::is_directory(dir + "/only-slash-folder")) << dir;
    EXPECT_EQ(kit::ReadFile(dir + "/archive-bit-file"), "a file with folder and archive bits") << dir;
  }
}

TEST_F(ZipExtractionTest, TheNarrowRoutineRestoresEntryTimes) {
  const auto before = std::chrono::system_clock::now();
  kit::ZipBuilder zip;
  zip.Add(Entry("empty.txt", "", true, 0x4F2A5C10)).Add(Entry("sub/full.txt", "x", true, kTime));
  EXPECT_EQ(ExtractBoth(zip), std::make_pair(0, true));
  // The narrow routine sets both last-write and creation time from the entry, even for an empty
  // file.
  EXPECT_EQ(LastWriteTime(narrowDir_ + "/empty.txt"), EntryTime(0x4F2A5C10));
  EXPECT_EQ(CreationTime(narrowDir_ + "/empty.txt"), EntryTime(0x4F2A5C10));
  EXPECT_EQ(LastWriteTime(narrowDir_ + "/sub/full.txt"), EntryTime(kTime));
  // The wide routine leaves the files with the time they were written.
  EXPECT_GE(fs::last_write_time(wideDir_ + "/empty.txt").time_since_epoch(),
            fs::file_time_type::clock::now().time_since_epoch() -
                std::chrono::duration_cast<fs::file_time_type::duration>(std::chrono::system_clock::now() - before) -
                std::chrono::seconds(5));
}

TEST_F(ZipExtractionTest, ExistingFilesAreOverwritten) {
  world_.WriteFile("game/narrow/a.txt", "old and longer content");
  world_.WriteFile("game/wide/a.txt", "old and longer content");
  EXPECT_EQ(ExtractBoth(kit::ZipBuilder().AddFile("a.txt", "new")), std::make_pair(0, true));
  EXPECT_EQ(kit::ReadFile(narrowDir_ + "/a.txt"), "new");
  EXPECT_EQ(kit::ReadFile(wideDir_ + "/a.txt"), "new");
}

TEST_F(ZipExtractionTest, NarrowProgressIsThinnedAboveAThousandEntries) {
  struct Case {
    int entries;
    std::vector<std::uint32_t> calls;
  };
  std::vector<std::uint32_t> everySecond;
  // Above a thousand entries only odd counts are reported, 1, 3, ..., 1199, then the total 1200
  // once at the end.
  for (std::uint32_t i = 1; i < 1200; i += 2) everySecond.push_back(i);
  everySecond.push_back(1200);
  // Three entries report each entry once and then the total again, giving 1, 2, 3, 3.
  const Case cases[] = {{3, {1, 2, 3, 3}}, {1200, everySecond}};
  for (const Case& c : cases) {
    kit::ZipBuilder zip;
    for (int i = 0; i < c.entries; ++i) zip.AddFile("many/" + std::to_string(i) + ".txt", std::to_string(i));
    zip.Write(archive_);
    std::vector<Call> calls;
    ASSERT_EQ(ZLIBZIP::UnzipFileToFloder(archive_, narrowDir_, Record, &calls), 0) << c.entries;
    std::vector<std::uint32_t> numbers;
    for (const Call& call : calls) {
      numbers.push_back(call.current);
      EXPECT_EQ(call.total, static_cast<std::uint32_t>(c.entries));
      EXPECT_EQ(call.path, L"");
    }
    EXPECT_EQ(numbers, c.calls) << c.entries;
  }
  EXPECT_EQ(kit::ReadFile(narrowDir_ + "/many/1199.txt"), "1199");
}

TEST_F(ZipExtractionTest, WideProgressNamesEachFileBeforeItIsWritten) {
  kit::ZipBuilder zip;
  zip.AddFolder("f/").AddFile("f/a.txt", "a").AddFile("b.txt", "b");
  zip.Write(archive_);
  std::vector<Call> calls;
  const std::wstring dest = Utf8ToWide(wideDir_ + "/");
  ASSERT_TRUE(UnzipToDirectory(Utf8ToWide(archive_), dest, Record, &calls));
  // Three entries yield two calls: the folder entry "f/" is counted in total but not reported.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].current, 1u);
  EXPECT_EQ(calls[0].total, 3u);
  // The reported path is the destination string followed by the entry name, sent before the file
  // is written.
  EXPECT_EQ(calls[0].path, dest + L"f/a.txt");
  EXPECT_EQ(calls[1].current, 2u);
  EXPECT_EQ(calls[1].path, dest + L"b.txt");
}

TEST_F(ZipExtractionTest, AThousandEntriesThroughTheWideRoutine) {
  kit::ZipBuilder zip;
  for (int i = 0; i < 1100; ++i) zip.AddFile("d" + std::to_string(i % 7) + "/" + std::to_string(i), std::to_string(i));
  zip.Write(archive_);
  std::vector<Call> calls;
  ASSERT_TRUE(UnzipToDirectory(Utf8ToWide(archive_), Utf8ToWide(wideDir_ + "/"), Record, &calls));
  // One call per file entry, with names spread over seven folders: entry 1095 goes to d3 because
  // 1095 % 7 is 3.
  EXPECT_EQ(calls.size(), 1100u);
  EXPECT_EQ(kit::ReadFile(wideDir_ + "/d3/1095"), "1095");
}

TEST_F(ZipExtractionTest, DamagedEntriesFailTheExtraction) {
  const std::string content(5000, 'z');
  struct Case {
    const char* what;
    kit::ZipEntry entry;
    int narrowCode;
  };
  // A wrong CRC gives UNZ_CRCERROR from the narrow routine whether the entry is deflated or
  // stored. A declared size of 4000 or 6000 for 5000 bytes gives UNZ_BADZIPFILE.
  const Case cases[] = {
      {"bad CRC, deflated", Entry("e", content, true, kTime, 0, 0x12345678u), UNZ_CRCERROR},
      {"bad CRC, stored", Entry("e", content, false, kTime, 0, 0x12345678u), UNZ_CRCERROR},
      {"larger than declared, deflated", Entry("e", content, true, kTime, 0, std::nullopt, 4000u), UNZ_BADZIPFILE},
      {"larger than declared, stored", Entry("e", content, false, kTime, 0, std::nullopt, 4000u), UNZ_BADZIPFILE},
      {"smaller than declared", Entry("e", content, true, kTime, 0, std::nullopt, 6000u), UNZ_BADZIPFILE},
  };
  for (const Case& c : cases) {
    kit::ZipBuilder zip;
    // The damaged entry sits between two good ones, so the test sees that extraction stops there:
    // first.txt is kept and last.txt is never made.
    zip.AddFile("first.txt", "fine").Add(c.entry).AddFile("last.txt", "never reached");
    EXPECT_EQ(ExtractBoth(zip), std::make_pair(c.narrowCode, false)) << c.what;
    EXPECT_EQ(kit::ReadFile(narrowDir_ + "/first.txt"), "fine") << "earlier entries stay";
    EXPECT_FALSE(fs::exists(narrowDir_ + "/last.txt")) << c.what;
    EXPECT_FALSE(fs::exists(wideDir_ + "/last.txt")) << c.what;
    // The damaged file may or may not be left behind. When it is, it is no larger than the
    // content.
    if (fs::exists(narrowDir_ + "/e")) {
      EXPECT_LE(fs::file_size(narrowDir_ + "/e"), 5000u) << "nothing past the declared size is written";
    }
  }
}

TEST_F(ZipExtractionTest, NamesLeavingTheTargetAreRefused) {
  // Parent steps with either separator or a mix, rooted names and drive-letter names, absolute or
  // relative, must all fail with UNZ_BADZIPFILE and false and leave nothing above the targets.
  const char* names[] = {"../evil.txt",          "..\\evil.txt",      "/evil.txt",   "\\evil.txt",
                         "C:evil.txt",           "C:\\evil.txt",      "c:/evil.txt", "ok/../../evil.txt",
                         "ok\\..\\..\\evil.txt", "ok/..\\../evil.txt"};
  for (const char* name : names) {
    kit::ZipBuilder zip;
    zip.AddFile(name, "escaped");
    EXPECT_EQ(ExtractBoth(zip), std::make_pair(UNZ_BADZIPFILE, false)) << name;
    EXPECT_FALSE(fs::exists(world_.Path("game/evil.txt"))) << name;
    EXPECT_FALSE(fs::exists(world_.Path("evil.txt"))) << name;
  }
  // Dots that stay inside are fine.
  EXPECT_EQ(ExtractBoth(kit::ZipBuilder().AddFile("a..b/..c", "inside")), std::make_pair(0, true));
  // ".." inside a longer component, such as "a..b" or "..c", is an ordinary name.
  EXPECT_EQ(kit::ReadFile(wideDir_ + "/a..b/..c"), "inside");
}

TEST_F(ZipExtractionTest, UnreadableArchives) {
  // A missing archive gives -1 and false. So does a file of 4096 'g' bytes, which OpenZipW also
  // refuses by returning nullptr.
  EXPECT_EQ(ZLIBZIP::UnzipFileToFloder(world_.Path("missing.zip"), narrowDir_, nullptr, nullptr), -1);
  EXPECT_FALSE(UnzipToDirectory(Utf8ToWide(world_.Path("missing.zip")), Utf8ToWide(wideDir_ + "/"), nullptr, nullptr));
  const std::string garbage = world_.WriteFile("garbage.zip", std::string(4096, 'g'));
  EXPECT_EQ(ZLIBZIP::UnzipFileToFloder(garbage, narrowDir_, nullptr, nullptr), -1);
  EXPECT_FALSE(UnzipToDirectoryTraced(Utf8ToWide(garbage), Utf8ToWide(wideDir_ + "/")));
  EXPECT_EQ(OpenZipW(Utf8ToWide(garbage)), nullptr);
}

TEST_F(ZipExtractionTest, TraceLines) {
  kit::ZipBuilder zip;
  zip.AddFolder("f/").AddFile("f/a.txt", "a");
  zip.Write(archive_);
  testing::internal::CaptureStdout();
  ASSERT_TRUE(UnzipToDirectory(Utf8ToWide(archive_), Utf8ToWide(wideDir_ + "/"), nullptr, nullptr));
  // Without tracing, only the folder creation and the end line are printed. The traced variant
  // adds a start line and one line per entry with its name, extra field and comment.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "CreateMultipleDirectory\nEnd unpacking the package... \n");
  testing::internal::CaptureStdout();
  ASSERT_TRUE(UnzipToDirectoryTraced(Utf8ToWide(archive_), Utf8ToWide(wideDir_ + "/")));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Start unpacking the package... \nZipName: f/Extra: Comm: \nZipName: f/a.txtExtra: Comm: \n"
            "End unpacking the package... \n");
}

TEST_F(ZipExtractionTest, SizesInTheZip64FieldAreRead) {
  const std::string content = "the 32-bit size fields say 4 GiB or more";
  EXPECT_EQ(ExtractBoth(Zip64StoredArchive("big.bin", content, content.size())), std::make_pair(0, true));
  EXPECT_EQ(kit::ReadFile(narrowDir_ + "/big.bin"), content);
  EXPECT_EQ(kit::ReadFile(wideDir_ + "/big.bin"), content);
}

TEST_F(ZipExtractionTest, SizesThatWrapEndTheExtraction) {
  const std::string content(3000, 'w');
  // All 64 bits are set, so adding anything to this size wraps.
  const std::uint64_t wrapping = ~std::uint64_t{0};
  struct Case {
    const char* what;
    std::string archive;
  };
  kit::ZipBuilder deflated;
  deflated.Add(Entry("w", content, true, kTime, 0, std::nullopt, wrapping));
  deflated.Write(archive_);
  const Case cases[] = {
      {"stored, size in the zip64 field", Zip64StoredArchive("w", content, wrapping)},
      {"deflated", kit::ReadFile(archive_)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExtractBoth(c.archive), std::make_pair(UNZ_BADZIPFILE, false)) << c.what;
  }
}

TEST_F(ZipExtractionTest, AnEmptyArchiveExtractsToNothing) {
  world_.WriteFile("package.zip", EmptyArchive());
  std::vector<Call> calls;
  EXPECT_EQ(ZLIBZIP::UnzipFileToFloder(archive_, narrowDir_, Record, &calls), 0);
  EXPECT_TRUE(UnzipToDirectory(Utf8ToWide(archive_), Utf8ToWide(wideDir_ + "/"), Record, &calls));
  EXPECT_TRUE(calls.empty());
}

// A link inside the target folder never carries an entry outside it: the entry is refused and the
// file it points at is left alone.
TEST_F(ZipExtractionTest, LinksInTheTargetAreNeverFollowed) {
  const std::string outside = world_.WriteFile("outside/victim.txt", "untouched");
  struct Case {
    const char* entry;
    const char* link;
    std::string linkTarget;
  };
  // Four links: a folder link to outside, a file link to the victim itself, a link standing in the
  // path as a parent folder, and a link to "." that would put the entry straight into the target.
  const Case cases[] = {
      {"linked/escaped.txt", "linked", world_.Path("outside")},
      {"victim.txt", "victim.txt", outside},
      {"sub/victim.txt", "sub", world_.Path("outside")},
      {"inner/x.txt", "inner", "."},
  };
  for (const Case& c : cases) {
    for (const std::string& dir : {narrowDir_, wideDir_}) {
      // Each case rebuilds both targets so a link from an earlier case cannot change the next one.
      fs::remove_all(dir);
      fs::create_directories(dir);
      fs::create_symlink(c.linkTarget, dir + "/" + c.link);
    }
    kit::ZipBuilder zip;
    zip.AddFile(c.entry, "escaped");
    const auto [narrow, wide] = ExtractBoth(zip);
    EXPECT_EQ(narrow, -11) << c.entry;
    EXPECT_FALSE(wide) << c.entry;
    EXPECT_EQ(kit::ReadFile(outside), "untouched") << c.entry;
    EXPECT_FALSE(fs::exists(world_.Path("outside/escaped.txt"))) << c.entry;
    EXPECT_FALSE(fs::exists(narrowDir_ + "/x.txt")) << c.entry;
  }
}

TEST_F(ZipExtractionTest, ATruncatedArchiveFailsWhereverItIsCut) {
  kit::ZipBuilder zip;
  zip.AddFile("a.txt", std::string(3000, 'a')).Add(Entry("b.bin", std::string(5000, 'b'), false));
  zip.Write(archive_);
  const std::string whole = kit::ReadFile(archive_);
  // Cuts the archive to 0, 97, 194, ... bytes, stopping short of its full length. Every prefix,
  // including the empty one, must fail both routines.
  for (std::size_t length = 0; length < whole.size(); length += 97) {
    const auto [narrow, wide] = ExtractBoth(whole.substr(0, length));
    EXPECT_NE(narrow, 0) << length;
    EXPECT_FALSE(wide) << length;
  }
}

TEST_F(ZipExtractionTest, ALaterEntryOfTheSameNameWins) {
  kit::ZipBuilder zip;
  // Entries with the same name are written in order, so the second overwrites the first.
  zip.AddFile("same.txt", "first").AddFile("same.txt", "second");
  EXPECT_EQ(ExtractBoth(zip), std::make_pair(0, true));
  EXPECT_EQ(kit::ReadFile(narrowDir_ + "/same.txt"), "second");
  EXPECT_EQ(kit::ReadFile(wideDir_ + "/same.txt"), "second");
  // A file cannot become a folder: the entry below it is refused.
  EXPECT_EQ(ExtractBoth(kit::ZipBuilder().AddFile("x", "file").AddFile("x/below.txt", "never")),
            std::make_pair(-11, false));
}

TEST_F(ZipExtractionTest, FolderEntriesThroughLinksAreRefused) {
  for (const std::string& dir : {narrowDir_, wideDir_}) {
    fs::create_directories(dir);
    fs::create_symlink(world_.Path("outside"), dir + "/linked");
  }
  // A folder entry below a link is refused the same way as a file entry, and nothing is made in
  // the link's target.
  EXPECT_EQ(ExtractBoth(kit::ZipBuilder().AddFolder("linked/made/")), std::make_pair(-11, false));
  EXPECT_FALSE(fs::exists(world_.Path("outside/made")));
}

// The permission bits a new file gets from its entry, before the umask.
TEST_F(ZipExtractionTest, EntriesMadeOnUnixKeepTheirPermissionBits) {
  constexpr std::uint16_t kUnix = 0x031E;  // made on Unix by zip 3.0
  constexpr std::uint16_t kDos = 0x0014;   // made on FAT by zip 2.0
  struct ModeCase {
    const char* name;
    std::uint16_t versionMadeBy;
    std::uint32_t attributes;
    fs::perms expected;
  };
  // The expected modes assume the 0077 umask set below, which removes every group and other bit.
  const fs::perms plain = fs::perms::owner_read | fs::perms::owner_write;
  const fs::perms executable = plain | fs::perms::owner_exec;
  const ModeCase cases[] = {
      {"unix-executable", kUnix, 0100755u << 16, executable},
      {"unix-read-only", kUnix, 0100400u << 16, fs::perms::owner_read},
      {"unix-without-bits", kUnix, 0, plain},
      {"dos-archive-bit", kDos, 0x20 | (0100755u << 16), plain},
  };
  // The old mask is restored right after extraction, before the checks, so later tests get it back
  // whatever the results.
  const mode_t mask = umask(0077);
  kit::ZipBuilder zip;
  for (const ModeCase& c : cases) {
    kit::ZipEntry entry = Entry(c.name, "bytes", true, kTime, c.attributes);
    entry.versionMadeBy = c.versionMadeBy;
    zip.Add(entry);
  }
  const auto results = ExtractBoth(zip);
  umask(mask);
  EXPECT_EQ(results, std::make_pair(0, true));
  for (const std::string& dir : {narrowDir_, wideDir_}) {
    for (const ModeCase& c : cases) {
      EXPECT_EQ(fs::status(dir + "/" + c.name).permissions(), c.expected) << dir << " " << c.name;
    }
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
