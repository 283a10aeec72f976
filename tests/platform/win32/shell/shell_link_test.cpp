// Shell links through CoCreateInstance: creation rules, the link file written and read back,
// atomic saves and files that are not links.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "kit/temp_world.h"
#include "windows.h"

namespace {

namespace fs = std::filesystem;

std::wstring Utf8ToWide(const std::string& utf8) {
  // UTF-8 never yields more UTF-16 units than bytes, so the byte count plus one is enough. With -1
  // the returned count includes the terminator, which resize drops, and a failed conversion leaves
  // an empty string.
  std::wstring text(utf8.size() + 1, L'\0');
  int count = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, text.data(), static_cast<int>(text.size()));
  text.resize(count > 0 ? static_cast<size_t>(count) - 1 : 0);
  return text;
}

// COM for the test's thread and one shell link with its persist-file interface.
class LinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets its own apartment and one link object, and the persist-file pointer comes
    // from that same object. TearDown releases both before CoUninitialize.
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                               reinterpret_cast<void**>(&link_)),
              S_OK);
    ASSERT_EQ(link_->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file_)), S_OK);
  }
  void TearDown() override {
    // The null checks cover a SetUp that stopped at a failed assertion before a pointer was set.
    if (file_) file_->Release();
    if (link_) link_->Release();
    CoUninitialize();
  }

  std::wstring Path() {
    wchar_t text[MAX_PATH] = {};
    // The result is ignored, so a failed read returns the zeroed buffer as an empty string.
    link_->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH);
    return text;
  }

  kit::TempWorld world_;
  IShellLinkW* link_ = nullptr;
  IPersistFile* file_ = nullptr;
};

TEST(ShellLinkCreation, NeedsComAndAServedClass) {
  // The out pointer is preset to a non-null value so the check can show that a failed creation
  // clears it.
  void* object = &object;
  EXPECT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, &object),
            CO_E_NOTINITIALIZED);
  EXPECT_EQ(object, nullptr);

  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
  const CLSID unknownClass = {0x12345678, 0x1, 0x2, {1, 2, 3, 4, 5, 6, 7, 8}};
  IUnknown* outer = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&outer)),
            S_OK);
  // Each failure must also null the out pointer. The cases are an unserved class, a local-server
  // context, an outer object for aggregation, and an interface id that the object does not
  // implement.
  struct Case {
    REFCLSID clsid;
    IUnknown* outer;
    DWORD context;
    REFIID iid;
    HRESULT result;
  } cases[] = {
      {unknownClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, REGDB_E_CLASSNOTREG},
      {CLSID_ShellLink, nullptr, CLSCTX_LOCAL_SERVER, IID_IShellLinkW, REGDB_E_CLASSNOTREG},
      {CLSID_ShellLink, outer, CLSCTX_INPROC_SERVER, IID_IUnknown, CLASS_E_NOAGGREGATION},
      {CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, unknownClass, E_NOINTERFACE},
  };
  for (const Case& c : cases) {
    object = &object;
    EXPECT_EQ(CoCreateInstance(c.clsid, c.outer, c.context, c.iid, &object), c.result);
    EXPECT_EQ(object, nullptr);
  }
  // A null out pointer gives E_POINTER. The outer object's count falling to 0 on release shows the
  // refused aggregation kept no reference to it.
  EXPECT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, nullptr), E_POINTER);
  EXPECT_EQ(outer->Release(), 0u);
  CoUninitialize();
}

TEST_F(LinkTest, InterfacesShareOneCountedObject) {
  IShellLinkW* again = nullptr;
  ASSERT_EQ(file_->QueryInterface(IID_IShellLinkW, reinterpret_cast<void**>(&again)), S_OK);
  // Asking the persist-file side for IShellLinkW returns link_ itself, so both interfaces count on
  // one object.
  EXPECT_EQ(again, link_);
  EXPECT_EQ(link_->AddRef(), 4u);  // creator, persist file, again, this one
  EXPECT_EQ(link_->Release(), 3u);
  EXPECT_EQ(again->Release(), 2u);
  void* none = &none;
  EXPECT_EQ(link_->QueryInterface(CLSID_ShellLink, &none), E_NOINTERFACE);  // a class id is no interface
  EXPECT_EQ(none, nullptr);
}

