// The status texts by index and the anti-addiction notices by forbid status.
#include <gtest/gtest.h>

#include <string>

#include "UIlib.h"
#include "core/app/state/status_texts.h"

namespace GAMELAUNCHER {
namespace {

// The last two rows check that indexes past the table, whether just past it (24) or far past it,
// give an empty text rather than failing.
TEST(StatusTexts, TextsByIndex) {
  struct Case {
    int index;
    std::string text;
  } cases[] = {
      {0, "Initializing..."},
      {4, "Downloading game..."},
      {8, "hash verify not pass"},
      {9, "Installing..."},
      {17, "Verification failed."},
      {21, "Game is running..."},
      {23, "Game launch timeout"},
      {24, ""},
      {-1, ""},
  };
  // The cast turns -1 into the largest unsigned value, so that row tests the far end of the range.
  for (const Case& c : cases) EXPECT_EQ(GetStatusName(static_cast<unsigned>(c.index)), c.text) << c.index;
}

// Indexes 0 to 29 are checked; only 4, 5, 6 and 7 may count as downloads.
TEST(StatusTexts, OnlyTheFourDownloadStatesAreDownloads) {
  for (uint16_t index = 0; index < 30; ++index) EXPECT_EQ(IsDownloadStatus(index), index >= 4 && index <= 7) << index;
}

TEST(StatusTexts, AntiAddictionNoticesHaveTheirAgeAndAmount) {
  // The resource manager is a shared instance, so its text map is reset first and the notices are
  // read from a fresh map.
  DuiLib::CResourceManager::GetInstance()->ResetTextMap();
  struct Case {
    unsigned status;
    std::wstring text;
  } cases[] = {
      {0, L""},
      {1, L"You are below age 8, due to anti-addiction regulations, you cannot recharge."},
      {2, L"You are below age 16, due to anti-addiction regulations, you cannot pay more than 50 in a single order."},
      {3, L"You are below age 16, due to anti-addiction regulations, you cannot pay more than 200 per month."},
      {4, L"You are below age 18, due to anti-addiction regulations, you cannot pay more than 100 in a single order."},
      {5, L"You are below age 18, due to anti-addiction regulations, you cannot pay more than 400 per month."},
      {6, L""},
  };
  // Status 0 and status 6 both give an empty text: only statuses 1 to 5 have a notice.
  for (const Case& c : cases) EXPECT_EQ(GetAntiAddictionText(c.status), c.text) << c.status;
}

}  // namespace
}  // namespace GAMELAUNCHER
