/*
 * Forwards to ReplaceAll, which replaces each occurrence of from with to in place.
 */
#include "support/text/str_replace_all.h"

#include "support/text/string_replace.h"

namespace GAMELAUNCHER {

void StrReplaceAll(std::string& text, const std::string& from, const std::string& to) { ReplaceAll(text, from, to); }

}  // namespace GAMELAUNCHER
