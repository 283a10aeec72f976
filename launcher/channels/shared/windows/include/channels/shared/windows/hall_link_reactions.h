// What a hall launcher window does when its hall's link fails: the whole of where the linked halls
// differ in it. Each linked hall keeps its own in its link rules (hall_link_rules.h); the halls
// without a link, whose windows never hear of one, keep kHallNoticeReactions.
#pragma once

namespace GAMELAUNCHER {

enum class HallLinkReaction {
  kGoOn,               // nothing more: the launcher, and the game when one runs, go on
  kNotice,             // the disconnect notice, whose close ends the launcher; the exit code stays
  kEnd,                // the launcher ends with kExitHallLinkLost: at once when the window is
                       // configured hidden, else through the disconnect notice
  kEndUnlessGameRuns,  // kEnd while no game runs; a running game's end ends the launcher
};

struct HallLinkReactions {
  HallLinkReaction refused;    // the hall answered that the channel is not linked; what this
                               // began stands, and when it began the end, or a notice that ends
                               // the launcher, a loss of the link after it adds nothing until the
                               // hall accepts a login
  HallLinkReaction lostEarly;  // the link went, or never came, before the channel was linked
  HallLinkReaction lostLate;   // the link went after the channel was linked
  bool waitEnds;               // the wait for the link ends at the connect timeout (exit code 157)
};

// A hall refused or never reached is told through the notice; one lost later leaves the launcher
// and the game running; the wait has no end.
inline constexpr HallLinkReactions kHallNoticeReactions{HallLinkReaction::kNotice, HallLinkReaction::kNotice,
                                                        HallLinkReaction::kGoOn, false};

}  // namespace GAMELAUNCHER
