// The downloader's index of an interrupted download: whatever the index file holds, resuming
// from it, checking the slices' total and starting their transfers (never run) is defined
// behaviour, and an index that resumes writes back an index that resumes the same slices.
//
// Input: the index file's bytes, with "@DATA@" standing for the data file's path (its folder is
// made fresh for each input, and the downloader only resumes a data file beside its target).
#include <curl/curl.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "fuzz_check.h"
#include "options.h"
#include "slice_manager.h"
#include "temp_folder.h"

using fuzz::Require;

namespace {

constexpr segdl::int64 kFileSize = 65536;
constexpr int kTransfers = 4;
const std::string kUrl = "http://127.0.0.1:9/game.pak";  // never contacted: transfers are not run

using SliceRecord = std::tuple<int, segdl::int64, segdl::int64, segdl::int64>;

std::vector<SliceRecord> Records(const segdl::SliceManager& manager) {
  std::vector<SliceRecord> records;
  for (const auto& slice : manager.slices()) {
    records.emplace_back(slice->index(), slice->begin(), slice->end(), slice->capacity());
  }
  return records;
}

std::string WithDataPath(std::string text, const std::string& dataPath) {
  const std::string placeholder = "@DATA@";
  for (std::size_t at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + dataPath.size())) {
    text.replace(at, placeholder.size(), dataPath);
  }
  return text;
}

// What the downloader does with the slices of an index that resumed, short of transferring.
void UseSlices(segdl::SliceManager& manager) {
  if (manager.verifyResult(false) == segdl::SUCCESSED) {
    manager.finishTransfer(true, nullptr);
    return;
  }
  CURLM* multi = curl_multi_init();
  Require(multi != nullptr, "a multi handle can be made");
  for (int i = 0; i < kTransfers && manager.pendingSliceCount() > 0; ++i) {
    std::shared_ptr<segdl::Slice> slice = manager.findSlice(segdl::Slice::PENDING);
    if (!slice) break;
    slice->setStatus(segdl::Slice::STARTING);
    slice->start(multi, 4096, -1);
  }
  manager.downloadedBytes();
  manager.finishTransfer(false, multi);
  curl_multi_cleanup(multi);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::TempFolder folder;
  segdl::Options options;
  options.url = kUrl;
  options.target_file_path = (folder.path() / "game.pak").string();
  auto manager = std::make_shared<segdl::SliceManager>(&options, "");
  const std::string dataPath = manager->dataFilePath();
  {
    std::ofstream index(manager->indexFilePath(), std::ios::binary);
    index << WithDataPath(std::string(reinterpret_cast<const char*>(data), size), dataPath);
    std::ofstream(dataPath, std::ios::binary);
  }
  std::filesystem::resize_file(dataPath, kFileSize);

  if (manager->restoreFromIndex(kFileSize, "") == segdl::SUCCESSED) {
    const std::vector<SliceRecord> restored = Records(*manager);
    Require(manager->writeIndexFile(), "a resumed index can be written");
    auto again = std::make_shared<segdl::SliceManager>(&options, "");
    Require(again->restoreFromIndex(kFileSize, "") == segdl::SUCCESSED, "a written index resumes");
    Require(Records(*again) == restored, "a written index resumes the same slices");
    again->release();
    UseSlices(*manager);
  }
  // Slices hold their manager: only release breaks that cycle.
  manager->release();
  return 0;
}
