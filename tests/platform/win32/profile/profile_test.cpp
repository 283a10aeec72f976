/*
 * Tests the private profile (INI) calls through thin Get and Put wrappers over
 * GetPrivateProfileStringW and WritePrivateProfileStringW. Each test writes its files into a fresh
 * TempWorld, calls the API, and checks both the returned text and the exact bytes left on disk.
 * This pins down the parsing rules and the layout a rewrite produces. Further tests cover section
 * and key lists, buffer truncation, integers, missing and broken files, a named pipe in a file's
 * place, file attributes and modes, text encodings, temporaries left by interrupted rewrites, and
 * two processes writing one file at once.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "kit/child_process.h"
#include "kit/named_pipe.h"
#include "kit/temp_world.h"
#include "wide_text.h"
#include "windows.h"

namespace {

namespace fs = std::filesystem;

// Reads into a buffer filled with '#' and keeps only the length the call reports. Fill characters
// and the final terminator are dropped, while lists keep their inner nulls because the length
// covers them. The default size of 260 holds every value used here.
std::wstring Get(const std::wstring& file, const wchar_t* section, const wchar_t* key,
                 const wchar_t* fallback = L"dflt", DWORD size = 260) {
  std::wstring buffer(size, L'#');
  DWORD length = GetPrivateProfileStringW(section, key, fallback, buffer.data(), size, file.c_str());
  return buffer.substr(0, length);
}

bool Put(const std::wstring& file, const wchar_t* section, const wchar_t* key, const wchar_t* value) {
  return WritePrivateProfileStringW(section, key, value, file.c_str());
}

// CRLF sample covering each parsing rule: a key before any section, and blanks around keys, values
// and section names. It also has quotes, an inline semicolon, duplicate keys, the same section
// again in other case, malformed lines, a comment, an unclosed section header, and a last line
// with no line end.
const char* const kSample =
    "top=before any section\r\n"
    "[General]\r\n"
    "lang_name = en \r\n"
    "Quoted=\"  spaced  \"\r\n"
    "single='x'\r\n"
    "half=\"open\r\n"
    "inline=1 ; not a comment\r\n"
    "dup=first\r\n"
    "dup=second\r\n"
    "empty=\r\n"
    "garbage line without equals\r\n"
    "=no key\r\n"
    "; comment=hidden\r\n"
    "  [ GameInfo ]  \r\n"
    "game_install_path=d:\\Veltrove\\\r\n"
    "[general]\r\n"
    "dup=third\r\n"
    "[unclosed\r\n"
    "k=v";

TEST(ProfileRead, WindowsRules) {
  kit::TempWorld world;
  std::wstring file = Wide(world.WriteFile("hardConfig.ini", kSample));
  struct Case {
    const wchar_t* section;
    const wchar_t* key;
    std::wstring value;
  } cases[] = {
      {L"General", L"lang_name", L"en"},
      {L"GENERAL", L"LANG_NAME", L"en"},       // without case
      {L"General", L"Quoted", L"  spaced  "},  // quotes removed, blanks inside kept
      {L"General", L"single", L"x"},
      {L"General", L"half", L"\"open"},  // unmatched quotes stay
      {L"General", L"inline", L"1 ; not a comment"},
      {L"General", L"dup", L"first"},  // the first key and the first section count
      {L"General", L"empty", L""},
      {L"General", L"comment", L"dflt"},
      {L"General", L"top", L"dflt"},  // lines before the first section belong to none
      {L"GameInfo", L"game_install_path", L"d:\\Veltrove\\"},
      {L"unclosed", L"k", L"v"},
      {L"Missing", L"lang_name", L"dflt"},
  };
  // Each lookup uses Get's "dflt" default, so a result of "dflt" means the key was not found.
  for (const Case& c : cases) {
    EXPECT_EQ(Get(file, c.section, c.key), c.value) << c.section << "/" << c.key;
  }
  // Trailing blanks of the default are cut off.
  EXPECT_EQ(Get(file, L"General", L"none", L"trailing blanks   "), L"trailing blanks");
  // A null default gives an empty string. The last error is ERROR_FILE_NOT_FOUND for a missing
  // key, even though the file exists.
  EXPECT_EQ(Get(file, L"General", L"none", nullptr), L"");
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(ProfileRead, Lists) {
  kit::TempWorld world;
  std::wstring file = Wide(world.WriteFile("x.ini", kSample));
  // With both names null, the section names are listed in file order, each ended by a null. The
  // repeated [general] is not listed again. The length 26 is 7+1+8+1+8+1, which counts each name's
  // terminator but not the list's final one.
  EXPECT_EQ(Get(file, nullptr, nullptr), std::wstring(L"General\0GameInfo\0unclosed\0", 26));
  // These are the keys of the first General section, in file order, with the duplicate listed
  // once. The line before any section, the comment and the malformed lines are not keys:
  // 9+1+6+1+6+1+4+1+6+1+3+1+5+1 = 46.
  EXPECT_EQ(Get(file, L"general", nullptr), std::wstring(L"lang_name\0Quoted\0single\0half\0inline\0dup\0empty\0", 46));
  EXPECT_EQ(Get(file, L"Missing", nullptr), L"");
}

TEST(ProfileRead, BufferLimits) {
  kit::TempWorld world;
  std::wstring file = Wide(world.WriteFile("x.ini", "[A]\nk=abcdef\n[BB]\n[CCC]\n"));
  struct Case {
    const wchar_t* section;
    const wchar_t* key;
    DWORD size;
    DWORD returned;
    std::wstring buffer;  // the first returned + 1 (values) or + 2 (lists) characters
  } cases[] = {
      {L"A", L"k", 7, 6, std::wstring(L"abcdef\0", 7)},
      {L"A", L"k", 6, 5, std::wstring(L"abcde\0", 6)},  // cut to size - 1
      {L"A", L"k", 2, 1, std::wstring(L"a\0", 2)},
      {L"A", L"k", 1, 0, std::wstring(L"\0", 1)},
      {nullptr, nullptr, 11, 9, std::wstring(L"A\0BB\0CCC\0\0", 10)},
      {nullptr, nullptr, 10, 9, std::wstring(L"A\0BB\0CCC\0\0", 10)},
      {nullptr, nullptr, 9, 7, std::wstring(L"A\0BB\0CC\0\0", 9)},  // cut, two terminators, size - 2
      {nullptr, nullptr, 4, 2, std::wstring(L"A\0\0\0", 4)},
      {nullptr, nullptr, 2, 0, std::wstring(L"\0\0", 2)},
  };
  // For a value, the copy is cut to size - 1 characters plus a terminator: size 6 turns "abcdef"
  // into "abcde" and returns 5. For the list "A\0BB\0CCC\0\0", size 10 fits and returns 9. Size 9
  // cuts the last name to "CC", ends with two nulls and returns size - 2 = 7.
  for (const Case& c : cases) {
    // The buffer holds sixteen '#' characters, more than any size used, so the character just past
    // the buffer can be checked.
    std::wstring buffer(16, L'#');
    DWORD returned = GetPrivateProfileStringW(c.section, c.key, L"", buffer.data(), c.size, file.c_str());
    SCOPED_TRACE(testing::Message() << "size " << c.size);
    EXPECT_EQ(returned, c.returned);
    EXPECT_EQ(buffer.substr(0, c.buffer.size()), c.buffer);
    EXPECT_EQ(buffer[c.size], L'#');  // nothing written beyond the buffer
  }
  wchar_t untouched = L'#';
  // Size 0 writes nothing, not even a terminator, and returns 0.
  EXPECT_EQ(GetPrivateProfileStringW(L"A", L"k", L"", &untouched, 0, file.c_str()), 0u);
  EXPECT_EQ(untouched, L'#');
}

TEST(ProfileRead, MissingFileGivesDefaults) {
  kit::TempWorld world;
  std::wstring file = Wide(world.Path("none.ini"));
  EXPECT_EQ(Get(file, L"General", L"lang_name", L"zh_CN"), L"zh_CN");
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  // Listing the sections of a missing file gives an empty list.
  EXPECT_EQ(Get(file, nullptr, nullptr), L"");
  EXPECT_EQ(GetPrivateProfileIntW(L"MGData", L"DesktopLink", 7, file.c_str()), 7u);
  // Reading never creates the file.
  EXPECT_FALSE(fs::exists(world.Path("none.ini")));
}

TEST(ProfileRead, Integers) {
  kit::TempWorld world;
  std::wstring file = Wide(world.WriteFile("x.ini",
                                           "[S]\nplain=1\nblanks=  42  \nnegative=-5\ntail=12abc\nword=abc\nempty=\n"
                                           "hex=0x10\n"));
  struct Case {
    const wchar_t* key;
    UINT value;
  } cases[] = {
      {L"plain", 1u},   {L"blanks", 42u}, {L"negative", static_cast<UINT>(-5)},
      {L"tail", 12u},   {L"word", 0u},    {L"empty", 9u},
      {L"missing", 9u}, {L"hex", 0u},
  };
  // Parsing takes an optional minus and leading decimal digits after blanks. "12abc" gives 12,
  // "abc" gives 0 although the key exists, and "0x10" gives 0 because the digits stop at the x. -5
  // comes back as its unsigned wrap. Only a missing key or an empty value yields the default 9.
  for (const Case& c : cases) EXPECT_EQ(GetPrivateProfileIntW(L"S", c.key, 9, file.c_str()), c.value) << c.value;
}

TEST(ProfileWrite, CreatesFileAndSection) {
  kit::TempWorld world;
  std::string path = world.Path("hardConfig.ini");
  std::wstring file = Wide(path);
  // The first write creates the file and its section. Later writes append a key to its section or
  // a new section at the end, all with CRLF line ends.
  ASSERT_TRUE(Put(file, L"General", L"hardware_trycount", L"1"));
  ASSERT_TRUE(Put(file, L"General", L"last_hardware_tick", L"1700000000"));
  ASSERT_TRUE(Put(file, L"GameInfo", L"game_install_path", L"d:\\dvgame_abc\\game\\"));
  EXPECT_EQ(kit::ReadFile(path),
            "[General]\r\nhardware_trycount=1\r\nlast_hardware_tick=1700000000\r\n"
            "[GameInfo]\r\ngame_install_path=d:\\dvgame_abc\\game\\\r\n");
  EXPECT_EQ(Get(file, L"gameinfo", L"GAME_INSTALL_PATH"), L"d:\\dvgame_abc\\game\\");

  // A missing folder is not created, and the write fails with ERROR_PATH_NOT_FOUND.
  EXPECT_FALSE(Put(Wide(world.root() + "/nodir/x.ini"), L"S", L"k", L"v"));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST(ProfileWrite, RewriteKeepsEverythingElse) {
  kit::TempWorld world;
  std::string path = world.WriteFile("config.ini",
                                     "; kept comment\n"
                                     "[General]\n"
                                     "DL_Path = old \n"
                                     "\xD6\xD0=GBK bytes stay as they are\n"
                                     "\n"
                                     "[Other]\n"
                                     "a=1");
  std::wstring file = Wide(path);
  // Matching ignores case, but the key keeps its spelling in the file. The value is replaced, and
  // the blanks around the old one are dropped.
  ASSERT_TRUE(Put(file, L"general", L"dl_path", L"d:\\veltrove\\"));
  // A new key goes after the section's last key line, before the blank line. The file keeps its LF
  // line ends.
  ASSERT_TRUE(Put(file, L"General", L"auto_startup", L"1"));
  // The last section had no final line end; it gets one before the new key.
  ASSERT_TRUE(Put(file, L"Other", L"b", L"2"));
  // Lines the writes do not touch stay byte for byte, including the comment and the line of raw
  // non-ASCII bytes.
  EXPECT_EQ(kit::ReadFile(path),
            "; kept comment\n"
            "[General]\n"
            "DL_Path=d:\\veltrove\\\n"
            "\xD6\xD0=GBK bytes stay as they are\n"
            "auto_startup=1\n"
            "\n"
            "[Other]\n"
            "a=1\n"
            "b=2\n");
}

TEST(ProfileWrite, Deleting) {
  kit::TempWorld world;
  std::string path = world.WriteFile(
      "x.ini", "[UnZipDataInfo]\r\nuzipfile=a\r\nvercode=7\r\n[Keep]\r\nk=v\r\n[unzipdatainfo]\r\nx=y\r\n");
  std::wstring file = Wide(path);
  // A null value deletes only that key and leaves the rest of the section.
  ASSERT_TRUE(Put(file, L"UnZipDataInfo", L"uzipfile", nullptr));
  EXPECT_EQ(Get(file, L"UnZipDataInfo", L"uzipfile"), L"dflt");
  EXPECT_EQ(Get(file, L"UnZipDataInfo", L"vercode"), L"7");
  ASSERT_TRUE(Put(file, L"UNZIPDATAINFO", nullptr, nullptr));  // every section of that name
  // Both sections that match without case are removed with all their lines, and Keep is left as it
  // was.
  EXPECT_EQ(kit::ReadFile(path), "[Keep]\r\nk=v\r\n");
  // Deleting a key or section that does not exist still succeeds and leaves the file unchanged.
  EXPECT_TRUE(Put(file, L"Gone", L"k", nullptr));
  EXPECT_TRUE(Put(file, L"Gone", nullptr, nullptr));
  EXPECT_EQ(kit::ReadFile(path), "[Keep]\r\nk=v\r\n");

  std::wstring missing = Wide(world.Path("missing.ini"));
  // Deleting from a missing file succeeds without creating the file.
  EXPECT_TRUE(Put(missing, L"S", L"k", nullptr));
  EXPECT_FALSE(fs::exists(world.Path("missing.ini")));
}

TEST(ProfileWrite, RefusedWrites) {
  kit::TempWorld world;
  std::string path = world.WriteFile("x.ini", "[S]\r\nk=v\r\n");
  std::wstring file = Wide(path);
  // A value with line breaks is refused, since writing it would add a section and key of its own.
  EXPECT_FALSE(Put(file, L"S", L"k", L"v\r\n[Injected]\r\nevil=1"));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // A key without a section is refused.
  EXPECT_FALSE(Put(file, nullptr, L"k", L"v"));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // The read-only attribute makes the write fail. The content check after it shows that none of
  // the refused writes changed the file.
  ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(Put(file, L"S", L"k", L"w"));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(kit::ReadFile(path), "[S]\r\nk=v\r\n");
}

// ver.ini, hardConfig.ini: a named pipe in a file's place gives the defaults and refuses writes, and
// no call waits for a writer.
TEST(ProfileNamedPipe, ReadsGiveDefaultsAndWritesAreRefusedWithoutWaiting) {
  kit::TempWorld world;
  // A FIFO stands at the file's path; opening a FIFO for reading blocks until a writer appears,
  // unless it is opened without blocking.
  const kit::NamedPipe pipe(world.Path("ver.ini"));
  const std::wstring file = Wide(pipe.path());
  std::wstring version;
  UINT verCode = 0;
  // Both reads run inside the check, so they must finish on their own, and they return the
  // defaults just as for a missing file.
  EXPECT_TRUE(pipe.ReturnsWithoutAWriter([&] {
    version = Get(file, L"General", L"version");
    verCode = GetPrivateProfileIntW(L"General", L"ver_code", 7, file.c_str());
  }));
  EXPECT_EQ(version, L"dflt");
  EXPECT_EQ(verCode, 7u);
  bool written = true;
  DWORD error = ERROR_SUCCESS;
  // The write is refused with ERROR_ACCESS_DENIED instead of waiting on the pipe.
  EXPECT_TRUE(pipe.ReturnsWithoutAWriter([&] {
    written = Put(file, L"General", L"ver_code", L"9");
    error = GetLastError();
  }));
  EXPECT_FALSE(written);
  EXPECT_EQ(error, ERROR_ACCESS_DENIED);
}

TEST(ProfileWrite, KeepsModeAndHiddenAttribute) {
  kit::TempWorld world;
  std::string path = world.WriteFile("x.ini", "[S]\r\nk=v\r\n");
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  std::wstring file = Wide(path);
  ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_HIDDEN));
  // The rewrite goes through a temporary file, yet the resulting file keeps the old mode bits and
  // the hidden attribute.
  ASSERT_TRUE(Put(file, L"S", L"k", L"w"));
  EXPECT_EQ(GetFileAttributesW(file.c_str()), FILE_ATTRIBUTE_HIDDEN);
  struct stat status {};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  // The mask keeps only the permission and special bits, leaving out the file type.
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  for (const auto& entry : fs::directory_iterator(world.root())) {
    EXPECT_EQ(entry.path().filename().string().rfind(".x.ini", 0), std::string::npos);  // no temporary file left
  }
}

// A writer killed between making its temporary file and renaming it leaves the temporary; the
// flush form (all three null) removes those of the file named, and nothing else.
TEST(ProfileWrite, FlushRemovesOnlyTheTemporariesOfCutRewrites) {
  kit::TempWorld world;
  std::string path = world.WriteFile("x.ini", "[S]\r\nk=v\r\n");
  const struct {
    const char* name;
    bool removed;
  } entries[] = {
      {".x.ini.Ab12Cd", true},   {".x.ini.000000", true},  {".x.ini.Ab12C", false},
      {".x.ini.Ab12Cde", false}, {".x.ini.Ab-2Cd", false}, {"x.ini.Ab12Cd", false},
      {".y.ini.Ab12Cd", false},  {".x.ini.keep", false},   {"sub/.x.ini.Ab12Cd", false},
  };
  // Each name gets profile content, so the flush has to pick files by name alone.
  for (const auto& entry : entries) world.WriteFile(entry.name, "[S]\r\nk=cut\r\n");
  fs::create_directories(world.Path(".x.ini.Folder"));
  fs::create_symlink(world.Path("sub"), world.Path(".x.ini.Link00"));

  // Flush form: all three names are null, with the profile path given.
  EXPECT_TRUE(WritePrivateProfileStringW(nullptr, nullptr, nullptr, Wide(path).c_str()));

  // The table shows the rule. A name is removed only if it is a dot, the profile's own name, a dot
  // and exactly six letters or digits, directly in its folder. Five or seven characters, a dash,
  // no leading dot, another profile's name, a word like "keep", or a subfolder all stay.
  for (const auto& entry : entries) EXPECT_EQ(fs::exists(world.Path(entry.name)), !entry.removed) << entry.name;
  // A folder and a symlink whose names fit the pattern are not regular files, so they are left
  // alone.
  EXPECT_TRUE(fs::is_directory(world.Path(".x.ini.Folder")));
  EXPECT_TRUE(fs::is_symlink(world.Path(".x.ini.Link00")));
  // The profile itself is not touched.
  EXPECT_EQ(kit::ReadFile(path), "[S]\r\nk=v\r\n");
  EXPECT_TRUE(WritePrivateProfileStringW(nullptr, nullptr, nullptr, nullptr)) << "no file: nothing to do";
}

TEST(ProfileEncodings, EachFileKeepsItsOwn) {
  kit::TempWorld world;
  // UTF-16LE with its mark: "[General]\r\nname=中文😀\r\n"
  std::string utf16("\xFF\xFE", 2);
  // Each code unit below U+10000 becomes two bytes, low byte first.
  for (char32_t c : std::u32string(U"[General]\r\nname=\u4E2D\u6587"))
    utf16 += std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  utf16 += std::string("\x3D\xD8\x00\xDE\r\0\n\0", 8);  // U+1F600 as a surrogate pair, then CR LF
  std::wstring wideFile = Wide(world.WriteFile("wide.ini", utf16));
  // The surrogate pair reads back as a single character above the first plane.
  EXPECT_EQ(Get(wideFile, L"General", L"name"), L"\u4E2D\u6587\U0001F600");
  ASSERT_TRUE(Put(wideFile, L"General", L"lang", L"\u4E2D"));
  // The new line is appended in UTF-16LE after the existing bytes, with no second mark.
  EXPECT_EQ(kit::ReadFile(world.Path("wide.ini")), utf16 + std::string("l\0a\0n\0g\0=\0\x2D\x4E\r\0\n\0", 16));

  // A file that starts with the UTF-8 mark is read as UTF-8 and keeps the mark when rewritten.
  std::wstring markedFile = Wide(world.WriteFile("marked.ini", "\xEF\xBB\xBF[S]\r\nk=\xE4\xB8\xAD\r\n"));
  EXPECT_EQ(Get(markedFile, L"S", L"k"), L"\u4E2D");
  ASSERT_TRUE(Put(markedFile, L"S", L"k", L"\u6587"));
  EXPECT_EQ(kit::ReadFile(world.Path("marked.ini")), "\xEF\xBB\xBF[S]\r\nk=\xE6\x96\x87\r\n");

  // A new file is written as UTF-8 without a mark.
  std::wstring newFile = Wide(world.Path("new.ini"));
  ASSERT_TRUE(Put(newFile, L"S", L"k", L"\u6587"));
  EXPECT_EQ(kit::ReadFile(world.Path("new.ini")), "[S]\r\nk=\xE6\x96\x87\r\n");
}

TEST(ProfileRead, BrokenFilesNeverCrash) {
  kit::TempWorld world;
  const std::string broken[] = {
      std::string("\xFF\xFE[", 3),            // UTF-16 with an odd last byte
      std::string("\xFF\xFE\x00\xD8=\0", 6),  // a lone surrogate
      std::string("[\0S]\nk\0=v\n", 11),      // zero bytes
      "\xC0\xAF=\xFF\n[\n]\n==\n[[]]\nk",    std::string(100000, '['),
  };
  for (const std::string& content : broken) {
    std::wstring file = Wide(world.WriteFile("broken.ini", content));
    // The reads' results are not checked; they only have to return.
    Get(file, nullptr, nullptr);
    Get(file, L"S", nullptr);
    Get(file, L"S", L"k");
    // After any of these contents a write still succeeds and reads back, so a broken file can be
    // repaired through the API.
    EXPECT_TRUE(Put(file, L"S", L"k", L"fixed"));
    EXPECT_EQ(Get(file, L"S", L"k"), L"fixed");
  }
}

// A UTF-16 file cut after an odd byte reads that byte as U+FFFD; a write that appends lines after
// it must not turn it into another character.
TEST(ProfileEncodings, WritingAfterAnOddLastByteChangesNoOtherValue) {
  kit::TempWorld world;
  // Fifteen bytes: the mark, six whole code units, then the value's character as a single byte
  // with no partner.
  std::wstring file = Wide(world.WriteFile("odd.ini", std::string("\xFF\xFE[\0S\0]\0\n\0k\0=\0v", 15)));
  ASSERT_EQ(Get(file, L"S", L"k"), L"\uFFFD");
  ASSERT_TRUE(Put(file, L"S", L"other", L"1"));
  EXPECT_EQ(Get(file, L"S", L"k"), L"\uFFFD");
  EXPECT_EQ(Get(file, L"S", L"other"), L"1");
}

KIT_CHILD_MODE(write_profile_keys) {
  std::wstring file = Wide(args.at(0));
  std::wstring prefix = Wide(args.at(1));
  for (int i = 0; i < 100; ++i) {
    std::wstring key = prefix + std::to_wstring(i);
    // Each key is written by its own call, so the two children's writes interleave over many
    // separate updates. The first refused write ends the child with 1.
    if (!WritePrivateProfileStringW(L"Shared", key.c_str(), std::to_wstring(i).c_str(), file.c_str())) return 1;
  }
  return 0;
}

TEST(ProfileWrite, TwoProcessesAtOnceLoseNothing) {
  kit::TempWorld world;
  std::string path = world.Path("shared.ini");
  auto first = kit::ChildProcess::StartMode("write_profile_keys", {path, "a"});
  // Both children are started before either is waited on, so their writes overlap.
  auto second = kit::ChildProcess::StartMode("write_profile_keys", {path, "b"});
  ASSERT_EQ(first.Wait(std::chrono::seconds(60)), 0);
  ASSERT_EQ(second.Wait(std::chrono::seconds(60)), 0);
  std::wstring file = Wide(path);
  for (int i = 0; i < 100; ++i) {
    for (const wchar_t* prefix : {L"a", L"b"}) {
      std::wstring key = prefix + std::to_wstring(i);
      // A key dropped by an overlapping rewrite reads as "lost".
      EXPECT_EQ(Get(file, L"Shared", key.c_str(), L"lost"), std::to_wstring(i)) << key;
    }
  }
}

}  // namespace
