#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "block_writer.h"
#include "kit/temp_world.h"
#include "target_file.h"

namespace {

// A writer whose cache holds two blocks of 1000 bytes.
class SegdlBlockWriterTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(file->create(3000)); }

  kit::TempWorld world;
  std::shared_ptr<segdl::TargetFile> file = std::make_shared<segdl::TargetFile>(world.Path("data.segdl"));
  segdl::BlockWriter writer{file, 2000};
};

// The cache bounds the blocks being filled too: with one block being filled and one queued, the
// next block is the queued one once it is written, not a third.
TEST_F(SegdlBlockWriterTest, AFullCacheWaitsForAWrittenBlockAndUsesItAgain) {
  segdl::CacheBlock filling = writer.takeBlock(1000);
  segdl::CacheBlock queued = writer.takeBlock(1000);
  ASSERT_TRUE(filling && queued);
  std::memset(queued.bytes.get(), 'q', 1000);
  const char* queuedMemory = queued.bytes.get();
  segdl::int64 written = -1;
  writer.submit(1000, std::move(queued), 1000, [&](segdl::int64 count) { written = count; });
  segdl::CacheBlock next = writer.takeBlock(1000);
  EXPECT_EQ(next.bytes.get(), queuedMemory);
  EXPECT_EQ(written, 1000);
  EXPECT_EQ(kit::ReadFile(file->filePath()).substr(1000, 1000), std::string(1000, 'q'));
  writer.giveBack(std::move(filling));
  writer.giveBack(std::move(next));
}

// Blocks being filled never come back by themselves: past the limit with nothing to write, a
// slice still gets its block instead of waiting for ever.
TEST_F(SegdlBlockWriterTest, WithNothingLeftToWriteTheLimitGivesWay) {
  segdl::CacheBlock first = writer.takeBlock(1000);
  segdl::CacheBlock second = writer.takeBlock(1000);
  segdl::CacheBlock third = writer.takeBlock(1000);
  EXPECT_TRUE(first && second && third);
}

}  // namespace
