/*
 * Forwards to ReplaceAll, which changes text in place by replacing every match of from with to.
 */
#include "support/str_replace_all.h"

#include "support/string_replace.h"

namespace GAMELAUNCHER {

void StrReplaceAll(std::string& text, const std::string& from, const std::string& to) { ReplaceAll(text, from, to); }

}  // namespace GAMELAUNCHER
