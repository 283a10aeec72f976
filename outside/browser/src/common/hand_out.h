// The object a browser stand-in hands out from its creating export.
#pragma once

#include <cstdio>
#include <memory>
#include <utility>

#include "common/record.h"
#include "common/script_file.h"
#include "common/stand_in_files.h"

namespace browser_stand_in {

// held, when the library has made it already; else the object made from the script, kept in held,
// when the script's "create" lets it be made; else null. The call (named as the export) and what
// it gave go to the record; an unusable script is recorded and told on the standard error under
// the library's name, and nothing is made.
template <typename StandIn, typename Script>
StandIn* HandOut(std::unique_ptr<StandIn>& held, const char* library, const char* call,
                 Script (*parse)(const nlohmann::json& script)) {
  if (held) return held.get();
  StandInFiles files = FilesOfThisLibrary();
  Record record(files.record);
  try {
    Script script = parse(ReadScriptFile(files.script));
    record.Write({{"call", call}, {"created", script.create}});
    if (!script.create) return nullptr;
    held = std::make_unique<StandIn>(std::move(script), record);
    return held.get();
  } catch (const ScriptError& error) {
    record.Write({{"call", call}, {"created", false}, {"scriptError", error.what()}});
    std::fprintf(stderr, "%s: %s\n", library, error.what());
    return nullptr;
  }
}

}  // namespace browser_stand_in
