// The record in which a second launcher hands its command line to the first: 2060 bytes,
// little-endian, as it lies in the shared record mapping.
#pragma once

#include <cstdint>
#include <string>

namespace GAMELAUNCHER {

constexpr int kCommandTextField = 2048;
// The most bytes of a command line a record carries; the field's last byte stays zero.
constexpr int kCommandTextLimit = kCommandTextField - 1;

struct CommandRecord {
  int32_t reserved0 = 0;
  int32_t reserved1 = 0;
  // Bytes copied from the command line: its length plus the terminating zero, or the bytes kept
  // of a line cut at kCommandTextLimit. 0: no record.
  int32_t length = 0;
  char text[kCommandTextField] = {};
};

static_assert(sizeof(CommandRecord) == 2060, "the record is 2060 bytes wherever it is built");
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the record's numbers are little-endian");

// The record of a UTF-8 command line. A line longer than kCommandTextLimit bytes is cut there, or
// before a character that would be split there, so the receiver never sees half a character.
CommandRecord MakeCommandRecord(const char* commandLine);
// The text up to its first zero within the field.
std::string CommandRecordText(const CommandRecord& record);

}  // namespace GAMELAUNCHER
