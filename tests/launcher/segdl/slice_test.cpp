/*
 * Drives segdl::Slice against a real SliceManager and its on-disk data file. Each test builds a
 * slice over a byte range and starts it on a curl multi handle that is never run. It then feeds
 * bytes through appendData as a transfer would. It checks how the cache, the count of bytes on
 * disk (capacity), the held bytes and the status move. SetUp has to set the file size before
 * createSlices runs, and every slice here starts only after that.
 */
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kit/temp_world.h"
#include "options.h"
#include "slice.h"
#include "slice_manager.h"

namespace {

// A slice manager over a 3000-byte data file, and a multi handle that is never performed, so a
// started slice only holds its cache.
class SegdlSliceTest : public testing::Test {
 protected:
  void SetUp() override {
    options.url = "http://127.0.0.1:9/file";
    options.target_file_path = world.Path("game.zip");
    manager = std::make_shared<segdl::SliceManager>(&options, "");
    // Set before createSlices so the slices cover 3000 bytes; every offset the tests write or read
    // lies inside that range.
    manager->setOriginFileSize(3000);
    ASSERT_EQ(manager->createSlices(true), segdl::SUCCESSED);
    multi = curl_multi_init();
  }
  void TearDown() override {
    manager->release();
    curl_multi_cleanup(multi);
  }
  // The data file sits next to the target path with a ".segdl" suffix, so reading it shows exactly
  // which bytes a slice put on disk.
  std::string DataFile() { return kit::ReadFile(options.target_file_path + ".segdl"); }

