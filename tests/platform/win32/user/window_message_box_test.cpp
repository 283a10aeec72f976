#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/temp_world.h"
#include "windows.h"

namespace {

using win32_standin::MessageBoxRequest;

TEST(MessageBox, ByDefaultWritesTheBoxAndAnswersItsDefaultButton) {
  struct Case {
    UINT type;
    int answer;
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
    EXPECT_EQ(written, std::string("MessageBox \"提示\": 已经达到游戏多开的个数限制！ ") + c.buttons + "\n");
  }
}

TEST(MessageBox, AnInstalledHandlerAnswersAsScripted) {
  kit::TempWorld world;
  std::vector<MessageBoxRequest> boxes;
  auto previous = win32_standin::SetMessageBoxHandler([&](const MessageBoxRequest& box) {
    boxes.push_back(box);
    return IDCANCEL;
  });
  EXPECT_TRUE(previous);  // the default one

  EXPECT_EQ(MessageBoxW(nullptr, L"Network disconnected", nullptr, MB_ICONWARNING | MB_OKCANCEL), IDCANCEL);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, L"Error");
  EXPECT_EQ(boxes[0].text, L"Network disconnected");
  EXPECT_EQ(boxes[0].buttons, (std::vector<int>{IDOK, IDCANCEL}));
  EXPECT_EQ(boxes[0].defaultButton, IDOK);
  EXPECT_EQ(boxes[0].type, MB_ICONWARNING | MB_OKCANCEL);

  EXPECT_EQ(MessageBoxW(reinterpret_cast<HWND>(0x10022), L"x", L"y", MB_OK), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_EQ(MessageBoxW(nullptr, L"x", L"y", 0x0000000F), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_MSGBOX_STYLE);
  EXPECT_EQ(boxes.size(), 1u);

  win32_standin::SetMessageBoxHandler(nullptr);
  testing::internal::CaptureStderr();
  EXPECT_EQ(MessageBoxW(nullptr, L"back", L"to default", MB_OKCANCEL), IDOK);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("back"), std::string::npos);
}

}  // namespace
