// The key=value command line a store or hall starts the launcher with, read alike for every such
// channel: the line split by the Windows rules, each entry after the program path taken apart at
// its first separator (a value keeps any further one). A later entry of a key wins; an entry
// without the separator is a key with an empty value. A channel names its keys, each of which is
// needed (an empty value counts as given), and the fewest entries its partner always writes.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/log/argument_mask.h"
#include "support/text/command_line_switches.h"

namespace GAMELAUNCHER {

enum class ChannelArgsFault {
  kNone,
  kTooFew,    // fewer entries than the channel's fewest, the program path included
  kMissing,   // a needed key absent
  kBadValue,  // a value the channel's own check refuses
};

enum class ChannelArgShown { kAsIs, kMasked };

template <class Args>
struct ChannelArgKey {
  const wchar_t* name;                             // as written, case-sensitive
  std::wstring Args::*value;                       // where the key's value goes
  ChannelArgShown shown = ChannelArgShown::kAsIs;  // in the line the log shows
};

template <class Args>
struct ChannelArgsLine {
  wchar_t separator;
  std::size_t fewestEntries;  // the program path included
  std::vector<ChannelArgKey<Args>> keys;
  // The check of the values once every key is there; null when the channel has none.
  bool (*valuesUsable)(const Args&) = nullptr;
};

template <class Args>
struct ChannelArgsResult {
  ChannelArgsFault fault = ChannelArgsFault::kNone;
  int count = 0;  // the entries the line split into, the program path included
  Args args;      // filled once every key is there, also when the check refuses them
};

// The entries of the line by key, or the fault of a line too short or without a needed key.
struct ChannelArgEntries {
  ChannelArgsFault fault = ChannelArgsFault::kNone;
  int count = 0;
  std::map<std::wstring, std::wstring> values;
};
ChannelArgEntries ReadChannelArgEntries(const std::wstring& commandLine, wchar_t separator, std::size_t fewestEntries,
                                        const std::vector<std::wstring>& neededKeys);

template <class Args>
ChannelArgsResult<Args> ReadChannelArgs(const std::wstring& commandLine, const ChannelArgsLine<Args>& line) {
  std::vector<std::wstring> needed;
  for (const ChannelArgKey<Args>& key : line.keys) needed.push_back(key.name);
  ChannelArgEntries entries = ReadChannelArgEntries(commandLine, line.separator, line.fewestEntries, needed);
  ChannelArgsResult<Args> result;
  result.fault = entries.fault;
  result.count = entries.count;
  if (result.fault != ChannelArgsFault::kNone) return result;
  for (const ChannelArgKey<Args>& key : line.keys) result.args.*key.value = std::move(entries.values[key.name]);
  if (line.valuesUsable && !line.valuesUsable(result.args)) result.fault = ChannelArgsFault::kBadValue;
  return result;
}

// The line as MaskCommandLineSecrets shows it, the masked keys among its secrets: what the log may
// show of it.
template <class Args>
std::wstring MaskedChannelArgs(const std::wstring& commandLine, const ChannelArgsLine<Args>& line) {
  std::vector<std::wstring> secrets;
  for (const ChannelArgKey<Args>& key : line.keys) {
    if (key.shown == ChannelArgShown::kMasked) secrets.push_back(key.name);
  }
  return MaskCommandLineSecrets(commandLine, secrets);
}

}  // namespace GAMELAUNCHER
