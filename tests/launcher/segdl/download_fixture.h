// A download test: a temporary world, a local server with one range file, and helpers that run a
// segdl download against it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "kit/local_http_server.h"
#include "kit/range_file_service.h"
#include "kit/temp_world.h"
#include "segdl/downloader.h"

namespace segdl_test {

// The verbose lines of a download, readable while it runs.
class VerboseLog {
 public:
  std::function<void(const std::string&)> functor() {
    return [this](const std::string& line) {
      std::lock_guard<std::mutex> lock(mutex_);
      text_ += line;
    };
  }
  std::string text() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return text_;
  }
  bool contains(const std::string& line) const { return text().find(line) != std::string::npos; }

 private:
  mutable std::mutex mutex_;
  std::string text_;
};

class DownloadTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { segdl::Downloader::GlobalInit(); }

  // Serves a file of `size` bytes at "/file" and starts the server; more handlers may be added
  // through http.server() before the call.
  kit::RangeFileService& Serve(long long size, std::uint32_t seed = 1) {
    file = std::make_unique<kit::RangeFileService>(size, seed);
    file->Mount(http.server(), "/file");
    http.Start();
    return *file;
  }
  std::string Url() const { return http.url("/file"); }
  std::string Target() const { return world.root() + "/dl/game.zip"; }
  std::string DataFile() const { return Target() + ".segdl"; }
  std::string IndexFile() const { return Target() + ".segindex"; }

  // Starts with the test's log and waits for the result.
  segdl::Result Download(segdl::Downloader& downloader, const std::string& url,
                         std::function<void(segdl::int64, segdl::int64)> progress = nullptr,
                         std::function<void(segdl::int64)> speed = nullptr) {
    downloader.setVerboseOutput(log.functor());
    auto future = downloader.start(url, Target(), nullptr, std::move(progress), std::move(speed));
    if (future.wait_for(std::chrono::seconds(120)) != std::future_status::ready) {
      downloader.stop();
      ADD_FAILURE() << "the download did not end\n" << log.text();
    }
    return future.get();
  }
  segdl::Result Download(segdl::Downloader& downloader) { return Download(downloader, Url()); }

  // The target holds exactly the served file, and nothing else is left beside it.
  void ExpectDownloaded() {
    ASSERT_TRUE(std::filesystem::exists(Target())) << log.text();
    EXPECT_TRUE(kit::ReadFile(Target()) == file->Content()) << "content differs\n" << log.text();
    EXPECT_FALSE(std::filesystem::exists(DataFile()));
    EXPECT_FALSE(std::filesystem::exists(IndexFile()));
  }

  kit::TempWorld world;
  // Before the server, which its threads use until the server has stopped.
  std::unique_ptr<kit::RangeFileService> file;
  kit::LocalHttpServer http;
  VerboseLog log;
};

}  // namespace segdl_test
