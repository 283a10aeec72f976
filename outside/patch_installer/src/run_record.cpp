/*
 * Appends one JSON line to the record file for the start of a run and one for its end, opening,
 * writing and closing the file on each call. RecordStart adds the process id, the resolved program
 * path, argv0, the arguments and the working folder; RecordEnd adds the process id and the exit
 * code. Both hand back Append's text: empty when the line was written, otherwise the error.
 */
#include "run_record.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "posix/unique_fd.h"

namespace patch_installer {
namespace {

using Json = nlohmann::json;

// readlink writes no terminating zero, so the returned length bounds the string; the text is empty
// when the link cannot be read.
std::string OwnProgram() {
  char path[PATH_MAX + 1] = {};
  const ssize_t length = readlink("/proc/self/exe", path, PATH_MAX);
  return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

// Empty when getcwd fails, for example when the path does not fit the buffer.
std::string WorkingFolder() {
  char path[PATH_MAX + 1] = {};
  return getcwd(path, sizeof path) ? std::string(path) : std::string();
}

std::string Append(const std::string& record, const Json& line) {
  // Bytes that are not UTF-8 read as U+FFFD rather than failing the record.
  const std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
  posix::UniqueFd file(open(record.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
  if (!file) return "cannot open " + record + ": " + std::strerror(errno);
  // A short write counts as a failure, and the close is checked too, so an error that only shows
  // up at close still fails the record.
  if (write(file.get(), text.data(), text.size()) != static_cast<ssize_t>(text.size()) || !file.close()) {
    return "cannot write " + record + ": " + std::strerror(errno);
  }
  return "";
}

}  // namespace

std::string RecordStart(const std::string& record, const std::string& argv0, const std::vector<std::string>& args) {
  return Append(record, Json{{"event", "start"},
                             {"pid", getpid()},
                             {"program", OwnProgram()},
                             {"argv0", argv0},
                             {"args", args},
                             {"folder", WorkingFolder()}});
}

std::string RecordEnd(const std::string& record, int exitCode) {
  return Append(record, Json{{"event", "end"}, {"pid", getpid()}, {"exitCode", exitCode}});
}

}  // namespace patch_installer