TEST_F(LinkTest, EveryFieldSurvivesTheFile) {
  std::wstring target = Utf8ToWide(world_.Path("Spiele/dvLauncher.exe"));
  // The arguments mix quotes, backslashes, a newline, a tab and characters beyond the basic plane,
  // all of which must come back from the file unchanged.
  std::wstring arguments = L"--game \"x\\y\" -n 3\n\tzweite Zeile \u00e9\u4e2d\U0001F600";
  ASSERT_EQ(link_->SetPath(target.c_str()), S_OK);
  ASSERT_EQ(link_->SetArguments(arguments.c_str()), S_OK);
  ASSERT_EQ(link_->SetWorkingDirectory(L"C:\\Games\\x"), S_OK);
  ASSERT_EQ(link_->SetIconLocation(L"/opt/icon.ico", -3), S_OK);
  ASSERT_EQ(link_->SetHotkey(0x0641), S_OK);
  ASSERT_EQ(link_->SetDescription(L"The game = fun"), S_OK);
  ASSERT_EQ(link_->SetShowCmd(SW_SHOWMINNOACTIVE), S_OK);
  std::wstring linkFile = Utf8ToWide(world_.Path("Desktop/Game.lnk"));
  ASSERT_EQ(file_->Save(linkFile.c_str(), TRUE), S_OK);

  IShellLinkW* read = nullptr;
  IPersistFile* readFile = nullptr;
  // A second object reads the file, so every value checked below came through the file and not
  // from memory.
  ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IPersistFile,
                             reinterpret_cast<void**>(&readFile)),
            S_OK);
  ASSERT_EQ(readFile->QueryInterface(IID_IShellLinkW, reinterpret_cast<void**>(&read)), S_OK);
  ASSERT_EQ(readFile->Load(linkFile.c_str(), STGM_READ), S_OK);
  // The buffer is INFOTIPSIZE units so the arguments and description fit, while reads of the path,
  // folder and icon pass MAX_PATH.
  wchar_t text[INFOTIPSIZE] = {};
  ASSERT_EQ(read->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH), S_OK);
  EXPECT_EQ(text, target);
  ASSERT_EQ(read->GetArguments(text, INFOTIPSIZE), S_OK);
  EXPECT_EQ(text, arguments);
  ASSERT_EQ(read->GetWorkingDirectory(text, MAX_PATH), S_OK);
  EXPECT_STREQ(text, L"C:\\Games\\x");
  int index = 0;
  ASSERT_EQ(read->GetIconLocation(text, MAX_PATH, &index), S_OK);
  EXPECT_STREQ(text, L"/opt/icon.ico");
  EXPECT_EQ(index, -3);
  WORD hotkey = 0;
  ASSERT_EQ(read->GetHotkey(&hotkey), S_OK);
  EXPECT_EQ(hotkey, 0x0641);
  ASSERT_EQ(read->GetDescription(text, INFOTIPSIZE), S_OK);
  EXPECT_STREQ(text, L"The game = fun");
  int show = 0;
  ASSERT_EQ(read->GetShowCmd(&show), S_OK);
  EXPECT_EQ(show, SW_SHOWMINNOACTIVE);

  // Saved again under the name it was loaded from.
  ASSERT_EQ(read->SetIconLocation(L"/opt/other.ico", 0), S_OK);
  // The link file is plain text with one Key=value line per field, so the new icon value can be
  // found by its line.
  ASSERT_EQ(readFile->Save(nullptr, TRUE), S_OK);
  EXPECT_NE(kit::ReadFile(world_.Path("Desktop/Game.lnk")).find("IconLocation=/opt/other.ico\n"), std::string::npos);
  read->Release();
  readFile->Release();
}

