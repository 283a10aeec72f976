/*
 * Creates a GUID with CoCreateGuid, formats it as 8-4-4-4-12 hex digits and prints it to stdout.
 * On failure it writes a message to stderr and returns an empty string.
 */
#include "support/text/guid_text.h"

#include <cstdio>

#include "support/text/format.h"
#include "windows.h"

namespace GAMELAUNCHER {

std::string CreateGuidText() {
  GUID guid{};
  if (FAILED(CoCreateGuid(&guid))) {
    std::fputs("create guid error\n", stderr);
    return std::string();
  }
  // The third group uses %04x, so its hex digits come out lowercase while all the others are
  // uppercase.
  std::string text =
      FormatA("%08X-%04X-%04x-%02X%02X-%02X%02X%02X%02X%02X%02X", guid.Data1, guid.Data2, guid.Data3, guid.Data4[0],
              guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
  std::printf("guid: %s\n", text.c_str());
  return text;
}

}  // namespace GAMELAUNCHER
