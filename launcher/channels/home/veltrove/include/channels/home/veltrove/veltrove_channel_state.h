// The Veltrove desktop hall channel's state (channel id kVeltroveChannelId). The hall starts the
// launcher with the player's account, the game's and server's ids and the port of its TCP link on
// this machine. The state links to the hall, announces itself, answers the hall's probes, keeps
// the login the hall sends for the game's login request, tells the hall the game's process id,
// and passes the game's payment and in-hall page requests and its end to the hall.
//
// Threads: UI thread, apart from what CommonChannelState lets its workers call. The link hands its
// events to this thread.
#pragma once

#include <memory>
#include <string>

#include "channels/home/veltrove/veltrove_args.h"
#include "channels/home/veltrove/veltrove_link_codec.h"
#include "channels/home/veltrove/veltrove_login.h"
#include "channels/shared/hall_link/hall_link_channel_state.h"

namespace GAMELAUNCHER {

class VeltroveChannelState : public HallLinkChannelState {
 public:
  explicit VeltroveChannelState(CommonChannelParts parts = CommonChannelParts());
  ~VeltroveChannelState() override;

  // The command line HandleArgs reads; the process's until this is called.
  void UseCommandLine(std::wstring commandLine) { commandLine_ = std::move(commandLine); }

  // The game starts at once: no update check.
  bool ShowStartProgress() override { return false; }
  bool StartGame(std::shared_ptr<GameStartBridge> bridge, std::shared_ptr<GameConfig> gameConfig,
                 GameMessageSink* sink) override;
  void OnRevGameClosed() override;
  void OnRevKickedOut() override;
  // Open mode 1 is a page in the hall; any other opens the "url" as every channel does.
  void OpenUrl(std::string paramsJson, int openMode) override;
  void Pay(const std::string& paramsJson) override;
  void OnRevLoginRequest() override;

  // Reads the command line and starts the link; 103 for too few entries, 101 for a missing key,
  // 104 when the link cannot be started.
  bool HandleArgs(int* errorCode, ChannelContext* ctx) override;
  // The common keys, the service and join links and their buttons; missing or malformed fails.
  bool LoadResource() override;
  std::string BuildGameParams() override;

 private:
  // Announces the launcher to the hall.
  void OnLinkUp() override;
  void OnHallMessage(const std::string& bytes) override;
  void OnHallJson(const std::string& json);
  // Tells the hall the game is over.
  void SayLastWord() override;
  void SendGamePid();
  void SendLoginReply();
  // Enciphered; nothing goes out without a link or for a text that cannot be enciphered.
  void SendEnciphered(const Json::Value& message);
  void SendPlain(const std::string& text);
  // The four ids of the command line as the hall's messages carry them.
  void AddLineIds(Json::Value& message) const;

  std::wstring commandLine_;
  VeltroveArgs args_;
  VeltroveMessageReader reader_;
  VeltroveSession session_;
  std::string loginData_;
  int gamePid_ = 0;
};

}  // namespace GAMELAUNCHER
