// The record a test reads: one JSON line when a run starts and one when it ends, each appended
// with a single write, so runs of several processes never mix within a line.
//
// {"event":"start","pid":41,"program":"/tmp/w/work/_0/vc_redist.exe","argv0":"vc_redist.exe",
//  "args":["/quiet"],"folder":"/tmp/w"}
// {"event":"end","pid":41,"exitCode":3}
//
// program is the file that ran (links followed), folder the working folder it ran in.
#pragma once

#include <string>
#include <vector>

namespace patch_installer {

// The error when the line cannot be written.
std::string RecordStart(const std::string& record, const std::string& argv0, const std::vector<std::string>& args);
std::string RecordEnd(const std::string& record, int exitCode);

}  // namespace patch_installer
