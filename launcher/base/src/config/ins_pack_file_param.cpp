/*
 * Reads EFName from InsPackCon.ini beside the executable and gives what SubstringAfter returns
 * after "_" in its base name, or empty text without the file.
 */
#include "core/base/config/ins_pack_file_param.h"

#include "support/files/file_existence.h"
#include "support/files/path_text.h"
#include "support/text/substring.h"
#include "windows.h"

namespace GAMELAUNCHER {

std::wstring ReadInsPackFileParam(const std::wstring& exeDir) {
  const std::wstring path = exeDir + L"InsPackCon.ini";
  if (!FileExists(path)) return L"";
  wchar_t name[MAX_PATH] = {};
  GetPrivateProfileStringW(L"ExeFileName", L"EFName", L"", name, MAX_PATH, path.c_str());
  return SubstringAfter(GetFileBaseName(name), false, L"_");
}

}  // namespace GAMELAUNCHER
