/*
 * Describes the DMM command line once, as an '=' layout. Both the reader and the log masking use
 * that one description.
 */
#include "channels/store/dmm/dmm_args.h"

namespace GAMELAUNCHER {
namespace {

const ChannelArgsLine<DmmArgs> kDmmLine = {
    L'=',
    3,
    {{L"/viewer_id", &DmmArgs::viewerId}, {L"/onetime_token", &DmmArgs::onetimeToken, ChannelArgShown::kMasked}}};

}  // namespace

ChannelArgsResult<DmmArgs> ParseDmmArgs(const std::wstring& commandLine) {
  return ReadChannelArgs(commandLine, kDmmLine);
}

// It uses the same layout as ParseDmmArgs, so the token hidden here is the very entry the parser
// reads as the token.
std::wstring MaskedDmmCommandLine(const std::wstring& commandLine) { return MaskedChannelArgs(commandLine, kDmmLine); }

}  // namespace GAMELAUNCHER