TEST_F(LinkTest, TextsAreBoundedAndCopiedOutTruncated) {
  // MAX_PATH - 1 units plus the terminator is the longest path accepted. One more unit is refused,
  // and the earlier path stays.
  std::wstring longest(MAX_PATH - 1, L'p');
  EXPECT_EQ(link_->SetPath(longest.c_str()), S_OK);
  EXPECT_EQ(link_->SetPath((longest + L"p").c_str()), E_INVALIDARG);
  EXPECT_EQ(Path(), longest);
  // Arguments of INFOTIPSIZE units leave no room for a terminator and are refused. A null working
  // directory is refused rather than taken as empty.
  EXPECT_EQ(link_->SetArguments(std::wstring(INFOTIPSIZE, L'a').c_str()), E_INVALIDARG);
  EXPECT_EQ(link_->SetWorkingDirectory(nullptr), E_INVALIDARG);

  ASSERT_EQ(link_->SetArguments(L"abcdef"), S_OK);
  // A four-unit buffer receives the first three characters and a terminator, still with S_OK. A
  // zero size or a null buffer gives E_INVALIDARG.
  wchar_t small[4] = {L'x', L'x', L'x', L'x'};
  EXPECT_EQ(link_->GetArguments(small, 4), S_OK);
  EXPECT_STREQ(small, L"abc");
  EXPECT_EQ(link_->GetArguments(small, 0), E_INVALIDARG);
  EXPECT_EQ(link_->GetArguments(nullptr, 4), E_INVALIDARG);
  WIN32_FIND_DATAW found{};
  EXPECT_EQ(link_->GetPath(small, 4, &found, 0), E_INVALIDARG);

  IShellLinkW* fresh = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                             reinterpret_cast<void**>(&fresh)),
            S_OK);
  // A new object reports S_FALSE with an empty path and starts with SW_SHOWNORMAL as its show
  // command.
  EXPECT_EQ(fresh->GetPath(small, 4, nullptr, 0), S_FALSE);  // no path yet
  EXPECT_STREQ(small, L"");
  int show = 0;
  fresh->GetShowCmd(&show);
  EXPECT_EQ(show, SW_SHOWNORMAL);
  fresh->Release();
}

