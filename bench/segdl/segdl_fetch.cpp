// Downloads one URL to a file with segdl, as the launcher does, and prints the result and the
// throughput. Usage: segdl_fetch URL TARGET [CONNECTIONS [SLICE_BYTES]]
// SLICE_BYTES 0 (the default) keeps the automatic slicing.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "segdl/downloader.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s URL TARGET [CONNECTIONS [SLICE_BYTES]]\n", argv[0]);
    return 2;
  }
  const int connections = argc > 3 ? std::atoi(argv[3]) : 1;
  const long long sliceBytes = argc > 4 ? std::atoll(argv[4]) : 0;
  segdl::Downloader::GlobalInit();
  long long size = -1;
  segdl::Result result = segdl::UNKNOWN_ERROR;
  double seconds = 0;
  {
    segdl::Downloader downloader;
    downloader.setThreadNum(connections);
    if (sliceBytes > 0) downloader.setSlicePolicy(segdl::FIXED_SIZE, sliceBytes);
    const auto begin = std::chrono::steady_clock::now();
    auto future = downloader.start(
        argv[1], argv[2], nullptr, [&size](segdl::int64 total, segdl::int64) { size = total; }, nullptr);
    result = future.get();
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  }
  std::printf("result %s seconds %.3f\n", segdl::GetResultString(result), seconds);
  segdl::Downloader::GlobalUnInit();
  return result == segdl::SUCCESSED ? 0 : 1;
}
