// What one ThreadTimer::Post costs while many tasks of the same runner wait to run, as when a
// partner's thread calls back faster than the UI thread takes its tasks: the runner first holds
// BACKLOG posted tasks that its owner has not run yet, then POSTS more are posted and timed one by
// one, before the owner runs them all. Prints the mean and the 99th percentile of one post for
// each backlog given; BACKLOG + POSTS stays under the thread's queue of 10,000 messages. A post
// should cost the same whatever is waiting.
//   thread_timer_post POSTS BACKLOG...
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/base/tasks/thread_timer.h"
#include "windows.h"

namespace {

using Clock = std::chrono::steady_clock;

void RunWaitingTasks() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

bool Measure(int posts, int backlog) {
  GAMELAUNCHER::ThreadTimer runner;
  int ran = 0;
  for (int i = 0; i < backlog; ++i) {
    if (!runner.Post(0, [&ran] { ++ran; })) return false;
  }
  std::vector<double> nanoseconds;
  nanoseconds.reserve(static_cast<std::size_t>(posts));
  for (int i = 0; i < posts; ++i) {
    const auto start = Clock::now();
    const bool posted = runner.Post(0, [&ran] { ++ran; });
    nanoseconds.push_back(std::chrono::duration<double, std::nano>(Clock::now() - start).count());
    if (!posted) return false;
  }
  RunWaitingTasks();

  std::sort(nanoseconds.begin(), nanoseconds.end());
  double sum = 0;
  for (double value : nanoseconds) sum += value;
  std::printf("backlog %5d: %d posts, mean %7.0f ns, p99 %7.0f ns, %d tasks ran\n", backlog, posts,
              sum / static_cast<double>(posts), nanoseconds[nanoseconds.size() * 99 / 100], ran);
  return ran == backlog + posts;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s POSTS BACKLOG...\n", argv[0]);
    return 2;
  }
  const int posts = std::max(1, std::atoi(argv[1]));
  for (int i = 2; i < argc; ++i) {
    if (!Measure(posts, std::max(0, std::atoi(argv[i])))) {
      std::fprintf(stderr, "a post was refused or a task lost: keep BACKLOG + POSTS under 10,000\n");
      return 1;
    }
  }
  return 0;
}
