/*
 * Reads the Veltrove hall's command line into VeltroveArgs through the shared key=value reader:
 * six "="-separated keys, each needed, with the line expected to hold at least four entries, the
 * program path included.
 */
#include "channels/home/veltrove/veltrove_args.h"

namespace GAMELAUNCHER {
namespace {

// No key is marked masked and no value check is set, so the only faults are kTooFew, for fewer
// than four entries, and kMissing, for any of the six keys absent.
const ChannelArgsLine<VeltroveArgs> kVeltroveLine = {L'=',
                                                     4,
                                                     {{L"account", &VeltroveArgs::account},
                                                      {L"g_id", &VeltroveArgs::gameId},
                                                      {L"s_id", &VeltroveArgs::serverId},
                                                      {L"op_id", &VeltroveArgs::opId},
                                                      {L"LanguageType", &VeltroveArgs::languageType},
                                                      {L"port_id", &VeltroveArgs::port}}};

}  // namespace

ChannelArgsResult<VeltroveArgs> ParseVeltroveArgs(const std::wstring& commandLine) {
  return ReadChannelArgs(commandLine, kVeltroveLine);
}

}  // namespace GAMELAUNCHER
