/*
 * Checks that segdl resumes from the index it leaves on disk, which is a fixed-length magic prefix
 * followed by JSON listing slices with "begin", "end" and "capacity". Each test runs a first
 * download that stops, is killed or fails, then reads the index to learn how many bytes it kept.
 * It then clears the server's request log, lifts any pacing and runs a second download. That run
 * must finish the file while the server sends exactly the bytes the index did not hold. The last
 * tests write a finished index by hand to show that bytes already on disk still go through the
 * hash check and the data-file path check.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "download_fixture.h"
#include "kit/child_process.h"
#include "kit/wait.h"
#include "slice_manager.h"

namespace {

namespace fs = std::filesystem;
using segdl_test::DownloadTest;
using Json = nlohmann::json;

// Small enough that a paced first run leaves several slices at different stages.
constexpr long long kSliceSize = 64 * 1024;

// The index as it stands on disk, or null when it cannot be read.
Json ReadIndex(const std::string& path) {
  // The prefix is cut off unchecked, so a file no longer than it counts as unreadable and yields
  // null.
  const std::string text = kit::ReadFile(path);
  if (text.size() <= segdl::kIndexMagicLength) return nullptr;
  // Parsing without exceptions lets the polls in the tests retry while the index is half written
  // instead of throwing.
  return Json::parse(text.substr(segdl::kIndexMagicLength), nullptr, false);
}

// Sums each slice's "capacity", the bytes the index records as held; slices of 65536 and 20000
// give 85536.
long long KeptBytes(const Json& index) {
  long long kept = 0;
  for (const auto& slice : index["slices"]) kept += slice["capacity"].get<long long>();
  return kept;
}

// Counts only the GETs logged since the last ClearLog, which is why each test clears the log
// before its second run.
long long ServedBytes(const kit::RangeFileService& file) {
  long long served = 0;
  for (const kit::ServedGet& get : file.gets()) served += get.bytesSent;
  return served;
}

// The 100 ms index interval keeps the file on disk close to the live state, so the polls below see
// slices advance.
void Configure(segdl::Downloader& downloader, segdl::UncompletedSliceSavePolicy policy) {
  downloader.setThreadNum(4);
  downloader.setSlicePolicy(segdl::FIXED_SIZE, kSliceSize);
  downloader.setDiskCacheSize(256 * 1024);
  downloader.setUncompletedSliceSavePolicy(policy);
  segdl::Limits limits;
  limits.index_write_interval_ms = 100;
  downloader.setLimits(limits);
}

// Downloads args[0] to args[1] until killed.
KIT_CHILD_MODE(segdl_download) {
  segdl::Downloader::GlobalInit();
  segdl::Downloader downloader;
  Configure(downloader, segdl::DISCARD_ALL);
  return downloader.start(args.at(0), args.at(1), nullptr, nullptr, nullptr).get();
}

// Run once per policy, so the same stop is judged with and without keeping partial slices.
class SegdlResumeTest : public DownloadTest, public testing::WithParamInterface<segdl::UncompletedSliceSavePolicy> {};

// At 25 KiB per second a 64 KiB slice needs at least about 2.6 s.
TEST_P(SegdlResumeTest, AfterAStopOnlyTheMissingRangesAreFetched) {
  // Slow: a slice takes seconds, so one found less than half done is still unfinished when the
  // stop comes, even on a busy machine.
  Serve(40 * kSliceSize).SetBytesPerSecond(25 * 1024);
  segdl::Downloader first;
  Configure(first, GetParam());
  first.setVerboseOutput(log.functor());
  auto result = first.start(Url(), Target(), nullptr, nullptr, nullptr);
  // Stopped once the running index holds a whole slice and one less than half done: what the stop
  // keeps of them is the policy's doing.
  ASSERT_TRUE(kit::WaitUntil(
      [&] {
        const Json running = ReadIndex(IndexFile());
        if (running.is_null()) return false;
        bool whole = false;
        bool partWay = false;
        for (const auto& slice : running["slices"]) {
          const long long capacity = slice["capacity"].get<long long>();
          whole |= capacity == kSliceSize;
          // Below half, 32768 bytes, so the slice cannot finish in the moment between this poll
          // and the stop.
          partWay |= capacity > 0 && capacity < kSliceSize / 2;
        }
        return whole && partWay;
      },
      std::chrono::seconds(30)))
      << log.text();
  first.stop();
  EXPECT_EQ(result.get(), segdl::CANCELED) << log.text();
  EXPECT_FALSE(fs::exists(Target()));
  const Json index = ReadIndex(IndexFile());
  ASSERT_FALSE(index.is_null());
  const long long kept = KeptBytes(index);
  EXPECT_GT(kept, 0);

  // Any capacity strictly between 0 and 65536 is a partial slice. Under DISCARD_ALL every kept
  // slice should be empty or whole.
  bool resumedMidSlice = false;
  for (const auto& slice : index["slices"]) {
    const long long capacity = slice["capacity"].get<long long>();
    resumedMidSlice |= capacity > 0 && capacity < kSliceSize;
  }
  EXPECT_EQ(resumedMidSlice, GetParam() == segdl::KEEP_UNLESS_FAILED)
      << "unfinished slices keep their bytes only when the policy says so\n"
      << log.text();

  file->ClearLog();
  file->SetBytesPerSecond(0);
  segdl::Downloader second;
  Configure(second, GetParam());
  ASSERT_EQ(Download(second), segdl::SUCCESSED) << log.text();
  ExpectDownloaded();
  // With 40 slices (2621440 bytes) and, say, 3 whole slices plus 10000 bytes kept (206608), the
  // server must send 2414832.
  EXPECT_EQ(ServedBytes(*file), file->size() - kept) << "only what the index did not hold";
  for (const kit::ServedGet& get : file->gets()) {
    for (const auto& slice : index["slices"]) {
      // Only whole slices are checked, since a partial one may be re-requested from a later offset
      // or, under DISCARD_ALL, from its begin.
      if (slice["capacity"].get<long long>() == kSliceSize) {
        EXPECT_NE(get.first, slice["begin"].get<long long>()) << "a complete slice was fetched again";
      }
    }
  }
}

// The name generator turns each policy into a readable test-name suffix.
INSTANTIATE_TEST_SUITE_P(Policies, SegdlResumeTest, testing::Values(segdl::DISCARD_ALL, segdl::KEEP_UNLESS_FAILED),
                         [](const testing::TestParamInfo<segdl::UncompletedSliceSavePolicy>& param) {
                           return param.param == segdl::DISCARD_ALL ? std::string("DiscardAll")
                                                                    : std::string("KeepUnlessFailed");
                         });

TEST_F(DownloadTest, AfterTheProcessWasKilledTheRestartCompletesFetchingOnlyTheLostBytes) {
  // Paced so the kill lands after four slices (262144 bytes) are indexed but well before all 48.
  Serve(48 * kSliceSize).SetBytesPerSecond(300 * 1024);
  kit::ChildProcess child = kit::ChildProcess::StartMode("segdl_download", {Url(), Target()});
  ASSERT_TRUE(kit::WaitUntil(
      [&] {
        Json index = ReadIndex(IndexFile());
        return !index.is_null() && KeptBytes(index) >= 4 * kSliceSize;
      },
      std::chrono::seconds(30)));
  child.Kill(SIGKILL);
  // The test expects the child's status as 128 plus the signal, 137 for SIGKILL.
  ASSERT_EQ(child.Wait(), 128 + SIGKILL);
  const Json index = ReadIndex(IndexFile());
  ASSERT_FALSE(index.is_null()) << "the index survives the kill";
  const long long kept = KeptBytes(index);
  ASSERT_LT(kept, file->size()) << "killed before the end";

  file->ClearLog();
  file->SetBytesPerSecond(0);
  segdl::Downloader restart;
  Configure(restart, segdl::DISCARD_ALL);
  // The MD5 check also covers the bytes the killed process wrote, not only the newly fetched ones.
  restart.setHashVerifyPolicy(segdl::ALWAYS, segdl::MD5, file->Md5Hex());
  ASSERT_EQ(Download(restart), segdl::SUCCESSED) << log.text();
  ExpectDownloaded();
  EXPECT_TRUE(log.contains("Load exist slice success.\n"));
  EXPECT_EQ(ServedBytes(*file), file->size() - kept) << "no more than the bytes the kill lost";
}

// Pieces split off for idle connections are slices of the index like the others: a stopped run
// resumes from them.
TEST_F(DownloadTest, SplitOffSlicesAreResumedFromTheIndex) {
  constexpr long long kSize = 1024 * 1024;
  Serve(kSize).SetBytesPerSecond(128 * 1024);
  auto configure = [](segdl::Downloader& downloader) {
    downloader.setThreadNum(4);
    downloader.setSlicePolicy(segdl::FIXED_COUNT, 1);
    downloader.setUncompletedSliceSavePolicy(segdl::KEEP_UNLESS_FAILED);
    segdl::Limits limits;
    limits.min_split_bytes = 32 * 1024;
    downloader.setLimits(limits);
  };
  segdl::Downloader first;
  configure(first);
  first.setVerboseOutput(log.functor());
  auto result = first.start(Url(), Target(), nullptr, nullptr, nullptr);
  // Four GETs and over a quarter of the file (262144 bytes) sent show the single slice has been
  // split and every piece has data.
  ASSERT_TRUE(kit::WaitUntil([&] { return file->gets().size() >= 4 && file->bytesSent() > kSize / 4; },
                             std::chrono::seconds(30)));
  first.stop();
  EXPECT_EQ(result.get(), segdl::CANCELED) << log.text();
  const Json index = ReadIndex(IndexFile());
  ASSERT_FALSE(index.is_null());
  EXPECT_GE(index["slices"].size(), 4u) << "the pieces are in the index";
  EXPECT_GT(KeptBytes(index), 0);

  file->ClearLog();
  file->SetBytesPerSecond(0);
  segdl::Downloader second;
  configure(second);
  ASSERT_EQ(Download(second), segdl::SUCCESSED) << log.text();
  ExpectDownloaded();
  EXPECT_TRUE(log.contains("Load exist slice success.\n"));
  // The original slice starts at 0 and kept bytes, so a GET at 0 would mean its head was fetched
  // again.
  for (const kit::ServedGet& get : file->gets()) EXPECT_NE(get.first, 0) << "kept bytes are not fetched again";
}

TEST_F(DownloadTest, ADownloadThatFailedItsHashIsNotAcceptedNextTime) {
  Serve(3 * kSliceSize);
  // The test expects this digest not to match the served file.
  const std::string wrong(32, '0');
  segdl::Downloader first;
  first.setHashVerifyPolicy(segdl::ALWAYS, segdl::MD5, wrong);
  EXPECT_EQ(Download(first), segdl::HASH_VERIFY_NOT_PASS);
  EXPECT_FALSE(fs::exists(IndexFile())) << "the index of known-bad bytes is discarded";
  EXPECT_FALSE(fs::exists(Target()));

  segdl::Downloader again;
  again.setHashVerifyPolicy(segdl::ALWAYS, segdl::MD5, wrong);
  EXPECT_EQ(Download(again), segdl::HASH_VERIFY_NOT_PASS) << "checked again, not renamed unchecked";

  file->ClearLog();
  segdl::Downloader right;
  right.setHashVerifyPolicy(segdl::ALWAYS, segdl::MD5, file->Md5Hex());
  ASSERT_EQ(Download(right), segdl::SUCCESSED) << log.text();
  ExpectDownloaded();
  // The failed run left no index, so the whole file is fetched.
  EXPECT_EQ(ServedBytes(*file), file->size()) << "fetched anew";
}

// An index from an earlier run that ended between its last byte and its check.
class SegdlCompleteIndexTest : public DownloadTest {
 protected:
  // Writes an index with one slice covering [0, size-1] at full capacity, as if every byte had
  // arrived. dataPath must lie under the world root, because its root-relative part is taken by
  // cutting off the root and the separator.
  void WriteCompleteIndex(const std::string& dataContent, const std::string& dataPath) {
    Json index = {
        {"content_md5", ""},
        {"file_size", file->size()},
        {"redirect_url", Url()},
        {"slices", Json::array({{{"begin", 0}, {"capacity", file->size()}, {"end", file->size() - 1}, {"index", 1}}})},
        {"target_tmp_file_path", dataPath},
        {"update_time", static_cast<long long>(time(nullptr))},
        {"url", Url()}};
    world.WriteFile("dl/game.zip.segindex", segdl::kIndexMagic + index.dump());
    world.WriteFile(dataPath.substr(world.root().size() + 1), dataContent);
  }
};

TEST_F(SegdlCompleteIndexTest, CompleteBytesOnDiskAreStillCheckedBeforeTheRename) {
  Serve(5000);
  // The data is 5000 'x' bytes, so the totals match but the MD5 does not.
  WriteCompleteIndex(std::string(5000, 'x'), DataFile());
  segdl::Downloader downloader;
  downloader.setHashVerifyPolicy(segdl::ALWAYS, segdl::MD5, file->Md5Hex());
  EXPECT_EQ(Download(downloader), segdl::HASH_VERIFY_NOT_PASS) << log.text();
  EXPECT_TRUE(log.contains("All of slices have been downloaded.\n"));
  EXPECT_FALSE(fs::exists(Target()));
  // The same downloader runs again after the failed check and must end with the right file.
  ASSERT_EQ(Download(downloader), segdl::SUCCESSED) << log.text();
  ExpectDownloaded();

  fs::remove(Target());
  // The correct bytes and no hash policy: the run finishes from disk without a single GET.
  WriteCompleteIndex(file->Content(), DataFile());
  file->ClearLog();
  segdl::Downloader unchecked;
  ASSERT_EQ(Download(unchecked), segdl::SUCCESSED) << "without a hash the totals decide";
  ExpectDownloaded();
  EXPECT_TRUE(file->gets().empty());
}

TEST_F(SegdlCompleteIndexTest, AnIndexNamingAnotherFileCannotRedirectTheWrites) {
  Serve(5000);
  const std::string elsewhere = world.Path("precious.dat");
  // The index points its data path at a file outside the download's own names.
  WriteCompleteIndex(std::string(5000, 'p'), elsewhere);
  segdl::Downloader downloader;
  ASSERT_EQ(Download(downloader), segdl::SUCCESSED) << log.text();
  ExpectDownloaded();
  EXPECT_EQ(kit::ReadFile(elsewhere), std::string(5000, 'p')) << "neither written nor moved";
  EXPECT_TRUE(log.contains("Index names another data file: " + elsewhere + ".\n"));
}

}  // namespace
