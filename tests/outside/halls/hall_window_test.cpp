// The hall window stand-in as a real process: each hall record sent to it lands in its record as
// the launcher sent it, and a hall told to stop answering is seen as hung by senders that ask.
#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "kit/hall_window_process.h"
#include "kit/temp_world.h"
#include "kit/wait.h"
#include "windows.h"

namespace {

using nlohmann::json;

// The halls' 528-byte payload: int32 type, 260 UTF-16 units, int32 length; little-endian.
std::vector<unsigned char> HallPayload(int32_t type, const std::u16string& text, int32_t length) {
  std::vector<unsigned char> bytes(528, 0);
  std::memcpy(bytes.data(), &type, 4);
  for (size_t i = 0; i < text.size() && i < 260; ++i) {
    bytes[4 + 2 * i] = static_cast<unsigned char>(text[i] & 0xFF);
    bytes[5 + 2 * i] = static_cast<unsigned char>(text[i] >> 8);
  }
  std::memcpy(bytes.data() + 524, &length, 4);
  return bytes;
}

// SendMessageTimeoutW as the launcher sends to a hall: 0 when the hall did not take it.
LRESULT SendToHall(HWND hall, ULONG_PTR dwData, std::vector<unsigned char> payload, UINT flags, UINT timeoutMs) {
  COPYDATASTRUCT data{dwData, static_cast<DWORD>(payload.size()), payload.data()};
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(hall, WM_COPYDATA, reinterpret_cast<WPARAM>(hall), reinterpret_cast<LPARAM>(&data), flags,
                             timeoutMs, &result);
}

TEST(HallWindowStandIn, RecordsEachMessageAsItCame) {
  kit::TempWorld world;
  kit::HallWindowProcess hall(world.Path("hall"));
  const json wParam = reinterpret_cast<uintptr_t>(hall.hwnd());
  const std::u16string longest(260, u'x');
  struct Case {
    const char* name;
    ULONG_PTR dwData;
    std::vector<unsigned char> payload;
    json expected;
  } cases[] = {
      {"exit notice",
       1,
       HallPayload(1, u"1", 1),
       {{"dwData", 1}, {"cbData", 528}, {"type", 1}, {"text", "1"}, {"length", 1}, {"padded", true}}},
      {"token beyond ASCII",
       2,
       HallPayload(2, u"T-\u00f6\U0001F600", 5),
       {{"dwData", 2}, {"cbData", 528}, {"type", 2}, {"text", "T-\u00f6\U0001F600"}, {"length", 5}, {"padded", true}}},
      {"text field without its NUL",
       2,
       HallPayload(2, longest, 260),
       {{"dwData", 2},
        {"cbData", 528},
        {"type", 2},
        {"text", std::string(260, 'x')},
        {"length", 260},
        {"padded", false}}},
      {"a byte after the NUL",
       2,
       [] {
         std::vector<unsigned char> payload = HallPayload(2, u"ab", 2);
         payload[4 + 2 * 5] = 'z';
         return payload;
       }(),
       {{"dwData", 2}, {"cbData", 528}, {"type", 2}, {"text", "ab"}, {"length", 2}, {"padded", false}}},
      {"payload of another size", 7, std::vector<unsigned char>(16, 1), {{"dwData", 7}, {"cbData", 16}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(SendToHall(hall.hwnd(), c.dwData, c.payload, SMTO_ABORTIFHUNG, 10000), 0) << GetLastError();
    json expected = c.expected;
    expected["event"] = "CopyData";
    expected["wParam"] = wParam;
    // The hall records before it answers.
    EXPECT_EQ(hall.CopyData().back(), expected);
  }
  EXPECT_EQ(hall.CopyData().size(), std::size(cases));

  ASSERT_TRUE(PostMessageW(hall.hwnd(), WM_CLOSE, 0, 0));
  EXPECT_EQ(hall.process().Wait(), 0);
  EXPECT_FALSE(IsWindow(hall.hwnd()));
}

TEST(HallWindowStandIn, StopsAnsweringAfterTheScriptedRecords) {
  kit::TempWorld world;
  kit::HallWindowProcess hall(world.Path("hall"), R"({"hangAfterRecords": 1, "hungAfterMs": 0})");
  // Sent without the flag: with no grace the hall counts as hung whenever it is busy.
  ASSERT_NE(SendToHall(hall.hwnd(), 2, HallPayload(2, u"T", 1), SMTO_NORMAL, 10000), 0);
  ASSERT_TRUE(hall.WaitUntilHung()) << hall.Describe();

  // Refused at once, not after the hour: the wait is cut short by ending the hall when it fails.
  std::atomic<bool> refused{false};
  std::thread sender([&] {
    SetLastError(0);
    refused = SendToHall(hall.hwnd(), 1, HallPayload(1, u"1", 1), SMTO_ABORTIFHUNG, 3600 * 1000) == 0 &&
              GetLastError() == ERROR_TIMEOUT;
  });
  const bool refusedInTime = kit::WaitUntil([&] { return refused.load(); });
  if (!refusedInTime) hall.process().Kill(SIGKILL);
  sender.join();
  EXPECT_TRUE(refusedInTime);
  // Without the flag the sender waits out its bound.
  SetLastError(0);
  EXPECT_EQ(SendToHall(hall.hwnd(), 1, HallPayload(1, u"1", 1), SMTO_NORMAL, 200), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
  EXPECT_EQ(hall.CopyData().size(), 1u);
  EXPECT_TRUE(IsWindow(hall.hwnd()));
}

// Messages that wait in the queue when the last scripted one is taken find the hall hung too: the
// hall is stopped while they are sent, so all of them are there when it looks again.
TEST(HallWindowStandIn, MessagesWaitingBehindTheLastScriptedOneAreNotTaken) {
  kit::TempWorld world;
  kit::HallWindowProcess hall(world.Path("hall"), R"({"hangAfterRecords": 1})");
  ASSERT_EQ(kill(hall.process().pid(), SIGSTOP), 0);
  for (int32_t type : {2, 1, 1, 1, 1, 1, 1, 1}) {
    // The sender gives up on the stopped hall; its message stays queued. Any other error would
    // mean it never reached the hall.
    EXPECT_EQ(SendToHall(hall.hwnd(), type, HallPayload(type, u"m", 1), SMTO_NORMAL, 100), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
  }
  ASSERT_EQ(kill(hall.process().pid(), SIGCONT), 0);
  ASSERT_TRUE(hall.WaitUntilHung()) << hall.Describe();
  const std::vector<json> taken = hall.CopyData();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0]["type"], 2);
}

TEST(HallWindowStandIn, AnUnusableScriptOpensNoWindow) {
  kit::TempWorld world;
  EXPECT_THROW(kit::HallWindowProcess(world.Path("hall"), R"({"hangAfterRecords": -1})"), std::runtime_error);
  const std::vector<json> record = kit::RecordLines(world.Path("hall/hall_window.record"));
  ASSERT_EQ(record.size(), 1u);
  EXPECT_EQ(record[0].value("event", ""), "ScriptError");
}

}  // namespace
