// printf with the Windows conventions the launcher's format strings are written for, whatever the
// C library does:
// - in a wide format "%s" and "%c" take wide arguments and "%S" and "%C" byte ones, in a byte
//   format the other way round; "%hs"/"%hc" are always byte, "%ls"/"%lc"/"%ws"/"%wc" always wide;
// - byte strings are ANSI text (UTF-8 here); a null string prints "(null)";
// - "l" on an integer is 32 bits (long is 32 bits on Windows), "ll" and "I64" are 64 bits, "I" is
//   pointer-sized; "%p" prints upper-case hex digits in the pointer's full width;
// - width and precision of wide text count UTF-16 units.
#pragma once

#include <cstdarg>
#include <string>

namespace GAMELAUNCHER {

// How text and character arguments are written.
enum class TextArguments {
  AsGiven,
  // Control characters other than NUL as "\r", "\n", "\t" or "\xHH" (a log line's values: a
  // value from outside cannot end the line or forge another).
  ControlsEscaped,
};

// Appends the formatted text to out. False on a directive it does not know, on "%n" and on a
// width or precision above a million; out then holds what came before the directive.
bool AppendWindowsPrintf(std::wstring& out, const wchar_t* format, va_list args,
                         TextArguments texts = TextArguments::AsGiven);
bool AppendWindowsPrintf(std::string& out, const char* format, va_list args);

}  // namespace GAMELAUNCHER
