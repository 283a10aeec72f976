#include "core/base/guard/command_record.h"

#include <cstring>

namespace GAMELAUNCHER {
namespace {

bool IsContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

CommandRecord MakeCommandRecord(const char* commandLine) {
  CommandRecord record;
  const size_t length = std::strlen(commandLine);
  size_t copied = length + 1;
  if (copied > kCommandTextLimit) {
    copied = kCommandTextLimit;
    // When the byte after the cut continues a character, the cut goes back to that character's
    // start; a character has at most three continuation bytes.
    for (int step = 0; step < 3 && IsContinuationByte(commandLine[copied]); ++step) --copied;
  }
  std::memcpy(record.text, commandLine, copied);
  record.length = static_cast<int32_t>(copied);
  return record;
}

std::string CommandRecordText(const CommandRecord& record) {
  return std::string(record.text, strnlen(record.text, sizeof record.text));
}

}  // namespace GAMELAUNCHER
