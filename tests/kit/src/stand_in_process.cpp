#include "kit/stand_in_process.h"

#include <openssl/evp.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "kit/temp_world.h"
#include "kit/wait.h"

namespace kit {
namespace {

constexpr auto kStandInStartDeadline = std::chrono::seconds(20);
constexpr auto kStandInStopDeadline = std::chrono::seconds(20);

}  // namespace

// mkdtemp fills in the XXXXXX in place, so the pattern string becomes the new folder's path.
std::string MakeStandInFolder(const std::string& folder, const std::string& name) {
  std::string pattern = folder + "/" + name + "-XXXXXX";
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder in " + folder);
  return pattern;
}

// Writes a sibling .new file and renames it over the target, so a reader never sees a half-written
// file. Only a failed rename is detected, not a failed write.
void ReplaceFileWhole(const std::string& path, const std::string& content) {
  const std::string temporary = path + ".new";
  std::ofstream(temporary, std::ios::binary | std::ios::trunc) << content;
  if (std::rename(temporary.c_str(), path.c_str()) != 0) throw std::runtime_error("cannot replace " + path);
}

int StartStandIn(std::optional<ChildProcess>& process, const std::string& program, const std::vector<std::string>& args,
                 const std::string& readyFile) {
  process.emplace(ChildProcess::Start(program, args));
  // The wait ends early when the child dies, so a crash shows at once instead of after the full
  // deadline. Polling runs every 1 ms.
  WaitUntil([&] { return std::filesystem::exists(readyFile) || !process->running(); }, kStandInStartDeadline,
            std::chrono::milliseconds(1));
  const std::string port = ReadFile(readyFile);
  // An empty read covers a timeout, a child that died, and a missing file. The exit code is added
  // only when the child has already ended.
  if (port.empty()) {
    const auto code = process->running() ? std::nullopt : process->Wait(std::chrono::milliseconds(0));
    throw std::runtime_error(program + " did not start" +
                             (code ? " (exit code " + std::to_string(*code) + ")" : std::string()));
  }
  // std::stoi throws if the ready file holds no leading number.
  return std::stoi(port);
}

std::vector<std::string> WholeLogLines(const std::string& path) {
  std::istringstream log(ReadFile(path));
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(log, line)) {
    // getline sets eof on a last line without '\n', so that partial line is dropped. For example,
    // "a\nb" yields only "a".
    if (log.eof()) break;  // a line not yet ended is not yet whole
    lines.push_back(line);
  }
  return lines;
}

std::string LogBase64Bytes(const std::string& text) {
  // Every 4 base64 characters decode to 3 bytes, so this is the most EVP_DecodeBlock can write.
  std::string bytes(3 * (text.size() / 4), '\0');
  const int length =
      EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                      reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (length < 0) throw std::runtime_error("a log holds bad base64");
  size_t padding = 0;  // the decoder counts padding as zero bytes
  for (auto c = text.rbegin(); c != text.rend() && *c == '='; ++c) ++padding;
  // For example, "YQ==" decodes to 3 bytes with 2 padding characters, leaving 1 byte, "a".
  bytes.resize(static_cast<size_t>(length) - padding);
  return bytes;
}

// Returns nullopt when no child was started, or when the child outlived SIGTERM for 20 s. In that
// case it is killed and waited for with no deadline.
std::optional<int> StopStandIn(std::optional<ChildProcess>& process) {
  if (!process) return std::nullopt;
  process->Kill(SIGTERM);
  std::optional<int> code = process->Wait(kStandInStopDeadline);
  if (!code) {
    process->Kill(SIGKILL);
    process->Wait();
  }
  return code;
}

}  // namespace kit
