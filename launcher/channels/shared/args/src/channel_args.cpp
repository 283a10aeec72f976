/*
 * Splits the command line and counts its entries, the program path included, before checking any
 * key. A short line gives kTooFew with no values; a line lacking a needed key gives kMissing,
 * stopping at the first one absent in the channel's order.
 */
#include "channels/shared/args/channel_args.h"

namespace GAMELAUNCHER {

ChannelArgEntries ReadChannelArgEntries(const std::wstring& commandLine, wchar_t separator, std::size_t fewestEntries,
                                        const std::vector<std::wstring>& neededKeys) {
  ChannelArgEntries read;
  const std::vector<std::wstring> entries = SplitCommandLine(commandLine);
  read.count = static_cast<int>(entries.size());
  if (entries.size() < fewestEntries) {
    read.fault = ChannelArgsFault::kTooFew;
    return read;
  }
  read.values = EntryValues(entries, separator);
  for (const std::wstring& needed : neededKeys) {
    if (read.values.count(needed) == 0) {
      read.fault = ChannelArgsFault::kMissing;
      return read;
    }
  }
  return read;
}

}  // namespace GAMELAUNCHER
