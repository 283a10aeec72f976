/*
 * Finds the first entry in the table whose channelId matches exactly and returns a pointer to that
 * entry, or null when none matches.
 */
#include "core/app/context/channel_table_entry.h"

#include <algorithm>

namespace GAMELAUNCHER {

const ChannelTableEntry* FindChannel(const ChannelTable& table, const std::string& channelId) {
  const auto found = std::find_if(table.begin(), table.end(),
                                  [&channelId](const ChannelTableEntry& entry) { return entry.channelId == channelId; });
  // The pointer refers to the element inside the table, so it is only good while the table itself
  // is left unchanged.
  return found == table.end() ? nullptr : &*found;
}

}  // namespace GAMELAUNCHER
