// Objects kept in a file: IPersistFile, the part that loads and saves them.
#pragma once

#include "win32/com_objects.h"

using OLECHAR = WCHAR;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;

// Access of a Load; the sharing and creation bits of the mode are not looked at.
constexpr DWORD STGM_READ = 0x0;
constexpr DWORD STGM_WRITE = 0x1;
constexpr DWORD STGM_READWRITE = 0x2;

inline constexpr IID IID_IPersistFile = {0x0000010B, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

struct IPersistFile : IUnknown {
  // Reads the object from the file and makes it the current file. Failures leave the object as it
  // was and give HRESULT_FROM_WIN32 of the file error, or of ERROR_BAD_FORMAT for a file that is
  // not of the object's kind.
  virtual HRESULT Load(LPCOLESTR fileName, DWORD mode) = 0;
  // Writes the object to the file (null: the current file), replacing it at once, never leaving a
  // half-written file. remember makes the file the current one.
  virtual HRESULT Save(LPCOLESTR fileName, BOOL remember) = 0;

 protected:
  ~IPersistFile() = default;
};
