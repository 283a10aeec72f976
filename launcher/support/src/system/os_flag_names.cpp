/*
 * Turns a set of OS flag bits into names joined by "/", in table order. It can also append a "_"
 * suffix.
 */
#include "support/system/os_flag_names.h"

namespace GAMELAUNCHER {

std::wstring OsFlagsToNames(int flags) {
  static const struct {
    int flag;
    const wchar_t* name;
  } kNames[] = {{kOs2000, L"2000"},   {kOs2000Server, L"2000Server"},
                {kOsXP, L"XP"},       {kOs2003, L"2003"},
                {kOsVista, L"Vista"}, {kOs2008, L"2008"},
                {kOsWin7, L"Win7"},   {kOsWin8, L"Win8"},
                {kOsWin10, L"Win10"}};
  std::wstring names;
  // kOsXP | kOsWin7 gives "XP/Win7"; when no flag is set, the result is "".
  for (const auto& entry : kNames) {
    if (!(flags & entry.flag)) continue;
    if (!names.empty()) names += L"/";
    names += entry.name;
  }
  return names;
}

std::wstring GetOsNameWithSuffix(int flags, const wchar_t* suffix) {
  std::wstring name = OsFlagsToNames(flags);
  // A null or empty suffix adds nothing; a suffix of "x" turns "Win7" into "Win7_x".
  if (suffix && *suffix) name += std::wstring(L"_") + suffix;
  return name;
}

}  // namespace GAMELAUNCHER
