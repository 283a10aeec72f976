// What the start answers to a key=value line a store or hall channel cannot start from, alike
// for each: the line as the log may show it, then for too few entries "args(<count>)" and 103,
// for a needed key missing "valid cmd args failed." and the channel's code for it. A value the
// channel's check refused gives 104; the channel tells why.
#pragma once

#include <string>

#include "channels/shared/args/channel_args.h"

namespace GAMELAUNCHER {

struct ChannelArgsRefusal {
  const wchar_t* logTag;  // the channel's name in its log lines, "[<tag>] ..."
  int missingCode;        // the error code of a line without a needed key
};

// Logs "[<tag>] handle args:<shownLine> " and the fault; false, with the error code, for a fault.
bool AcceptChannelArgs(const ChannelArgsRefusal& refusal, const std::wstring& shownLine, ChannelArgsFault fault,
                       int count, int* errorCode);

}  // namespace GAMELAUNCHER
