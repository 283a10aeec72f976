// Conversions of NUL-terminated texts into new[] arrays that the caller frees with delete[].
// nullptr means failure (null input, or the converter wrote nothing); a result always ends with
// NUL. The file-API code page is the ANSI one when AreFileApisANSI says so, else the OEM one.
#pragma once

namespace GAMELAUNCHER {

wchar_t* FileCodePageToWide(const char* text);
char* FileCodePageToUtf8(const char* text);
char* WideToFileCodePage(const wchar_t* text);
char* WideToUtf8Buffer(const wchar_t* text);
char* Utf8ToFileCodePage(const char* text);
wchar_t* Utf8ToWideBuffer(const char* text);

}  // namespace GAMELAUNCHER
