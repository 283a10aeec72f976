// ShellExecuteW "open" of a URL whose scheme this user registered starts the registered command
// with the URL as one argument; other URLs still go to the URL handler.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "internal/process/executable_path.h"
#include "kit/child_process.h"
#include "kit/temp_world.h"
#include "wide_text.h"
#include "windows.h"

namespace {

// Writes its arguments after the first, each ended by a NUL, to the file named first.
KIT_CHILD_MODE(url_protocol_report) {
  // Writing to a .part file and then renaming it makes the report appear whole or not at all. Exit
  // code 3 marks a failed rename.
  std::ofstream out(args.at(0) + ".part", std::ios::binary);
  for (size_t i = 1; i < args.size(); ++i) out << args[i] << '\0';
  out.close();
  return std::rename((args.at(0) + ".part").c_str(), args.at(0).c_str()) == 0 ? 0 : 3;
}

std::vector<std::string> NulSeparated(const std::string& bytes) {
  // Only parts ended by a NUL are kept, so a\0b\0 gives {a, b}, text after the last NUL is
  // dropped, and empty input gives no parts.
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t end = bytes.find('\0'); end != std::string::npos; end = bytes.find('\0', start)) {
    parts.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

void SetProtocolString(HKEY key, const wchar_t* name, const std::wstring& value) {
  // The size is in bytes and includes the terminating zero, as REG_SZ data is stored.
  ASSERT_EQ(RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);
}

// Registers scheme for this user with the command; withProtocolValue false leaves out "URL Protocol".
void RegisterScheme(const std::wstring& scheme, const std::wstring& command, bool withProtocolValue = true) {
  HKEY key = nullptr;
  // The key's default text and the empty URL Protocol value go on the scheme key; the command is
  // stored as the default value of shell\open\command.
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (L"Software\\Classes\\" + scheme).c_str(), 0, nullptr,
                            REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  SetProtocolString(key, L"", L"URL:Test Protocol");
  if (withProtocolValue) SetProtocolString(key, L"URL Protocol", L"");
  HKEY commandKey = nullptr;
  ASSERT_EQ(RegCreateKeyExW(key, L"shell\\open\\command", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                            &commandKey, nullptr),
            ERROR_SUCCESS);
  SetProtocolString(commandKey, L"", command);
  RegCloseKey(commandKey);
  RegCloseKey(key);
}

// Opens url through the shell and waits for whichever program it started.
void OpenAndWait(const std::string& url) {
  std::wstring file = Wide(url);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  // SEE_MASK_NOCLOSEPROCESS returns the started process handle. The wait allows it 20 seconds, and
  // the handle is closed here.
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpVerb = L"open";
  info.lpFile = file.c_str();
  ASSERT_TRUE(ShellExecuteExW(&info)) << GetLastError();
  ASSERT_EQ(WaitForSingleObject(info.hProcess, 20000), WAIT_OBJECT_0);
  CloseHandle(info.hProcess);
}

struct ProtocolCase {
  const char* name;
  const char* url;
  bool withProtocolValue;
  const char* commandTail;  // after the program and the report file
  // The arguments the registered program got, with URL for the URL; empty: the handler got it.
  std::vector<std::string> expected;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const ProtocolCase& c, std::ostream* out) { *out << c.name; }

// Stands for the full URL in expected and is replaced by the actual URL before comparing.
const char* const kUrl = "URL";

class UrlProtocolTest : public ::testing::TestWithParam<ProtocolCase> {};

TEST_P(UrlProtocolTest, OpensTheUrlWithWhatIsRegisteredForItsScheme) {
  const ProtocolCase& c = GetParam();
  kit::TempWorld world;
  std::string report = world.Path("report.bin");
  std::string handled = world.Path("handled.bin");
  // The handler script writes each argument ended by a NUL, through a .part file and mv, which is
  // the same format as the report child, so NulSeparated reads both.
  std::string handler =
      world.WriteFile("tools/handler.sh", "#!/bin/sh\nprintf '%s\\0' \"$@\" > \"" + handled + ".part\"\n/bin/mv \"" +
                                              handled + ".part\" \"" + handled + "\"\n");
  chmod(handler.c_str(), 0755);
  world.SetEnv("DV_WIN32_URL_HANDLER", handler);
  // The command quotes the test executable and the report path, then appends the case's tail,
  // where %1 marks the place for the URL.
  RegisterScheme(L"com.example.launcher",
                 L"\"" + Wide(win32_impl::ExecutablePath()) + L"\" --kit-child=url_protocol_report \"" + Wide(report) +
                     L"\" " + Wide(c.commandTail),
                 c.withProtocolValue);

  OpenAndWait(c.url);

  // An empty expectation means the handler got exactly the URL and the registered program never
  // ran; otherwise the reverse must hold.
  if (c.expected.empty()) {
    EXPECT_EQ(NulSeparated(kit::ReadFile(handled)), std::vector<std::string>{c.url});
    EXPECT_FALSE(std::ifstream(report).good());
    return;
  }
  std::vector<std::string> expected;
  for (const std::string& argument : c.expected) expected.push_back(argument == kUrl ? std::string(c.url) : argument);
  EXPECT_EQ(NulSeparated(kit::ReadFile(report)), expected);
  EXPECT_FALSE(std::ifstream(handled).good());
}

// The cases check that the URL reaches the program as a single argument even when the placeholder
// is unquoted or the URL has quotes, spaces and shell text. A %1 inside an argument is replaced in
// place, and the scheme matches in any letter case. A key without URL Protocol, or another scheme,
// goes to the handler.
INSTANTIATE_TEST_SUITE_P(
    Shell, UrlProtocolTest,
    ::testing::Values(
        ProtocolCase{"QuotedPlaceholder", "com.example.launcher://login?type=login&code=a1", true, "\"%1\"", {kUrl}},
        ProtocolCase{"UrlWithQuotesSpacesAndShellText",
                     "com.example.launcher://login?x=\"a b\" \"c\\\"&y=$(touch /tmp/no)`id`;%1 end",
                     true,
                     "\"%1\"",
                     {kUrl}},
        ProtocolCase{"UnquotedPlaceholderStillOneArgument", "com.example.launcher://p?a=1 b=2", true, "%1", {kUrl}},
        ProtocolCase{"PlaceholderInsideAnArgument",
                     "com.example.launcher://p?a=1",
                     true,
                     "--url=%1 last",
                     {"--url=com.example.launcher://p?a=1", "last"}},
        ProtocolCase{"LetterCaseOfSchemeIgnored", "COM.Example.Launcher://p", true, "\"%1\"", {kUrl}},
        ProtocolCase{"NoUrlProtocolValueGoesToTheHandler", "com.example.launcher://p", false, "\"%1\"", {}},
        ProtocolCase{"OtherSchemeGoesToTheHandler", "https://example.com/a b", true, "\"%1\"", {}}),
    [](const ::testing::TestParamInfo<ProtocolCase>& param) { return std::string(param.param.name); });

}  // namespace
