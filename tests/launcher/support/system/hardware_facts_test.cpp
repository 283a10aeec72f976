/*
 * Processor count, memory, the clock and disk space in whole gigabytes, for the drive letters that
 * DV_WIN32_DRIVES maps onto directories; expected sizes come from statvfs on the same directories.
 */
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "kit/temp_world.h"
#include "support/system/hardware_facts.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

int WholeGb(unsigned long long bytes) {
  // Scales by 1/1024 three times in float and truncates toward zero, so 1,610,612,736 bytes (1.5
  // GiB) gives 1.
  return static_cast<int>(static_cast<float>(bytes) * (1.0f / 1024.0f) * (1.0f / 1024.0f) * (1.0f / 1024.0f));
}

TEST(HardwareFacts, ProcessorsMemoryAndClock) {
  kit::TempWorld world;
  world.SetEnv("DV_WIN32_PROCESSORS", "6");
  world.SetEnv("DV_WIN32_MEMORY", "16384,8000");
  EXPECT_EQ(GetProcessorCount(), 6);
  // Only the first of the two numbers set above is reported as total memory.
  EXPECT_EQ(GetTotalMemoryMb(), 16384);
  auto now = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
  auto reported = static_cast<long long>(GetLocalTimeMs());
  // Allows two seconds between the two clock reads.
  EXPECT_LT(std::abs(reported - now.count()), 2000);
}

TEST(HardwareFacts, DiskSpace) {
  kit::TempWorld world;
  std::filesystem::create_directories(world.Path("usb"));
  world.SetEnv("DV_WIN32_DRIVES", "C:=" + world.root() + ";D:=" + world.root() + ";E:=" + world.Path("usb") +
                                      ",removable;F:=" + world.Path("missing"));
  struct statvfs volume {};
  ASSERT_EQ(statvfs(world.root().c_str(), &volume), 0);
  int total = WholeGb(static_cast<unsigned long long>(volume.f_blocks) * volume.f_frsize);
  // f_bavail counts the blocks available to an unprivileged user.
  int available = WholeGb(static_cast<unsigned long long>(volume.f_bavail) * volume.f_frsize);

  int totalGb = -1;
  int freeGb = -1;
  EXPECT_EQ(GetFixedDrivesSpaceGb(&totalGb, &freeGb), 1);  // C: and D:; not the removable E: or the empty F:
  EXPECT_EQ(totalGb, 2 * total);
  // Free space can change between the statvfs call and the drive reads, so the sum may differ by
  // up to 2 GB.
  EXPECT_NEAR(freeGb, 2 * available, 2);

  EXPECT_TRUE(GetDiskSpaceGb(L"D:\\", &totalGb, &freeGb));
  EXPECT_EQ(totalGb, total);
  EXPECT_FALSE(GetDiskSpaceGb(L"F:\\", &totalGb, &freeGb));
  EXPECT_FALSE(GetDiskSpaceGb(Utf8ToWide(world.Path("nothing/here")), &totalGb, &freeGb));

  std::wstring root = L"unchanged";
  EXPECT_TRUE(IsDiskSpaceShort(L"game", 0, root));  // no separator
  EXPECT_EQ(root, L"unchanged");
  EXPECT_FALSE(IsDiskSpaceShort(L"D:\\Games\\x", 1, root));
  EXPECT_EQ(root, L"D:\\");
  // ~0ULL bytes is more than any drive holds, so it is always short.
  EXPECT_TRUE(IsDiskSpaceShort(L"D:\\Games\\x", ~0ULL, root));
  EXPECT_TRUE(IsDiskSpaceShort(L"F:\\Games", 1, root));  // nothing free where nothing can be asked
}

}  // namespace
}  // namespace GAMELAUNCHER
