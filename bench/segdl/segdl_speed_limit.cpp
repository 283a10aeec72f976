// How closely a download keeps to its speed limit: fetches URL to TARGET at LIMIT bytes per second
// over two connections, prints the bytes of every second and the median of the steady seconds (the
// first and the last run ahead of the limit while libcurl reads what already waits in the socket),
// and exits 0 when that median is within 15 % of the limit, 1 when it is not, 2 when the download
// failed. Usage: segdl_speed_limit URL TARGET LIMIT
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "segdl/downloader.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s URL TARGET LIMIT\n", argv[0]);
    return 2;
  }
  const long long limit = std::atoll(argv[3]);
  segdl::Downloader::GlobalInit();
  std::mutex mutex;
  std::vector<long long> perSecond;
  segdl::Result result = segdl::UNKNOWN_ERROR;
  {
    segdl::Downloader downloader;
    downloader.setThreadNum(2);
    downloader.setSlicePolicy(segdl::FIXED_COUNT, 2);
    downloader.setMaxDownloadSpeed(static_cast<int>(limit));
    result = downloader
                 .start(argv[1], argv[2], nullptr, nullptr,
                        [&](segdl::int64 bytes) {
                          std::lock_guard<std::mutex> lock(mutex);
                          perSecond.push_back(bytes);
                        })
                 .get();
  }
  segdl::Downloader::GlobalUnInit();
  if (result != segdl::SUCCESSED || perSecond.size() < 4) {
    std::printf("speed limit: download %s with %zu samples\n", segdl::GetResultString(result), perSecond.size());
    return 2;
  }
  for (long long bytes : perSecond) std::printf("%lld ", bytes);
  std::vector<long long> steady(perSecond.begin() + 1, perSecond.end() - 1);
  std::sort(steady.begin(), steady.end());
  const double ratio = static_cast<double>(steady[steady.size() / 2]) / static_cast<double>(limit);
  std::printf("\nspeed limit: steady median / limit = %.3f (goal 0.85 to 1.15)\n", ratio);
  return ratio > 0.85 && ratio < 1.15 ? 0 : 1;
}
