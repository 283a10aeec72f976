// What the channel asks of the Steam client: start-up for the game's app id, the logged-on test,
// the authentication ticket, the user id and the UI language. No Steam client is linked into this
// build: the values come through the channel's parts, and without them every question fails, so
// the channel stops at its start-up.
//
// Threads: UI thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace GAMELAUNCHER {

// What a running Steam client would answer.
struct SteamClientValues {
  std::optional<std::uint32_t> appId;  // the game the client runs; none: no client
  bool loggedOn = false;
  std::string ticket;
  std::string userId;
  std::string language;  // the Steam UI language's name, "schinese" say
};

class SteamClient {
 public:
  explicit SteamClient(SteamClientValues values) : values_(std::move(values)) {}

  // True when the client runs the game of appId; no game has a negative one.
  bool Init(int appId);
  bool IsLoggedOn() const { return initialised_ && values_.loggedOn; }
  std::string GetTicket() const { return initialised_ ? values_.ticket : std::string(); }
  std::string GetUserId() const { return initialised_ ? values_.userId : std::string(); }
  std::string GetLanguage() const { return initialised_ ? values_.language : std::string(); }
  void Shutdown() { initialised_ = false; }

 private:
  const SteamClientValues values_;
  bool initialised_ = false;
};

// The launcher's language code for a Steam UI language name ("koreana" -> "kr"); "" for any other
// name, compared exactly.
std::string SteamLanguageCode(const std::string& steamName);

}  // namespace GAMELAUNCHER
