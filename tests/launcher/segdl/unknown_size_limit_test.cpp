// A download whose size the server does not tell, from the services stand-in: a body without end
// stops at the size limit and fails for good, and its data file goes, so the disk is not filled.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "download_fixture.h"
#include "kit/services_process.h"

namespace {

namespace fs = std::filesystem;
using JsonDoc = nlohmann::json;

constexpr long long kShortLimit = 1024 * 1024;

class SegdlUnknownSizeTest : public segdl_test::DownloadTest {
 protected:
  // A server that answers HEAD and GET with a chunked reply, which tells no size.
  std::string ServeWithoutSize(const JsonDoc& reply) {
    const JsonDoc routes = JsonDoc::array({{{"method", "HEAD"}, {"path", "/package"}, {"replies", {reply}}},
                                           {{"method", "GET"}, {"path", "/package"}, {"replies", {reply}}}});
    services_ = std::make_unique<kit::ServicesProcess>(world.root(), JsonDoc{{"routes", routes}}.dump());
    return services_->url("/package");
  }
  std::size_t Gets() const {
    std::size_t count = 0;
    for (const kit::ServicesRequest& request : services_->requests()) count += request.method == "GET";
    return count;
  }

  std::unique_ptr<kit::ServicesProcess> services_;
};

TEST_F(SegdlUnknownSizeTest, AnEndlessBodyStopsAtTheLimitAndFailsForGood) {
  const std::string url = ServeWithoutSize({{"body", std::string(1024, 'e')}, {"endlessBody", true}});
  segdl::Downloader downloader;
  segdl::Limits limits;
  limits.unknown_size_limit = kShortLimit;
  ASSERT_EQ(downloader.setLimits(limits), segdl::SUCCESSED);
  downloader.setHashVerifyPolicy(segdl::WHEN_SIZE_UNKNOWN, segdl::MD5, "0123456789abcdef0123456789abcdef");

  EXPECT_EQ(Download(downloader, url), segdl::SLICE_DOWNLOAD_FAILED) << log.text();
  EXPECT_TRUE(log.contains("passed the 1048576 bytes a download of unknown size may hold")) << log.text();
  EXPECT_FALSE(fs::exists(Target()));
  EXPECT_FALSE(fs::exists(DataFile())) << "the bytes that can never be the file are removed";
  EXPECT_FALSE(fs::exists(IndexFile()));
  EXPECT_EQ(Gets(), 1u) << "not fetched again";
}

// The free space bounds the download too: with a margin larger than any free space the first
// bytes already pass it.
TEST_F(SegdlUnknownSizeTest, TheFreeSpaceLessTheMarginBoundsIt) {
  const std::string url = ServeWithoutSize({{"body", std::string(1024, 'e')}, {"endlessBody", true}});
  segdl::Downloader downloader;
  segdl::Limits limits;
  limits.unknown_size_free_margin = 1LL << 62;
  ASSERT_EQ(downloader.setLimits(limits), segdl::SUCCESSED);

  EXPECT_EQ(Download(downloader, url), segdl::SLICE_DOWNLOAD_FAILED) << log.text();
  EXPECT_TRUE(log.contains("passed the 0 bytes a download of unknown size may hold")) << log.text();
  EXPECT_FALSE(fs::exists(DataFile()));
}

}  // namespace