TEST_F(LinkTest, SavesReplaceWholeFilesOrNothing) {
  std::string folder = world_.Path("links");
  fs::create_directories(folder);
  std::wstring linkFile = Utf8ToWide(folder + "/a.lnk");
  EXPECT_EQ(file_->Save(nullptr, TRUE), E_INVALIDARG);  // no current file yet
  ASSERT_EQ(link_->SetPath(L"/bin/first"), S_OK);
  // Saving with FALSE writes the file without remembering its name, so the following Save(nullptr)
  // still has no file to write.
  ASSERT_EQ(file_->Save(linkFile.c_str(), FALSE), S_OK);
  EXPECT_EQ(file_->Save(nullptr, TRUE), E_INVALIDARG);  // not remembered
  ASSERT_EQ(link_->SetPath(L"/bin/second"), S_OK);
  // Saving over the existing file replaces it whole with the second path.
  ASSERT_EQ(file_->Save(linkFile.c_str(), TRUE), S_OK);
  EXPECT_NE(kit::ReadFile(folder + "/a.lnk").find("Path=/bin/second\n"), std::string::npos);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);  // no temporary left

  // A missing folder is not created. The save fails with the Win32 path error wrapped as an
  // HRESULT.
  EXPECT_EQ(file_->Save(Utf8ToWide(world_.root() + "/missing/b.lnk").c_str(), TRUE),
            HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND));
  EXPECT_FALSE(fs::exists(world_.root() + "/missing"));

  // A read-only target makes the save fail with access denied. The unchanged contents and the
  // single directory entry show that no partial or temporary file was left.
  ASSERT_TRUE(SetFileAttributesW(linkFile.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(file_->Save(linkFile.c_str(), TRUE), HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED));
  EXPECT_NE(kit::ReadFile(folder + "/a.lnk").find("Path=/bin/second\n"), std::string::npos);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(LinkTest, FilesThatAreNoLinksDoNotLoad) {
  // The cases mark out the accepted form. It starts with a first line [DvShellLink 1], followed by
  // known keys, each once, as Key=value lines ended by a line feed. Values must be valid UTF-8
  // with no raw control characters, with \xHH escapes only for characters that are neither zero
  // nor printable, and numbers must be plain decimals in their field's range.
  const std::string head = "[DvShellLink 1]\n";
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"foreign", std::string("L\0\0\0\x01\x14\x02\0", 8)},
      {"first line only, no line feed", "[DvShellLink 1]"},
      {"other version", "[DvShellLink 2]\nPath=/x\n"},
      {"no line feed at the end", head + "Path=/x"},
      {"line without =", head + "Path\n"},
      {"unknown key", head + "Target=/x\n"},
      {"repeated key", head + "Path=/x\nPath=/y\n"},
      {"unknown escape", head + "Path=/x\\q\n"},
      {"cut escape", head + "Path=/x\\x4\n"},
      {"escaped zero", head + "Path=/x\\x00\n"},
      {"escaped printable", head + "Path=/x\\x41\n"},
      {"raw control character", head + "Description=a\tb\n"},
      {"carriage return", head + "Path=/x\r\n"},
      {"bad UTF-8", head + "Path=/\xC3\x28\n"},
      {"path too long", head + "Path=" + std::string(MAX_PATH, 'p') + "\n"},
      {"number with text", head + "IconIndex=3x\n"},
      {"number too large", head + "IconIndex=2147483648\n"},
      {"hotkey out of range", head + "Hotkey=65536\n"},
      {"empty number", head + "ShowCmd=\n"},
      {"too large a file", head + "Description=" + std::string(70000, 'd') + "\n"},
  };
  ASSERT_EQ(link_->SetPath(L"/kept"), S_OK);
  for (const Case& c : cases) {
    std::string path = world_.WriteFile("bad.lnk", c.text);
    // Each bad file must fail with ERROR_BAD_FORMAT and leave /kept in place, so a load that fails
    // anywhere changes no field.
    EXPECT_EQ(file_->Load(Utf8ToWide(path).c_str(), STGM_READ), HRESULT_FROM_WIN32(ERROR_BAD_FORMAT)) << c.what;
    EXPECT_EQ(Path(), L"/kept") << c.what;
  }
  EXPECT_EQ(file_->Save(nullptr, TRUE), E_INVALIDARG);  // a failed load is not the current file

  // A missing file gives ERROR_FILE_NOT_FOUND, loading a folder gives access denied, and a null
  // name gives E_INVALIDARG.
  EXPECT_EQ(file_->Load(Utf8ToWide(world_.Path("none.lnk")).c_str(), STGM_READ),
            HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(file_->Load(Utf8ToWide(world_.root()).c_str(), STGM_READ), HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED));
  EXPECT_EQ(file_->Load(nullptr, STGM_READ), E_INVALIDARG);

  std::string minimal = world_.WriteFile("minimal.lnk", head + "Path=C:\\\\a \\x0Ab\n");
  ASSERT_EQ(file_->Load(Utf8ToWide(minimal).c_str(), STGM_READWRITE), S_OK);
  EXPECT_EQ(Path(), L"C:\\a \nb");
  wchar_t arguments[8] = {L'x'};
  EXPECT_EQ(link_->GetArguments(arguments, 8), S_OK);  // missing keys are empty
  EXPECT_STREQ(arguments, L"");
}

}  // namespace
