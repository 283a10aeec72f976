/*
 * Runs real segdl downloads against the local range server and checks the result, the files left
 * beside the target and the GETs the server logged. Parameterized cases check slice arithmetic at
 * sizes just around slice boundaries. Single tests check the automatic slice size and idle
 * connections splitting a running slice. They also cover empty and unknown-length files, servers
 * that refuse or ignore ranges, redirects, retries after failed or cut responses, every hash type
 * and the Content-MD5 header.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "download_fixture.h"
#include "options.h"
#include "target_file.h"

namespace {

namespace fs = std::filesystem;
using segdl_test::DownloadTest;

// Each case is a file size, a fixed slice size and a connection count.
struct SizeCase {
  long long size;
  long long sliceSize;
  int threads;
};

// Lets gtest print a failing case readably instead of as raw bytes.
void PrintTo(const SizeCase& c, std::ostream* out) {
  *out << c.size << " bytes, slices of " << c.sliceSize << ", " << c.threads << " connections";
}

// Builds test names such as "2999_bytes_1000_per_slice_4_connections", so each size case is named
// in the output.
std::string CaseName(const testing::TestParamInfo<SizeCase>& info) {
  return std::to_string(info.param.size) + "_bytes_" + std::to_string(info.param.sliceSize) + "_per_slice_" +
         std::to_string(info.param.threads) + "_connections";
}

class SegdlSlicedDownloadTest : public DownloadTest, public testing::WithParamInterface<SizeCase> {};

TEST_P(SegdlSlicedDownloadTest, FetchesEveryByteAroundSliceBoundaries) {
  const SizeCase c = GetParam();
  Serve(c.size);
  segdl::Downloader downloader;
  downloader.setSlicePolicy(segdl::FIXED_SIZE, c.sliceSize);
  downloader.setThreadNum(c.threads);
  // The 4096-byte disk cache is smaller than every slice size in the cases, except that of the
  // 1-byte file.
  downloader.setDiskCacheSize(4096);
  ASSERT_EQ(Download(downloader), segdl::SUCCESSED) << log.text();
  ExpectDownloaded();
  long long requested = 0;
  for (const kit::ServedGet& get : file->gets()) requested += get.bytesSent;
  EXPECT_EQ(requested, c.size) << "every byte fetched once";
  // One GET per slice, the ceiling of size over slice size: 2999 gives 3, 3001 gives 4, 100000
  // over 7000 gives 15.
  EXPECT_EQ(static_cast<long long>(file->gets().size()), (c.size + c.sliceSize - 1) / c.sliceSize);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SegdlSlicedDownloadTest,
                         testing::Values(SizeCase{1, 1000, 1}, SizeCase{999, 1000, 1}, SizeCase{1000, 1000, 1},
                                         SizeCase{1001, 1000, 1}, SizeCase{2999, 1000, 4}, SizeCase{3000, 1000, 4},
                                         SizeCase{3001, 1000, 4}, SizeCase{100000, 7000, 3},
                                         SizeCase{1 << 20, 64 << 10, 8}),
                         CaseName);

TEST_F(DownloadTest, AutoPolicyCutsALargeFileIntoTenMegabyteSlices) {
  // 15 MiB plus one byte: the first 10485760-byte slice ends at 10485759, so the second covers
  // [10485760, 15728640] with 5242881 bytes.
  Serve(15728641);
  segdl::Downloader downloader;
  downloader.setThreadNum(4);
  segdl::Limits unsplit;
  unsplit.min_split_bytes = 15728641;  // the cut alone, without help for idle connections
  downloader.setLimits(unsplit);
  ASSERT_EQ(Download(downloader), segdl::SUCCESSED) << log.text();
  ExpectDownloaded();
  ASSERT_EQ(file->gets().size(), 2u);
  EXPECT_TRUE(log.contains("<2> [10485760~15728640] (5242881), Disk: 0, Buffer: 0\r\n")) << log.text();
}

// One slice and four connections: the idle ones take over halves of what the running transfers
// still await, so the file comes over several connections at once, each byte where it belongs.
TEST_F(DownloadTest, IdleConnectionsTakeOverHalfOfTheLongestWayLeft) {
  constexpr long long kSize = 1024 * 1024;
  // At 512 KiB per second the single transfer lasts long enough for the idle connections to split
  // it.
  Serve(kSize).SetBytesPerSecond(kSize / 2);
  segdl::Downloader downloader;
  downloader.setThreadNum(4);
  downloader.setSlicePolicy(segdl::FIXED_COUNT, 1);
  segdl::Limits limits;
  limits.min_split_bytes = 32 * 1024;
  downloader.setLimits(limits);
  ASSERT_EQ(Download(downloader), segdl::SUCCESSED) << log.text();
  ExpectDownloaded();
  const std::vector<kit::ServedGet> gets = file->gets();
  EXPECT_GE(gets.size(), 4u) << log.text();
  int fromTheStart = 0;
  for (const kit::ServedGet& get : gets) fromTheStart += get.first == 0;
  // Only the original slice starts at 0; every takeover begins partway into what remains.
  EXPECT_EQ(fromTheStart, 1) << "the others ask for tails, not for the file again";
  EXPECT_TRUE(log.contains("Slice<4> takes over ")) << log.text();
}

TEST_F(DownloadTest, EmptyRemoteFileCreatesAnEmptyTargetOnly) {
  Serve(0);
  segdl::Downloader downloader;
  ASSERT_EQ(Download(downloader), segdl::SUCCESSED) << log.text();
  EXPECT_EQ(fs::file_size(Target()), 0u);
  EXPECT_FALSE(fs::exists(DataFile()));
  EXPECT_FALSE(fs::exists(IndexFile()));
  EXPECT_TRUE(file->gets().empty());
}

TEST_F(DownloadTest, UnknownLengthIsOneOpenSliceThatOnlyAHashCanJudge) {
  Serve(5000).SetLengthHidden(true);
  segdl::Downloader unjudged;
  EXPECT_EQ(Download(unjudged), segdl::NOT_CLEARLY_RESULT) << log.text();
  // An unknown length shows as an open slice from 0 to -1 with no size.
  EXPECT_TRUE(log.contains("<0> [0~-1] (*), Disk: 0, Buffer: 0\r\n"));
  EXPECT_FALSE(fs::exists(Target()));
  EXPECT_TRUE(fs::exists(DataFile())) << "the data file stays where it is";

  segdl::Downloader hashed;
  // WHEN_SIZE_UNKNOWN applies here, so the hash stands in for the missing length.
  hashed.setHashVerifyPolicy(segdl::WHEN_SIZE_UNKNOWN, segdl::MD5, file->Md5Hex());
  ASSERT_EQ(Download(hashed), segdl::SUCCESSED) << log.text();
  ExpectDownloaded();
}

TEST_F(DownloadTest, AcceptRangesNoneGivesOneWholeFileRequest) {
  Serve(50000).SetAcceptRangesNone(true);
  segdl::Downloader downloader;
  downloader.setThreadNum(4);
  downloader.setSlicePolicy(segdl::FIXED_SIZE, 1000);
  ASSERT_EQ(Download(downloader), segdl::SUCCESSED) << log.text();
  ExpectDownloaded();
  ASSERT_EQ(file->gets().size(), 1u);
  // The server logs -1 as the start of a GET without a Range header.
  EXPECT_EQ(file->gets()[0].first, -1) << "no Range asked for";
}

// A server that answers ranges with the whole file must not have its bodies written at the
// slices' offsets: the download goes on as one slice and the file comes out right.
TEST_F(DownloadTest, ServerIgnoringRangesFallsBackToOneSlice) {
  Serve(30000).SetRangesIgnored(true);
  segdl::Downloader downloader;
  downloader.setThreadNum(3);
  downloader.setSlicePolicy(segdl::FIXED_SIZE, 10000);
  ASSERT_EQ(Download(downloader), segdl::SUCCESSED) << log.text();
  ExpectDownloaded();
  EXPECT_TRUE(log.contains("The server ignores byte ranges, downloading as one slice.\n"));
}

TEST_F(DownloadTest, FollowsRedirectsAndFetchesFromTheFinalUrl) {
  // Added before Serve, which starts the server.
  http.server().Get("/old",
                    [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/file"); });
  Serve(20000);
  segdl::Downloader downloader;
  downloader.setThreadNum(2);
  downloader.setSlicePolicy(segdl::FIXED_COUNT, 2);
  ASSERT_EQ(Download(downloader, http.url("/old")), segdl::SUCCESSED) << log.text();
  ExpectDownloaded();
  EXPECT_TRUE(log.contains("Redirect URL: " + Url() + ".\n"));
  int oldRequests = 0;
  for (const auto& request : http.requests()) oldRequests += request.path == "/old";
  EXPECT_EQ(oldRequests, 1) << "only the file-information request goes through the redirect";
}

TEST_F(DownloadTest, FileInformationIsRetriedThenGivesUp) {
  Serve(1000).SetHeadRefused(true);
  segdl::Downloader downloader;
  EXPECT_EQ(Download(downloader), segdl::FETCH_FILE_INFO_FAILED);
  // Two HEADs: the first try and one retry.
  EXPECT_EQ(file->headCount(), 2) << "one retry by default";
  EXPECT_TRUE(log.contains("HTTP response code error, code: 405.\n"));
  EXPECT_TRUE(log.contains("Fetch file size failed.\n"));
  EXPECT_EQ(downloader.state(), segdl::STOPPED);

  // The same downloader is reused once it has stopped, now asking for file information with GET.
  downloader.setFetchFileInfoHeadMethod(false);
  ASSERT_EQ(Download(downloader), segdl::SUCCESSED) << "a GET instead of HEAD\n" << log.text();
  ExpectDownloaded();
}

TEST_F(DownloadTest, FailedAndCutTransfersAreFetchedAgainUpToTheLimit) {
  Serve(40000);
  // Two 503 answers and one body cut after 3000 bytes must each lead to the slice being fetched
  // again, not to error bytes in the file.
  file->FailNextRequests(2, 503);
  file->CutNextResponses(1, 3000);
  segdl::Downloader downloader;
  downloader.setThreadNum(2);
  downloader.setSlicePolicy(segdl::FIXED_SIZE, 10000);
  ASSERT_EQ(Download(downloader), segdl::SUCCESSED) << log.text();
  ExpectDownloaded();
  EXPECT_TRUE(log.contains("Re-download slice<"));
  EXPECT_TRUE(log.contains("unexpected response: 503.\n")) << "the error page is not written as data\n" << log.text();

  fs::remove(Target());
  file->FailNextRequests(3, 500);
  segdl::Downloader giveUp;
  // One 40000-byte slice, so all three 500 answers fall on it and the test expects the download to
  // give up.
  giveUp.setSlicePolicy(segdl::FIXED_SIZE, 40000);
  EXPECT_EQ(Download(giveUp), segdl::SLICE_DOWNLOAD_FAILED) << log.text();
  EXPECT_FALSE(fs::exists(Target()));
}

TEST_F(DownloadTest, HashesOfEveryTypeAreChecked) {
  Serve(12345);
  const std::string content = file->Content();
  // The expected hash is computed from a copy in a separate world, so the reference file is not
  // the target being checked.
  kit::TempWorld scratch;
  const std::string copy = scratch.WriteFile("copy.bin", content);
  for (segdl::HashType type : {segdl::MD5, segdl::CRC32, segdl::SHA1, segdl::SHA256}) {
    segdl::Options options;
    options.own_stop_event.unset();
    options.hash_type = type;
    segdl::TargetFile reference(copy);
    std::string expected;
    ASSERT_EQ(reference.computeFileHash(&options, expected), segdl::SUCCESSED);
    segdl::Downloader downloader;
    downloader.setHashVerifyPolicy(segdl::ALWAYS, type, expected);
    EXPECT_EQ(Download(downloader), segdl::SUCCESSED) << type << "\n" << log.text();
    ExpectDownloaded();
    fs::remove(Target());
  }
}

TEST_F(DownloadTest, ContentMd5HeaderIsCheckedWhenEnabled) {
  // A digest that does not match the served file, which counts only once the check is enabled.
  Serve(5000).SetContentMd5("00000000000000000000000000000000");
  segdl::Downloader ignored;
  ASSERT_EQ(Download(ignored), segdl::SUCCESSED) << "off by default";
  fs::remove(Target());
  segdl::Downloader checked;
  checked.setContentMd5Enabled(true);
  EXPECT_EQ(Download(checked), segdl::HASH_VERIFY_NOT_PASS);
  file->SetContentMd5(file->Md5Hex());
  segdl::Downloader right;
  right.setContentMd5Enabled(true);
  ASSERT_EQ(Download(right), segdl::SUCCESSED) << log.text();
  ExpectDownloaded();
}

}  // namespace
