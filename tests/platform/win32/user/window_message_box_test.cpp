/*
 * Tests MessageBoxW in three modes. By default it writes one line describing the box to stderr and
 * answers with the box's default button. DV_WIN32_MESSAGE_BOX_DELAY_MS holds that answer back for
 * the given milliseconds. An installed handler receives each box as a MessageBoxRequest, and its
 * return value becomes the answer. A bad owner or style fails with a Windows error before any
 * handler runs, and installing nullptr brings the default back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "kit/plain_window.h"
#include "kit/temp_world.h"
#include "windows.h"

namespace {

using win32_standin::MessageBoxRequest;

TEST(MessageBox, ByDefaultWritesTheBoxAndAnswersItsDefaultButton) {
  struct Case {
    UINT type;
    int answer;
    // The exact end of the written line: each label in brackets in order, then an arrow and the
    // label answered. MB_DEFBUTTON4 on a two-button box falls back to the first button, Retry.
    const char* buttons;
  } cases[] = {
      {MB_OK, IDOK, "[OK] -> OK"},
      {MB_ICONWARNING | MB_OKCANCEL, IDOK, "[OK] [Cancel] -> OK"},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL, "[Yes] [No] [Cancel] -> Cancel"},
      {MB_YESNO | MB_DEFBUTTON2, IDNO, "[Yes] [No] -> No"},
      {MB_RETRYCANCEL | MB_DEFBUTTON4, IDRETRY, "[Retry] [Cancel] -> Retry"},  // no fourth button
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxW(nullptr, L"已经达到游戏多开的个数限制！", L"提示", c.type), c.answer);
    std::string written = testing::internal::GetCapturedStderr();
    // The line is "MessageBox", the caption in quotes, a colon, the text, one space, then the
    // buttons.
    EXPECT_EQ(written, std::string("MessageBox \"提示\": 已经达到游戏多开的个数限制！ ") + c.buttons + "\n");
  }
}

// A test holds a box open as a person who has not answered yet; a box over a window names it.
TEST(MessageBox, ByDefaultNamesItsOwnerAndAnswersAfterTheDelayGiven) {
  kit::TempWorld world;
  world.SetEnv("DV_WIN32_MESSAGE_BOX_DELAY_MS", "300");
  HWND owner = kit::CreatePlainWindow(WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
  ASSERT_NE(owner, nullptr);
  SetWindowTextW(owner, L"Demo game");
  testing::internal::CaptureStderr();
  const auto shown = std::chrono::steady_clock::now();
  EXPECT_EQ(MessageBoxW(owner, L"Network disconnected", L"Warning", MB_ICONWARNING | MB_OKCANCEL), IDOK);
  // Elapsed time is measured around the call, so an answer that arrives sooner than the 300 ms
  // delay fails here.
  EXPECT_GE(std::chrono::steady_clock::now() - shown, std::chrono::milliseconds(300)) << "answered before the delay";
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "MessageBox \"Warning\" owned by \"Demo game\": Network disconnected [OK] [Cancel] -> OK\n");
  DestroyWindow(owner);
}

TEST(MessageBox, AnInstalledHandlerAnswersAsScripted) {
  kit::TempWorld world;
  std::vector<MessageBoxRequest> boxes;
  auto previous = win32_standin::SetMessageBoxHandler([&](const MessageBoxRequest& box) {
    boxes.push_back(box);
    return IDCANCEL;
  });
  // The handler returned for the first installation is the default one, so it is non-empty.
  EXPECT_TRUE(previous);  // the default one

  EXPECT_EQ(MessageBoxW(nullptr, L"Network disconnected", nullptr, MB_ICONWARNING | MB_OKCANCEL), IDCANCEL);
  ASSERT_EQ(boxes.size(), 1u);
  // A null caption reaches the handler as "Error".
  EXPECT_EQ(boxes[0].caption, L"Error");
  EXPECT_EQ(boxes[0].text, L"Network disconnected");
  EXPECT_EQ(boxes[0].buttons, (std::vector<int>{IDOK, IDCANCEL}));
  EXPECT_EQ(boxes[0].defaultButton, IDOK);
  EXPECT_EQ(boxes[0].type, MB_ICONWARNING | MB_OKCANCEL);

  // A made-up owner handle fails with 0 and ERROR_INVALID_WINDOW_HANDLE, and the handler is not
  // called for it.
  EXPECT_EQ(MessageBoxW(reinterpret_cast<HWND>(0x10022), L"x", L"y", MB_OK), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_EQ(MessageBoxW(nullptr, L"x", L"y", 0x0000000F), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_MSGBOX_STYLE);
  // Neither failing call reached the handler, so the one box recorded earlier is still the only
  // one.
  EXPECT_EQ(boxes.size(), 1u);

  // Installing nullptr restores the default, which writes to stderr again and answers OK.
  win32_standin::SetMessageBoxHandler(nullptr);
  testing::internal::CaptureStderr();
  EXPECT_EQ(MessageBoxW(nullptr, L"back", L"to default", MB_OKCANCEL), IDOK);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("back"), std::string::npos);
}

}  // namespace
