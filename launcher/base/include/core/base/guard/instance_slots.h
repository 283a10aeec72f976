// The places of the launchers of a game that allows several at once.
//
// Each allowed launcher has a slot: a named mutex that the launcher running in it owns. Taking a
// slot is a wait without time-out on its mutex, so the check against the limit and the taking are
// one step that two launchers starting together cannot both pass. A launcher that dies leaves its
// slot's mutex abandoned, and the next launcher takes it over. Every launcher keeps handles to
// all the slots, so an abandoned slot outlives its owner while any launcher of the game runs.
//
// Beside the slots, the 4-byte count "QLKITFILEMAP_APPNUM_" + sguid tells others how many
// launchers run: raised when a free slot is taken, kept when an abandoned one is taken over (its
// dead owner's share is still in it), lowered when a launcher leaves.
//
// Thread rule: Take and Leave run on one thread, which owns the slot's mutex in between.
#pragma once

#include <string>
#include <vector>

#include "support/system/owned_handle.h"

namespace GAMELAUNCHER {

class InstanceSlots {
 public:
  enum class Result { kTaken, kFull, kCounterNotCreated, kCounterNotMapped };

  // Holds nothing unless the result is kTaken.
  Result Take(const std::wstring& sguid, const std::wstring& instanceName, int limit);
  // Lowers the count and lets the slot go; a second call does nothing.
  void Leave();

 private:
  void Close();

  OwnedHandle counterMapping_;
  OwnedView counterView_;
  std::vector<OwnedHandle> slots_;
  HANDLE ownedSlot_ = nullptr;
};

}  // namespace GAMELAUNCHER
