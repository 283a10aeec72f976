// The messages reach a real hall window process as the hall reads them, and a hall that stopped
// answering holds the launcher up only to the bound.
#include <gtest/gtest.h>

#include <string>

#include "channels/shared/hall_messages/hall_copy_data.h"
#include "channels/shared/hall_messages/hall_window_messenger.h"
#include "kit/hall_window_process.h"
#include "kit/temp_world.h"

namespace {

using GAMELAUNCHER::HallWindowMessenger;
using Json = nlohmann::json;

// Widens each byte to one wide character, which is only right for ASCII text; the hall's window id
// is a decimal handle string, the same string that is parsed with stoull below.
std::wstring WideOf(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// The text goes first and the exit notice second, and the hall must record them in that order. The
// text is marked type 2 and the exit notice type 1, and the exit notice carries the text "1".
TEST(HallWindowMessenger, ExitNoticeAndTokenReachTheHallAsItsPayload) {
  kit::TempWorld world;
  kit::HallWindowProcess hall(world.Path("hall"));
  HallWindowMessenger messenger;
  messenger.SetHallWnd(WideOf(hall.winId()));

  EXPECT_TRUE(messenger.SendText(L"T0k\u00e9n"));
  EXPECT_TRUE(messenger.NotifyExit());

  // Waits until exactly two WM_COPYDATA records have arrived before reading any of them, so the
  // comparison never sees a half-filled list.
  ASSERT_TRUE(hall.WaitForCopyData(2));
  const std::vector<Json> records = hall.CopyData();
  // The length counts UTF-16 units, so "T0kén" gives 5, with é as a single unit.
  const Json expected[] = {
      {{"dwData", 2}, {"cbData", 528}, {"type", 2}, {"text", "T0k\u00e9n"}, {"length", 5}, {"padded", true}},
      {{"dwData", 1}, {"cbData", 528}, {"type", 1}, {"text", "1"}, {"length", 1}, {"padded", true}},
  };
  ASSERT_EQ(records.size(), 2u);
  for (size_t i = 0; i < records.size(); ++i) {
    for (const auto& field : expected[i].items()) EXPECT_EQ(records[i][field.key()], field.value()) << i;
    // The handle sent as wParam must equal the hall's own window, checked by parsing its decimal
    // id.
    EXPECT_EQ(records[i]["wParam"], std::stoull(hall.winId())) << "wParam is the hall's own handle";
  }
}

TEST(HallWindowMessenger, WithoutAHallHandleNothingIsSent) {
  kit::TempWorld world;
  kit::HallWindowProcess hall(world.Path("hall"));
  // An empty id, a non-numeric id and "0" each leave the messenger with no handle. NotifyExit
  // still reports success, so the launcher's exit path never fails on a missing hall.
  for (const std::wstring& winId : {std::wstring(), std::wstring(L"hall"), std::wstring(L"0")}) {
    HallWindowMessenger messenger;
    messenger.SetHallWnd(winId);
    EXPECT_EQ(messenger.hallWnd(), nullptr);
    EXPECT_TRUE(messenger.NotifyExit());
  }
  // Only this messenger has a real handle, so "after" must be the first record; any message from
  // the handle-less messengers would have come before it.
  HallWindowMessenger reaching;
  reaching.SetHallWnd(WideOf(hall.winId()));
  reaching.SendText(L"after");
  ASSERT_TRUE(hall.WaitForCopyData(1));
  EXPECT_EQ(hall.CopyData().front()["text"], "after") << "the messages without a handle went nowhere";
}

TEST(HallWindowMessenger, AHungHallHoldsTheLauncherOnlyToTheBound) {
  kit::TempWorld world;
  // The hall answers one record and then stops pumping its messages, while the messenger is
  // bounded to 300 ms per send.
  kit::HallWindowProcess hall(world.Path("hall"), R"({"hangAfterRecords": 1})");
  HallWindowMessenger messenger(std::chrono::milliseconds(300));
  messenger.SetHallWnd(WideOf(hall.winId()));
  EXPECT_TRUE(messenger.SendText(L"token"));
  ASSERT_TRUE(hall.WaitUntilHung()) << hall.Describe();
  // Without the bound these would wait for the hall for ever.
  EXPECT_TRUE(messenger.SendText(L"token"));
  // Both sends after the hang still return true once the bound runs out. Only the first record
  // reached the hall.
  EXPECT_TRUE(messenger.NotifyExit());
  EXPECT_EQ(hall.CopyData().size(), 1u);
}

TEST(HallCopyData, LongTextsAreCutToWhatFitsBeforeTheNul) {
  struct CutCase {
    const char* name;
    std::wstring text;
    int32_t length;
  };
  // The text buffer keeps its last unit, index 259, for the NUL, so at most 259 units fit. With
  // 258 'a's plus an emoji, the surrogate pair would take units 258 and 259, so the whole pair is
  // dropped and 258 remain. With 257 'a's the pair ends at 258 and the length is 259.
  const CutCase cases[] = {
      {"259 characters fit", std::wstring(259, L'a'), 259},
      {"260 are cut", std::wstring(260, L'a'), 259},
      {"a thousand are cut", std::wstring(1000, L'a'), 259},
      {"a pair is not split", std::wstring(258, L'a') + L"\U0001F600", 258},
      {"a pair that fits", std::wstring(257, L'a') + L"\U0001F600", 259},
  };
  for (const CutCase& c : cases) {
    const GAMELAUNCHER::HallCopyData data = GAMELAUNCHER::MakeHallCopyData(2, c.text);
    EXPECT_EQ(data.length, c.length) << c.name;
    EXPECT_EQ(data.text[259], u'\0') << c.name;
    EXPECT_EQ(data.text[c.length], u'\0') << c.name;
  }
}

TEST(HallCopyData, AValueThatIsNoCharacterReachesTheHallAsTheReplacementCharacter) {
  // The middle value lies above U+10FFFF and is expected to arrive as U+FFFD, leaving the
  // surrounding characters untouched, for a length of three.
  const std::wstring text = {L'a', static_cast<wchar_t>(0x110000), L'b'};
  const GAMELAUNCHER::HallCopyData data = GAMELAUNCHER::MakeHallCopyData(2, text);
  EXPECT_EQ(std::u16string(data.text, static_cast<size_t>(data.length)), u"a\uFFFDb");
}

}  // namespace
