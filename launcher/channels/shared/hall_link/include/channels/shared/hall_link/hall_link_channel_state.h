// What the channels linked to a hall on this machine share over CommonChannelState (the Tencent
// lobby, R2Games, the Dravon PC hall, Veltrove): the link, its linked and broken flags, the gate
// of OnAction, the hall's result and loss told to the launcher window (kHallResultMessage,
// kHallLostMessage), and the last word to the hall at exit with a bounded wait. Each channel keeps
// its wire format, cipher and message table, and says through its rules (hall_link_rules.h) and the
// hooks below what its hall does differently.
//
// Threads: UI thread (checked in debug builds), apart from what CommonChannelState lets its workers
// call. The link hands its events to this thread; the hooks run there.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "channels/shared/hall_link/hall_connection.h"
#include "channels/shared/hall_link/hall_link_rules.h"
#include "core/app/state/common_channel_state.h"

namespace GAMELAUNCHER {

class HallLinkChannelState : public CommonChannelState {
 public:
  ~HallLinkChannelState() override;

  // Linked: the program starts. Otherwise as the rules' gate says.
  void OnAction() override;
  // While linked, the last word goes to the hall, and the exit waits, bounded, until it is out.
  void OnExitApp() override;

 protected:
  HallLinkChannelState(CommonChannelParts parts, HallLinkRules rules);

  // Starts the link with connect, which hands the events to this object; false, and no link,
  // when it could not be started.
  bool StartLink(const std::function<std::unique_ptr<HallConnection>(HallLinkEvents)>& connect);
  // Drops the link: no event comes after. The derived destructor calls it before its members go.
  void EndLink() { connection_.reset(); }
  bool HasLink() const { return connection_ != nullptr; }
  // False without a link, or when the message could not be queued.
  bool SendToHall(const std::string& message);

  bool linked() const { return linked_; }
  bool broken() const { return broken_; }
  // For a channel that is linked once its hall logged the player in (or no longer is).
  void SetLinked(bool linked);
  // Tells the window whether the channel is linked (kHallResultMessage).
  void ReportHallResult();

  // The hooks, on the UI thread. The link came up (after the flags, before the window is told).
  virtual void OnLinkUp() {}
  // What one event of the link brought.
  virtual void OnHallMessage(const std::string& message) = 0;
  // The link went (after the flags, before the window is told).
  virtual void OnLinkDown() {}
  // The exit's last word, while linked; the rules' lastWordWait then bounds its going out.
  virtual void SayLastWord() {}

 private:
  void OnLinkConnected(bool ok);
  void OnLinkClosed();

  const HallLinkRules rules_;
  bool linked_ = false;
  bool broken_ = false;
  std::unique_ptr<HallConnection> connection_;
};

}  // namespace GAMELAUNCHER
