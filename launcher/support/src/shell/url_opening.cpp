#include "support/shell/url_opening.h"

#include <cwctype>

#include "support/system/registry_values.h"
#include "support/text/compare_no_case.h"
#include "support/text/text_conversion.h"
#include "support/text/url_escape.h"

namespace GAMELAUNCHER {
namespace {

constexpr DWORD kProgramChars = 261;
constexpr wchar_t kFtpChoice[] = L"Software\\Microsoft\\Windows\\Shell\\Associations\\UrlAssociations\\Ftp\\UserChoice";

// A scheme of two or more letters, digits, "+", "-" or "." starting with a letter, then ":".
bool IsUrl(const std::wstring& text) {
  const std::size_t colon = text.find(L':');
  if (colon == std::wstring::npos || colon < 2 || !std::iswalpha(text[0])) return false;
  for (std::size_t i = 1; i < colon; ++i) {
    const wchar_t c = text[i];
    if (!std::iswalnum(c) && c != L'+' && c != L'-' && c != L'.') return false;
  }
  return true;
}

// Above this the shell's instance value means success.
constexpr INT_PTR kShellErrorCeiling = 32;

// The scheme, and something after it.
bool HasWebScheme(const std::string& url, const std::string& scheme) {
  return url.size() > scheme.size() && StartsWithNoCase(url, scheme);
}

// The program of the user's FTP association, or "about:blank" when there is none.
std::wstring FtpProgram() {
  wchar_t buffer[kProgramChars] = {};
  const DWORD bytes = sizeof buffer - sizeof(wchar_t);
  if (!RegReadValue(HKEY_CURRENT_USER, kFtpChoice, L"Progid", REG_SZ, reinterpret_cast<BYTE*>(buffer), bytes,
                    KEY_WOW64_32KEY)) {
    return L"about:blank";
  }
  const std::wstring command = std::wstring(buffer) + L"\\shell\\open\\command";
  wchar_t text[kProgramChars] = {};
  if (!RegReadValue(HKEY_CLASSES_ROOT, command.c_str(), L"", REG_SZ, reinterpret_cast<BYTE*>(text), bytes,
                    KEY_WOW64_32KEY)) {
    return L"about:blank";
  }
  std::wstring program = text;
  const std::size_t open = program.find(L'"');
  const std::size_t close = open == std::wstring::npos ? open : program.find(L'"', open + 1);
  if (close != std::wstring::npos) program = program.substr(open + 1, close - open - 1);
  return program;
}

}  // namespace

void OpenUrl(std::string url) {
  if (url.empty()) return;
  const std::wstring decoded = Utf8ToWide(UrlDecode(url));
  if (!IsUrl(decoded)) return;
  ShellExecuteW(nullptr, L"open", decoded.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

bool IsWebAddress(const std::string& url) {
  // Any other scheme, or a path, could start a local program or open a local file.
  return HasWebScheme(url, "http://") || HasWebScheme(url, "https://");
}

bool OpenWebAddress(const std::string& url) {
  if (!IsWebAddress(url)) return false;
  const HINSTANCE result = ShellExecuteW(nullptr, L"open", Utf8ToWide(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > kShellErrorCeiling;
}

INT_PTR OpenDefaultBrowser() {
  std::wstring program = FtpProgram();
  if (!PathFileExistsW(program.c_str()) || PathIsDirectoryW(program.c_str())) program = L"iexplore.exe";
  return reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", program.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
}

}  // namespace GAMELAUNCHER