  kit::TempWorld world;
  segdl::Options options;
  std::shared_ptr<segdl::SliceManager> manager;
  CURLM* multi = nullptr;
};

TEST_F(SegdlSliceTest, StatusFollowsTheKeptBytes) {
  // A closed range 0-99 spans 100 bytes, so 100 kept bytes make it complete while 60 leave it
  // pending; a last byte of -1 marks an open range, which stays pending whatever it holds.
  EXPECT_EQ(segdl::Slice(1, 0, 99, 100, manager).status(), segdl::Slice::COMPLETED);
  segdl::Slice partial(1, 0, 99, 60, manager);
  EXPECT_EQ(partial.status(), segdl::Slice::PENDING);
  EXPECT_FALSE(partial.isCompleted());
  // size() is the range length, 99 - 0 + 1 = 100, not the number of kept bytes.
  EXPECT_EQ(partial.size(), 100);
  EXPECT_EQ(segdl::Slice(0, 0, -1, 500, manager).status(), segdl::Slice::PENDING);
}

// A share of 2000 bytes is two blocks of 1000: one fills while the other is written.
TEST_F(SegdlSliceTest, CacheCollectsBlocksAndWritesWhenFull) {
  segdl::Slice slice(1, 0, 2999, 0, manager);
  ASSERT_EQ(slice.start(multi, 2000, -1), segdl::SUCCESSED);
  EXPECT_EQ(slice.status(), segdl::Slice::TRANSFERRING);
  const std::string first(600, 'a'), second(600, 'b'), big(1500, 'c');
  ASSERT_TRUE(slice.appendData(first.data(), 600));
  // The 600 bytes fit inside one 1000-byte block, so nothing is on disk yet.
  EXPECT_EQ(slice.capacity(), 0);
  EXPECT_EQ(slice.cachedByteCount(), 600);
  // Adding 600 more to a block holding 600 would pass 1000, so that block goes to the writer and
  // the new bytes start the other block: 600 on disk, 600 cached.
  ASSERT_TRUE(slice.appendData(second.data(), 600));
  // Waits for the block handed to the writer to land before capacity is read.
  slice.waitForWrites();
  EXPECT_EQ(slice.capacity(), 600) << "the first block went to disk";
  EXPECT_EQ(slice.cachedByteCount(), 600);
  // 1500 bytes exceed a whole block, so the cached 600 are written first to keep file order and
  // the 1500 go straight to disk: 600 + 600 + 1500 = 2700.
  ASSERT_TRUE(slice.appendData(big.data(), 1500));
  EXPECT_EQ(slice.capacity(), 2700) << "cache flushed, then the big block written directly";
  EXPECT_EQ(slice.cachedByteCount(), 0);
  EXPECT_EQ(DataFile().substr(0, 2700), first + second + big);
  slice.setStatus(segdl::Slice::COMPLETED);
  EXPECT_EQ(slice.stop(multi), segdl::SUCCESSED);
}

// The writer counts bytes on disk only while they are one run from the slice's start: after a
// block the disk refused, a later block that did land counts for nothing, and the transfer ends.
TEST_F(SegdlSliceTest, AfterARefusedBlockNothingMoreCountsAndTheTransferEnds) {
  std::string log;
  // The manager holds a pointer to options, so a log callback set after SetUp still reaches this
  // slice.
  options.verbose_functor = [&](const std::string& line) { log += line; };
  segdl::Slice slice(1, 0, 2999, 0, manager);
  ASSERT_EQ(slice.start(multi, 2000, -1), segdl::SUCCESSED);
  const std::string first(600, 'a'), second(600, 'b');
  ASSERT_TRUE(slice.appendData(first.data(), 600));
  // With the target file closed, the first block's write cannot land.
  manager->targetFile()->close();
  // appendData still returns true here; the refusal only shows once the writes settle.
  ASSERT_TRUE(slice.appendData(second.data(), 600));
  slice.waitForWrites();
  ASSERT_TRUE(manager->targetFile()->open());
  // Nothing counts from the slice start, so the flush fails, capacity stays 0 and the log reports
  // 0 of the 600 cached bytes.
  EXPECT_FALSE(slice.flush());
  EXPECT_EQ(slice.capacity(), 0);
  EXPECT_NE(log.find("Slice[1] flush to disk failed: 0/600.\n"), std::string::npos) << log;
  // Once a block was refused, every further append is refused.
  EXPECT_FALSE(slice.appendData("c", 1)) << "later bytes would land before their place";
  slice.setStatus(segdl::Slice::FAILED);
  EXPECT_EQ(slice.stop(multi), segdl::SUCCESSED);
  EXPECT_EQ(slice.capacity(), 0);
  EXPECT_EQ(slice.cachedByteCount(), 0);
}

// A complete slice does not wait for the disk when it stops; the next stop, as the finish makes,
// waits and keeps only what reached the file, so a block the disk refused still fails the run.
TEST_F(SegdlSliceTest, ACompleteSliceStopsWithoutWaitingAndTheNextStopKeepsWhatTheDiskTook) {
  struct Case {
    bool diskRefuses;
    segdl::Result settled;
    long long kept;
  };
  const Case cases[] = {{false, segdl::SUCCESSED, 1000}, {true, segdl::FLUSH_TMP_FILE_FAILED, 0}};
  const std::string bytes(1000, 'k');
  for (const Case& c : cases) {
    // A 1000-byte range filled by one append, so the slice is whole in memory.
    segdl::Slice slice(1, 0, 999, 0, manager);
    ASSERT_EQ(slice.start(multi, 2000, -1), segdl::SUCCESSED);
    ASSERT_TRUE(slice.appendData(bytes.data(), 1000));
    if (c.diskRefuses) {
      manager->targetFile()->close();
    }
    slice.setStatus(segdl::Slice::COMPLETED);
    // The first stop returns without waiting for the disk, so all 1000 bytes still count as held
    // whether or not their write will land.
    EXPECT_EQ(slice.stop(multi), segdl::SUCCESSED) << "refused " << c.diskRefuses;
    EXPECT_EQ(slice.heldBytes(), 1000) << "refused " << c.diskRefuses;
    // The second stop waits for the write: with the file closed it reports FLUSH_TMP_FILE_FAILED
    // and the held and on-disk counts drop to 0.
    EXPECT_EQ(slice.stop(multi), c.settled) << "refused " << c.diskRefuses;
    EXPECT_EQ(slice.capacity(), c.kept) << "refused " << c.diskRefuses;
    EXPECT_EQ(slice.heldBytes(), c.kept) << "refused " << c.diskRefuses;
    if (c.diskRefuses) {
      // Reopened so the next case and TearDown find the file usable.
      ASSERT_TRUE(manager->targetFile()->open());
    }
  }
  // The first case wrote these bytes at offset 0; the refused write of the second case left them
  // in place.
  EXPECT_EQ(DataFile().substr(0, 1000), bytes);
}

TEST_F(SegdlSliceTest, WithoutCacheEveryBlockIsWrittenAtOnce) {
  segdl::Slice slice(2, 1000, 1999, 0, manager);
  // A cache share of 0 turns caching off, so each append is written and counted at once.
  ASSERT_EQ(slice.start(multi, 0, -1), segdl::SUCCESSED);
  ASSERT_TRUE(slice.appendData("xyz", 3));
  EXPECT_EQ(slice.capacity(), 3);
  EXPECT_EQ(DataFile().substr(1000, 3), "xyz");
  EXPECT_TRUE(slice.appendData(nullptr, 5));
  slice.stop(multi);
}

TEST_F(SegdlSliceTest, StopKeepsOrDropsUnfinishedBytesByPolicy) {
  struct Case {
    segdl::UncompletedSliceSavePolicy policy;
    segdl::Slice::Status status;
    long long keptCapacity;
  };
  // 300 bytes sit in a 1000-byte cache at stop. DISCARD_ALL drops them unless the slice ended
  // open. KEEP_UNLESS_FAILED keeps them except on failure. A policy value outside the named ones
  // keeps them even for a failed slice.
  const Case cases[] = {
      {segdl::DISCARD_ALL, segdl::Slice::TRANSFERRING, 0},
      {segdl::DISCARD_ALL, segdl::Slice::FAILED, 0},
      {segdl::KEEP_UNLESS_FAILED, segdl::Slice::TRANSFERRING, 300},
      {segdl::KEEP_UNLESS_FAILED, segdl::Slice::FAILED, 0},
      {static_cast<segdl::UncompletedSliceSavePolicy>(7), segdl::Slice::FAILED, 300},
      {segdl::DISCARD_ALL, segdl::Slice::ENDED_OPEN, 300},
  };
  const std::string bytes(300, 'q');
  for (const Case& c : cases) {
    options.uncompleted_slice_save_policy = c.policy;
    segdl::Slice slice(1, 0, 2999, 0, manager);
    ASSERT_EQ(slice.start(multi, 1000, -1), segdl::SUCCESSED);
    ASSERT_TRUE(slice.appendData(bytes.data(), 300));
    slice.setStatus(c.status);
    // In every case stop leaves the cache empty and the curl handle cleared, whatever it does with
    // the bytes.
    EXPECT_EQ(slice.stop(multi), segdl::SUCCESSED);
    EXPECT_EQ(slice.capacity(), c.keptCapacity) << "policy " << c.policy << ", status " << c.status;
    EXPECT_EQ(slice.cachedByteCount(), 0);
    EXPECT_EQ(slice.curlHandle(), nullptr);
  }
}

TEST_F(SegdlSliceTest, LogsItsRangeWhenStarting) {
  std::string log;
  options.verbose_functor = [&](const std::string& line) { log += line; };
  segdl::Slice closed(1, 0, 99, 60, manager);
  ASSERT_EQ(closed.start(multi, 0, -1), segdl::SUCCESSED);
  segdl::Slice open(0, 0, -1, 500, manager);
  ASSERT_EQ(open.start(multi, 0, 1000), segdl::SUCCESSED);
  // The logged start is the first byte plus the kept count: 0 + 60 gives 60-99, and 0 + 500 gives
  // 500, with INFINITE for an open end.
  EXPECT_NE(log.find("Slice<1>, Range: 60-99.\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Slice<0>, Range: 500-INFINITE.\n"), std::string::npos) << log;
  closed.stop(multi);
  open.stop(multi);
}

}  // namespace
