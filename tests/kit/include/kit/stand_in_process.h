// What the kit's scripted stand-ins (services, the lobby) share as child processes: a folder of
// their own, files written whole, the port they tell through a ready file, their logs of one JSON
// line per entry, and a stop that waits.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "kit/child_process.h"

namespace kit {

// A new folder "<folder>/<name>-XXXXXX".
std::string MakeStandInFolder(const std::string& folder, const std::string& name);
// Written beside and renamed over the file, so the program never reads half of it.
void ReplaceFileWhole(const std::string& path, const std::string& content);
// Starts the program and waits (with a deadline) for the port it writes to the ready file; throws
// when it ends or the deadline passes first.
int StartStandIn(std::optional<ChildProcess>& process, const std::string& program, const std::vector<std::string>& args,
                 const std::string& readyFile);
// The log's lines that are whole: a line not yet ended is left out.
std::vector<std::string> WholeLogLines(const std::string& path);
// Bytes a log holds in base64.
std::string LogBase64Bytes(const std::string& text);
// Asks the program to stop (SIGTERM) and waits for it; its exit code, or nothing when it had to be
// killed. Nothing as well when none was started.
std::optional<int> StopStandIn(std::optional<ChildProcess>& process);

}  // namespace kit
