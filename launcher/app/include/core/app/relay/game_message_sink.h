// How the game-start bridge reports what the running game says. The channel context is the sink;
// a channel state hands it to the bridge when it starts the game.
//
// Threads: OnGameMessage comes on the game-start library's message thread, OnGameStarted on the
// bridge's window-finder thread, OnGameEnded on its process watcher; an implementation only queues
// and posts, except that OnGameMessage may wait while the UI thread is behind, holding the game
// back, until OnLinkEnding. OnLinkEnding comes on the bridge's owner (UI) thread.
#pragma once

#include <string>

namespace GAMELAUNCHER {

class GameMessageSink {
 public:
  virtual ~GameMessageSink() = default;

  // One message of the game: the UTF-8 text of a JSON object.
  virtual void OnGameMessage(std::string /*message*/) {}
  // Once per start: whether the game's window appeared.
  virtual void OnGameStarted(bool /*found*/) {}
  // The game's process of this id ended, after the messages it sent before had come through.
  virtual void OnGameEnded(int /*processId*/) {}
  // The bridge is about to end the library's link and wait for its message thread: an
  // OnGameMessage that waits must go on now.
  virtual void OnLinkEnding() {}
};

}  // namespace GAMELAUNCHER
