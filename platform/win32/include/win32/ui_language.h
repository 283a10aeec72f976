// The user-interface language, taken from the POSIX locale: DV_WIN32_UI_LANGUAGE (a language id
// such as "0x0804", or a locale name), else LC_ALL, LC_MESSAGES, LANG. A locale "ll_CC..." maps
// to the Windows id of language ll in territory CC (the language's default form for a territory
// not listed); "C", "POSIX", no locale or an unknown language give US English (0x0409).
#pragma once

#include "win32/types.h"

using LANGID = WORD;

constexpr WORD PRIMARYLANGID(LANGID id) { return static_cast<WORD>(id & 0x3FF); }
constexpr WORD SUBLANGID(LANGID id) { return static_cast<WORD>(id >> 10); }
constexpr LANGID MAKELANGID(WORD primary, WORD sub) { return static_cast<LANGID>((sub << 10) | primary); }

LANGID GetUserDefaultUILanguage();
