// How the game-start bridge reports what the running game says. The channel context is the sink;
// a channel state hands it to the bridge when it starts the game.
//
// Threads: OnGameMessage comes on the game-start library's message thread, OnGameStarted on the
// bridge's window-finder thread, OnGameEnded on its process watcher; an implementation only queues
// and posts.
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
};

}  // namespace GAMELAUNCHER
