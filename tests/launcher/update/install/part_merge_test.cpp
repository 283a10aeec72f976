/*
 * Checks MergeParts, which writes part files one after another into a target, and CopyInBlocks,
 * which moves a given byte count from a reader to a writer in blocks of at most a set size. The
 * merge cases vary part and block sizes over a target left longer than the result. The failure
 * cases check the detail naming a missing part or a target that cannot be created; the block cases
 * check a size past 32 bits and a source that ends early.
 */
#include "update/install/part_merge.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "kit/temp_world.h"
#include "support/text/text_conversion.h"

namespace {

using GAMELAUNCHER::Utf8ToWide;

struct MergeCase {
  const char* name;
  std::vector<std::string> parts;
  std::size_t blockBytes;
};

void PrintTo(const MergeCase& value, std::ostream* out) { *out << value.name; }

class PartMergeTest : public testing::TestWithParam<MergeCase> {};

TEST_P(PartMergeTest, TargetIsThePartsInOrder) {
  kit::TempWorld world;
  std::vector<std::wstring> paths;
  std::string joined;
  for (std::size_t i = 0; i < GetParam().parts.size(); ++i) {
    paths.push_back(Utf8ToWide(world.WriteFile("dl/game_package_" + std::to_string(i), GetParam().parts[i])));
    joined += GetParam().parts[i];
  }
  // Longer than the joined parts, so an exact match shows the target is truncated, not overwritten
  // in place.
  const std::string target = world.WriteFile("dl/tmpGamePackageData.zip", "left from an earlier run, longer than all");
  std::string detail;
  ASSERT_TRUE(GAMELAUNCHER::MergeParts(paths, Utf8ToWide(target), detail, GetParam().blockBytes)) << detail;
  EXPECT_EQ(kit::ReadFile(target), joined);
}

// Blocks of 3 split the 16- and 11-byte parts into 5 and 3 full blocks with 1 and 2 bytes over;
// blocks of 4 meet 4-byte parts exactly; an empty part adds nothing.
INSTANTIATE_TEST_SUITE_P(Parts, PartMergeTest,
                         testing::Values(MergeCase{"BlockLargerThanParts", {"PK-one-", "two-", "three"}, 4096},
                                         MergeCase{"BlocksSmallerThanParts", {"0123456789abcdef", "ghijklmnopq"}, 3},
                                         MergeCase{"PartOfExactlyOneBlock", {"abcd", "efgh"}, 4},
                                         MergeCase{"EmptyPartInTheMiddle", {"head-", "", "tail"}, 2}),
                         [](const testing::TestParamInfo<MergeCase>& named) { return std::string(named.param.name); });

TEST(PartMergeFailureTest, MissingPartIsNamed) {
  kit::TempWorld world;
  const std::wstring present = Utf8ToWide(world.WriteFile("dl/game_package_0", "data"));
  const std::wstring missing = Utf8ToWide(world.Path("dl/game_package_1"));
  std::string detail;
  // The present part comes first; the detail names the missing one after a fixed prefix.
  EXPECT_FALSE(GAMELAUNCHER::MergeParts({present, missing}, Utf8ToWide(world.Path("dl/merged.zip")), detail));
  EXPECT_EQ(detail, "uzip package of file not exist:" + world.Path("dl/game_package_1"));
}

TEST(PartMergeFailureTest, UncreatableTargetIsNamed) {
  kit::TempWorld world;
  const std::wstring part = Utf8ToWide(world.WriteFile("dl/game_package_0", "data"));
  const std::string target = world.root() + "/no/such/folder/merged.zip";
  std::string detail;
  EXPECT_FALSE(GAMELAUNCHER::MergeParts({part}, Utf8ToWide(target), detail));
  // Only the start is compared, since a system error code follows it.
  EXPECT_EQ(detail.rfind("uzip package of create file error:" + target + ", code: ", 0), 0u) << detail;
}

// A part past 4 GiB goes through whole: sizes and counts are 64-bit, and memory is one block. The
// bytes are not stored; only their count and the block sizes are looked at.
TEST(CopyInBlocksTest, SizePast32BitsGoesThroughInBlocks) {
  // 2^32 + 3 = 4294967299 bytes in blocks of 2^20 make 4096 full blocks and a last ask of 3 bytes,
  // so the last ask is cut to what remains.
  constexpr std::int64_t kSize = (std::int64_t{1} << 32) + 3;
  constexpr std::size_t kBlock = std::size_t{1} << 20;
  std::int64_t read = 0;
  std::int64_t written = 0;
  std::size_t largestAsk = 0;
  std::size_t lastAsk = 0;
  const bool copied = GAMELAUNCHER::CopyInBlocks(
      kSize,
      [&](char*, std::size_t capacity) {
        // The buffer is never touched and the full capacity is claimed as read, so no memory holds
        // the bytes.
        largestAsk = std::max(largestAsk, capacity);
        lastAsk = capacity;
        read += static_cast<std::int64_t>(capacity);
        return static_cast<std::int64_t>(capacity);
      },
      [&](const char*, std::size_t bytes) {
        written += static_cast<std::int64_t>(bytes);
        return true;
      },
      kBlock);
  EXPECT_TRUE(copied);
  EXPECT_EQ(read, kSize);
  EXPECT_EQ(written, kSize);
  EXPECT_EQ(largestAsk, kBlock);
  EXPECT_EQ(lastAsk, 3u);
}

TEST(CopyInBlocksTest, SourceEndingEarlyFails) {
  std::int64_t left = 10;
  const bool copied = GAMELAUNCHER::CopyInBlocks(
      25,
      [&](char*, std::size_t capacity) {
        // The source holds 10 of the 25 bytes: it gives 4, 4 and 2, then 0 with 15 still owed.
        const std::int64_t given = std::min<std::int64_t>(left, static_cast<std::int64_t>(capacity));
        left -= given;
        return given;
      },
      [](const char*, std::size_t) { return true; }, 4);
  EXPECT_FALSE(copied);
}

}  // namespace
