// The version query "/client/update": its URL and the reading of its reply. The channels that ask
// the same service read the reply with these rules too.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/base/config/game_config.h"
#include "update/flow/update_info.h"

namespace GAMELAUNCHER {

// The configuration's query URL, then "?branch_id=" (when the configuration has one; game_id and
// op_id are then not sent) or "?game_id=...&op_id=...", then "&interior_version=" with the
// installed ver_code and "&v=" with nowSeconds against caches. Nothing is URL-encoded.
std::string BuildUpdateQueryUrl(const GameConfig& config, uint32_t nowSeconds);

// Version texts become parts of folder and file names, and the download folder is later deleted
// with everything in it: a text that could lead elsewhere is refused (a separator, "..", a control
// character, which also covers a NUL that would cut the path). Anything else is a version players
// may see ("1.0 beta", non-ASCII), and empty is safe: each text is joined to a fixed part.
bool IsSafeVersionText(const std::string& text);

enum class ReplyVerdict {
  kUsable,
  kBadReply,  // not a JSON object, no integer "code", "code" not 0, an unsafe version text, or an
              // interior_version that is not a 32-bit integer
  kBadEntry,  // a package entry without its url, md5 or version
};

struct ReplyReading {
  ReplyVerdict verdict = ReplyVerdict::kBadReply;
  std::string code = "-1";  // the reply's integer "code" as decimal text; "-1" when it has none
};

// The remote size of a package url; -1 when unknown.
using RemoteSizeOf = std::function<int64_t(const std::string& url)>;

// Reads the reply into info (filled only when usable). A reply without an object "data" is usable
// and empty. sizeOf is asked for every non-empty package url, one after the other, and only once
// the whole reply has been found usable. Bad entries are logged with the reply text.
ReplyReading ReadUpdateReply(const std::string& text, const RemoteSizeOf& sizeOf, UpdateInfo& info);

}  // namespace GAMELAUNCHER
