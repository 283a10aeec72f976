/*
 * Drives the process, URL, registry and recycle-bin helpers end to end by having them start this
 * same test binary in its record_args mode, or a small shell script, and then reading back what
 * those children write. Both writers use a .partial name and rename it, so kit::WaitForFile only
 * ever sees finished output. ReadDefault and WriteDefault seed associations in the registry and
 * check what RegisterUrlProtocol wrote. Each test gets the fixture's TempWorld for its files.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/child_process.h"
#include "kit/placed_program.h"
#include "kit/temp_world.h"
#include "kit/wait.h"
#include "support/shell/process_launch.h"
#include "support/shell/recycle_bin.h"
#include "support/shell/url_opening.h"
#include "support/shell/url_protocol.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

namespace fs = std::filesystem;

// Writes its arguments, one a line, to args[0] (through a temporary name, so a reader never sees
// half a file) and exits with args[1].
KIT_CHILD_MODE(record_args) {
  // args[0] is the output path and args[1] the exit code; only entries from index 2 on are
  // recorded.
  const std::string partial = args.at(0) + ".partial";
  {
    // The inner scope closes and flushes the stream before the rename, so the renamed file is
    // complete.
    std::ofstream out(partial);
    for (std::size_t i = 2; i < args.size(); ++i) out << args[i] << "\n";
  }
  fs::rename(partial, args.at(0));
  // For example, Params(out, 7) makes this child exit with 7; std::stoi throws if args[1] is not a
  // number.
  return std::stoi(args.at(1));
}

// The running test program's own path, read through /proc, so the helpers under test launch this
// same binary in a child mode.
std::wstring Self() { return fs::read_symlink("/proc/self/exe").wstring(); }

// A stand-in browser: a script that writes the one argument it gets to a file.
std::string MakeRecordingHandler(const kit::TempWorld& world, const std::string& out) {
  // printf '%s' writes the argument exactly, adding no newline, so the file can be compared with
  // the URL as a whole string.
  const std::string script = world.WriteFile("handler.sh", "#!/bin/sh\nprintf '%s' \"$1\" > '" + out + ".partial'\n" +
                                                               "mv '" + out + ".partial' '" + out + "'\n");
  // The script is made executable so the URL helpers can run it directly.
  chmod(script.c_str(), 0755);
  return script;
}

std::wstring ReadDefault(HKEY root, const std::wstring& subKey, const std::wstring& name = L"") {
  wchar_t buffer[600] = {};
  // The byte count leaves out the last wchar_t, so the zeroed final element always ends the string
  // even when the stored value fills the rest.
  DWORD bytes = sizeof buffer - sizeof(wchar_t);
  HKEY key = nullptr;
  // Distinct marker texts tell a missing key from a missing value in assertion output; an empty
  // name reads the key's default value.
  if (RegOpenKeyExW(root, subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return L"<no key>";
  const LSTATUS status = RegQueryValueExW(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &bytes);
  RegCloseKey(key);
  return status == ERROR_SUCCESS ? std::wstring(buffer) : L"<no value>";
}

void WriteDefault(HKEY root, const std::wstring& subKey, const std::wstring& name, const std::wstring& text) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(root, subKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // The byte size includes the terminating null of the wide string.
  RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                 static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
}

class ShellIntegrationTest : public testing::Test {
 protected:
  // Builds the record_args command line: mode switch, output path, exit code, then any extra text,
  // which must start with a space to stay a separate argument.
  std::wstring Params(const std::string& out, int code, const std::wstring& more = L"") {
    return L"--kit-child=record_args " + Utf8ToWide(out) + L" " + std::to_wstring(code) + more;
  }

  kit::TempWorld world_;
};

TEST_F(ShellIntegrationTest, RunProcessAndWaitReportsTheExitCode) {
  const std::string out = world_.Path("args.txt");
  DWORD code = 99;
  // With both flags true the call waits and stores the exit code. The double-quoted pair reaches
  // the child as one argument.
  ASSERT_TRUE(RunProcessAndWait(Self().c_str(), Params(out, 7, L" \"two words\" plain").c_str(), nullptr, true, true,
                                nullptr, &code));
  EXPECT_EQ(code, 7u);
  EXPECT_EQ(kit::ReadFile(out), "two words\nplain\n");

  const std::string second = world_.Path("second.txt");
  code = 99;
  // With both flags false and the "open" verb the call returns without touching code, so the
  // output file is polled for instead.
  ASSERT_TRUE(RunProcessAndWait(Self().c_str(), Params(second, 3).c_str(), nullptr, false, false, L"open", &code));
  EXPECT_EQ(code, 99u) << "not waited for, not touched";
  EXPECT_TRUE(kit::WaitForFile(second));

  // A program that does not exist makes the call return false.
  EXPECT_FALSE(RunProcessAndWait(Utf8ToWide(world_.Path("missing")).c_str(), L"", nullptr, true, true, nullptr, &code));
}

TEST_F(ShellIntegrationTest, RunProcessHandsBackTheProcess) {
  const std::string out = world_.Path("args.txt");
  const std::wstring folder = Utf8ToWide(world_.root());
  // The returned handle belongs to the caller, who waits on it, reads the exit code and must close
  // it.
  HANDLE process = RunProcess(Self().c_str(), Params(out, 4).c_str(), folder.c_str(), false, nullptr);
  ASSERT_NE(process, nullptr);
  EXPECT_EQ(WaitForSingleObject(process, 20000), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(process, &code));
  EXPECT_EQ(code, 4u);
  CloseHandle(process);
  // A missing program yields a null handle.
  EXPECT_EQ(RunProcess(Utf8ToWide(world_.Path("missing")).c_str(), L"", nullptr, true, nullptr), nullptr);
}

TEST_F(ShellIntegrationTest, RunAsAdminWaitsAndReportsFailures) {
  const std::string out = world_.Path("args.txt");
  DWORD result = 0;
  // RunAsAdmin also hands back the child's exit code through its last argument.
  ASSERT_TRUE(RunAsAdmin(Self().c_str(), Params(out, 5).c_str(), nullptr, true, true, &result));
  EXPECT_EQ(result, 5u);

  testing::internal::CaptureStdout();
  // The verbose variant fails for a missing file, leaves the system error code in result and
  // prints a message to stdout, which is captured to compare its exact bytes.
  EXPECT_FALSE(RunAsAdminVerbose(Utf8ToWide(world_.Path("missing")).c_str(), L"", nullptr, true, true, &result));
  EXPECT_EQ(result, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // "所要执行的文件没有找到\n" in code page 936.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\xCB\xF9\xD2\xAA\xD6\xB4\xD0\xD0\xB5\xC4\xCE\xC4\xBC\xFE\xC3\xBB\xD3\xD0\xD5\xD2\xB5\xBD\n");
}

TEST_F(ShellIntegrationTest, LaunchDetachedPassesArgumentsWithoutAShell) {
  const std::string program = world_.Path("Program Files/Game Launcher/launcher");
  kit::PlaceProgram(program);
  const std::string out = world_.Path("args.txt");
  const std::string marker = world_.Path("injected");
  // The arguments carry shell syntax; if a shell parsed them, one of the touch commands would
  // create marker.
  const std::wstring args =
      Params(out, 0, L" \"a b\" ;touch " + Utf8ToWide(marker) + L" $(touch " + Utf8ToWide(marker) + L") '&&' |x");
  ASSERT_TRUE(LaunchDetached(Utf8ToWide(program), args));
  ASSERT_TRUE(kit::WaitForFile(out));
  // Each space-separated token arrives as its own argument, with double quotes grouping "a b", and
  // single quotes, $( and | arriving as plain text.
  EXPECT_EQ(kit::ReadFile(out), "a b\n;touch\n" + marker + "\n$(touch\n" + marker + ")\n'&&'\n|x\n");
  EXPECT_FALSE(fs::exists(marker));

  // A missing program makes LaunchDetached return false.
  EXPECT_FALSE(LaunchDetached(Utf8ToWide(world_.Path("missing")), L""));
}

TEST_F(ShellIntegrationTest, OpenUrlGivesTheDecodedUrlToTheHandler) {
  const std::string out = world_.Path("opened.txt");
  // DV_WIN32_URL_HANDLER points the URL helpers at the recording script, which writes the one
  // argument it gets to out.
  world_.SetEnv("DV_WIN32_URL_HANDLER", MakeRecordingHandler(world_, out));
  const std::string marker = world_.Path("program-ran");
  const std::string program = world_.WriteFile("program.sh", "#!/bin/sh\ntouch '" + marker + "'\n");
  chmod(program.c_str(), 0755);
  // The empty text and the program path must not run the handler's target; only the
  // percent-encoded address is decoded and handed on.
  OpenUrl("");
  OpenUrl(program);  // a program path is not a URL: nothing runs
  OpenUrl("https%3A%2F%2Fpay.example.com%2Forder%3Fid%3D7%26sign%3Da%2Bb");
  ASSERT_TRUE(kit::WaitForFile(out));
  EXPECT_EQ(kit::ReadFile(out), "https://pay.example.com/order?id=7&sign=a+b");
  // The marker's absence shows the script passed as a URL was never run.
  EXPECT_FALSE(fs::exists(marker));
}

TEST_F(ShellIntegrationTest, OpenWebAddressHandsOnlyWebAddressesOnAsGiven) {
  const std::string out = world_.Path("opened.txt");
  world_.SetEnv("DV_WIN32_URL_HANDLER", MakeRecordingHandler(world_, out));
  const std::string program = world_.WriteFile("program.sh", "#!/bin/sh\n");
  chmod(program.c_str(), 0755);
  struct Case {
    const char* name;
    std::string url;
    bool opens;
  } cases[] = {
      {"a nested address and a signature",
       "https://pay.game.test/order?return=https%3A%2F%2Fgame.test%2Fback%3Fa%3D1%26b%3D2&sig=ab%2Bcd%3D%3D", true},
      {"http in capitals", "HTTP://game.test/a+b", true},
      {"an escaped address", "https%3A%2F%2Fgame.test%2F", false},
      {"another scheme", "file:///bin/sh", false},
      {"a program", program, false},
      {"a scheme alone", "https://", false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    // Refused texts never reach the shell, so only what opens is waited for.
    ASSERT_EQ(OpenWebAddress(c.url), c.opens) << c.name;
    if (!c.opens) continue;
    ASSERT_TRUE(kit::WaitForFile(out)) << c.name;
    EXPECT_EQ(kit::ReadFile(out), c.url) << c.name;
    // Removing the file makes the next opened case wait for its own output.
    fs::remove(out);
  }
}

TEST_F(ShellIntegrationTest, OpenDefaultBrowserStartsTheFtpProgram) {
  const std::string out = world_.Path("started.txt");
  const std::string browser = MakeRecordingHandler(world_, out);
  // With no user choice for ftp the call returns 32 or less, the ShellExecute error range.
  EXPECT_LE(OpenDefaultBrowser(), 32) << "no association: iexplore.exe, which is not here";

  const std::wstring choice = L"Software\\Microsoft\\Windows\\Shell\\Associations\\UrlAssociations\\Ftp\\UserChoice";
  // UserChoice's Progid names a class whose open command is then written under the classes root.
  WriteDefault(HKEY_CURRENT_USER, choice, L"Progid", L"TestBrowserFtp");
  WriteDefault(HKEY_CLASSES_ROOT, L"TestBrowserFtp\\shell\\open\\command", L"",
               L"\"" + Utf8ToWide(browser) + L"\" --single-argument \"%1\"");
  EXPECT_GT(OpenDefaultBrowser(), 32);
  ASSERT_TRUE(kit::WaitForFile(out));
  // The empty file shows the program was started with no URL in place of %1.
  EXPECT_EQ(kit::ReadFile(out), "") << "started without a URL";
}

TEST_F(ShellIntegrationTest, RegisterUrlProtocolWritesTheClassesKeys) {
  const std::wstring exe = L"/opt/Platform/Launcher/launcher";
  // An empty protocol name is passed first; the checks that follow cover only dvgame.
  RegisterUrlProtocol(L"", L"x", exe);
  RegisterUrlProtocol(L"dvgame", L"Dravon %s game", exe);
  EXPECT_EQ(ReadDefault(HKEY_CLASSES_ROOT, L"dvgame"), L"Dravon %s game");
  EXPECT_EQ(ReadDefault(HKEY_CLASSES_ROOT, L"dvgame", L"URL Protocol"), L"");
  EXPECT_EQ(ReadDefault(HKEY_CLASSES_ROOT, L"dvgame\\DefaultIcon"), exe + L",-0");
  // The expected command quotes the program and %1, with two spaces between them.
  EXPECT_EQ(ReadDefault(HKEY_CLASSES_ROOT, L"dvgame\\shell\\open\\command"), L"\"" + exe + L"\"  \"%1\"");
  // MuiCache maps the program path plus ".FriendlyAppName" to the description.
  EXPECT_EQ(ReadDefault(HKEY_CLASSES_ROOT, L"Local Settings\\Software\\Microsoft\\Windows\\Shell\\MuiCache",
                        exe + L".FriendlyAppName"),
            L"Dravon %s game");
  // The user's own classes are where new keys go.
  EXPECT_EQ(ReadDefault(HKEY_CURRENT_USER, L"Software\\Classes\\dvgame"), L"Dravon %s game");

  // An icon that is there stays; a command naming this program stays; another program's is replaced.
  WriteDefault(HKEY_CLASSES_ROOT, L"dvgame\\DefaultIcon", L"", L"custom.ico");
  WriteDefault(HKEY_CLASSES_ROOT, L"dvgame\\shell\\open\\command", L"", L"\"" + exe + L"\" --extra \"%1\"");
  // An empty description makes the default value "web protocol", while the existing icon and a
  // command naming this program survive.
  RegisterUrlProtocol(L"dvgame", L"", exe);
  EXPECT_EQ(ReadDefault(HKEY_CLASSES_ROOT, L"dvgame"), L"web protocol");
  EXPECT_EQ(ReadDefault(HKEY_CLASSES_ROOT, L"dvgame\\DefaultIcon"), L"custom.ico");
  EXPECT_EQ(ReadDefault(HKEY_CLASSES_ROOT, L"dvgame\\shell\\open\\command"), L"\"" + exe + L"\" --extra \"%1\"");
  // A command for another program is replaced with this program's standard one.
  WriteDefault(HKEY_CLASSES_ROOT, L"dvgame\\shell\\open\\command", L"", L"\"/usr/bin/other\" \"%1\"");
  RegisterUrlProtocol(L"dvgame", L"Dravon", exe);
  EXPECT_EQ(ReadDefault(HKEY_CLASSES_ROOT, L"dvgame\\shell\\open\\command"), L"\"" + exe + L"\"  \"%1\"");
}

TEST_F(ShellIntegrationTest, DeleteToRecycleBinAsksFirst) {
  int asked = 0;
  int answer = IDYES;
  // SetMessageBoxHandler returns the earlier handler, which is restored at the end. Every prompt
  // increments asked and answers with answer.
  auto previous = win32_standin::SetMessageBoxHandler([&](const win32_standin::MessageBoxRequest&) {
    ++asked;
    return answer;
  });
  const std::string a = world_.WriteFile("trash/a.txt", "a");
  world_.WriteFile("trash/folder/x", "x");
  // The list holds paths separated by \0; the explicit trailing \0 plus the terminator from
  // c_str() give the double null that ends it.
  std::wstring list = Utf8ToWide(a) + L'\0' + Utf8ToWide(world_.Path("trash/folder")) + L'\0';

  answer = IDNO;
  EXPECT_FALSE(DeleteToRecycleBin(list.c_str()));
  EXPECT_TRUE(fs::exists(a));
  answer = IDYES;
  EXPECT_TRUE(DeleteToRecycleBin(list.c_str()));
  EXPECT_FALSE(fs::exists(a));
  EXPECT_FALSE(fs::exists(world_.Path("trash/folder")));
  // Each call prompts once, the refused one included, hence two prompts.
  EXPECT_EQ(asked, 2);
  win32_standin::SetMessageBoxHandler(previous);
}

}  // namespace
}  // namespace GAMELAUNCHER
