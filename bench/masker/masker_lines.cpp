// What the command-line masker costs for one line of 1,000 to 128,000 units (the most one argument
// may hold on Linux), of three kinds: a plain secret value, one percent-encoded however deeply
// ("%2525...2541"), and many short entries. Prints the median time of one call for each kind and
// length, and how the encoded line compares with the plain one. The cost should grow linearly
// with the line, whatever it holds.
//   masker_lines [LENGTH...]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/log/argument_mask.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr wchar_t kHead[] = L"dvLauncher.exe port=1 --token ";

std::wstring PlainLine(std::size_t length) {
  const std::wstring head = kHead;
  return head + std::wstring(length - std::min(length, head.size()), L'A');
}

std::wstring NestedLine(std::size_t length) {
  std::wstring line = std::wstring(kHead) + L'%';
  while (line.size() + 4 <= length) line += L"25";
  return line + L"41";
}

std::wstring ShortEntriesLine(std::size_t length) {
  const wchar_t* const entries[] = {L" a=1", L" key=V", L" %41", L" token", L" x"};
  std::wstring line = L"dvLauncher.exe";
  for (std::size_t i = 0; line.size() < length; ++i) line += entries[i % 5];
  return line;
}

// The median seconds of one call, over at least five calls and a fifth of a second.
double MedianSeconds(const std::wstring& line) {
  std::vector<double> seconds;
  double total = 0;
  std::size_t shown = 0;
  while (seconds.size() < 5 || total < 0.2) {
    const auto start = Clock::now();
    shown += GAMELAUNCHER::MaskCommandLineSecrets(line).size();
    seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    total += seconds.back();
  }
  if (shown == 0) std::fprintf(stderr, "nothing shown\n");
  std::sort(seconds.begin(), seconds.end());
  return seconds[seconds.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::size_t> lengths;
  for (int i = 1; i < argc; ++i) lengths.push_back(static_cast<std::size_t>(std::max(1, std::atoi(argv[i]))));
  if (lengths.empty()) lengths = {1000, 2000, 4000, 8000, 16000, 32000, 64000, 128000};
  std::printf("%8s %12s %12s %12s %14s\n", "units", "plain ms", "encoded ms", "short ms", "encoded/plain");
  for (std::size_t length : lengths) {
    const double plain = MedianSeconds(PlainLine(length));
    const double nested = MedianSeconds(NestedLine(length));
    const double entries = MedianSeconds(ShortEntriesLine(length));
    std::printf("%8zu %12.3f %12.3f %12.3f %14.2f\n", length, plain * 1e3, nested * 1e3, entries * 1e3, nested / plain);
  }
  return 0;
}
