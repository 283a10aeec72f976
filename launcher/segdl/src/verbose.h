// Formats one log line of the engine printf-style and hands it to the verbose functor.
#pragma once

#include <functional>
#include <string>

namespace segdl {

using VerboseFunctor = std::function<void(const std::string&)>;

void EmitVerbose(VerboseFunctor functor, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace segdl
