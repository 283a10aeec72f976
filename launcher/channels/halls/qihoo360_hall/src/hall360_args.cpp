/*
 * Describes the hall's line once, as the table both the parser and the log masking use, so they
 * split and mask it alike; 4 counts the program path with the three entries.
 */
#include "channels/halls/qihoo360_hall/hall360_args.h"

namespace GAMELAUNCHER {
namespace {

// The line's final check: one empty value, e.g. uid from "uid:", makes the line a bad value.
bool NoneEmpty(const Hall360Args& args) {
  return !args.authKey.empty() && !args.uid.empty() && !args.extraInfo.empty();
}

const ChannelArgsLine<Hall360Args> kHall360Line = {L':',
                                                   4,
                                                   {{L"auth_key", &Hall360Args::authKey, ChannelArgShown::kMasked},
                                                    {L"uid", &Hall360Args::uid},
                                                    {L"extraInfo", &Hall360Args::extraInfo, ChannelArgShown::kMasked}},
                                                   NoneEmpty};

}  // namespace

ChannelArgsResult<Hall360Args> ParseHall360Args(const std::wstring& commandLine) {
  return ReadChannelArgs(commandLine, kHall360Line);
}

std::wstring MaskedHall360CommandLine(const std::wstring& commandLine) {
  return MaskedChannelArgs(commandLine, kHall360Line);
}

std::wstring MaskedHall360Value(const std::wstring& value) { return value.empty() ? L"" : L"***"; }

}  // namespace GAMELAUNCHER
