// The game parameters: the JSON object the game gets at its start, with the account, channel and
// service values. Every channel writes the common keys below and adds its own, then writes the
// object with WriteCompactJson (core/base/json/json_text.h). The text holds account keys: it goes
// to the game through the game-start library only, never on a command line or into the log.
#pragma once

#include <json/value.h>

#include "core/base/config/game_config.h"
#include "core/base/records/pf_user_info.h"

namespace GAMELAUNCHER {

// The two keys that most channels write as well.
struct GameParamExtras {
  bool opGameName = true;  // "op_game_name"
  bool collectUrl = true;  // "collect_url"
};

// A fresh object from the configuration as it stands: every common key, also when its text is
// empty; "test" and "game_type" are integers, everything else strings.
Json::Value CommonGameParams(const GameConfig& config, const GameParamExtras& extras);

// The web-login halls' login record, each field under its own key.
void AddLoginRecordParams(const QLKITDLL::tagPFUserInfo& record, Json::Value& params);

}  // namespace GAMELAUNCHER
