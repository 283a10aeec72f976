// The skins and language files of the repository's res/ folder, loaded as the launcher loads them.
#include <gtest/gtest.h>

#include <thread>

#include <pugixml.hpp>

#include "duilib_test_support.h"
#include "kit/wait.h"

namespace {

using namespace duilib_test;
namespace Inspect = DuiLib::Inspect;
using DuiLib::CPaintManagerUI;
using DuiLib::CResourceManager;

// Before each test, loads the repository's resource folder and its res.xml index in file mode. The
// tests then open the message-box skins and language files through TestWindow and Inspect: they
// check the controls each skin must hold, closing a modal box from a worker thread, text lookup by
// the current language, and the language list. TearDown calls CPaintManagerUI::Term so the index,
// texts and resource settings do not carry over into the next test. UseLanguage reads a language
// file by its resource id, records that code as current and loads its texts.
class RepositorySkins : public ::testing::Test {
 protected:
  void SetUp() override {
    CPaintManagerUI::SetResourceType(DuiLib::UILIB_FILE);
    CPaintManagerUI::SetResourcePath(Wide(DV_RES_DIR).c_str());
    ASSERT_TRUE(CResourceManager::GetInstance()->LoadResource(L"res.xml"));
  }
  void TearDown() override { CPaintManagerUI::Term(); }

  static void UseLanguage(const wchar_t* code) {
    std::string text;
    ASSERT_TRUE(CResourceManager::GetInstance()->ReadResource(code, text));
    CResourceManager::GetInstance()->SetLanguage(code);
    ASSERT_TRUE(CResourceManager::GetInstance()->LoadLanguage(text));
  }

  kit::TempWorld world;
};

TEST_F(RepositorySkins, AModalBoxIsClosedFromAWorkerAndHandsBackItsResult) {
  TestWindow box(L"MsgBoxWnd", L"XML_MSGBOX");
  // The window is created with zero size; the skin supplies the real size, and CenterWindow then
  // places it.
  ASSERT_NE(box.Create(nullptr, L"Notice", WS_POPUP, WS_EX_TOPMOST, 0, 0, 0, 0), nullptr);
  box.CenterWindow();
  std::atomic<bool> clicked{false};
  std::thread driver([&clicked] {
    HWND hwnd = nullptr;
    if (!kit::WaitUntil([&] { return (hwnd = Inspect::FirstWindowOfClass(L"MsgBoxWnd")) != nullptr; })) return;
    clicked = Inspect::Click(hwnd, L"closebtn");
  });
  EXPECT_EQ(box.ShowModal(), static_cast<UINT>(IDOK));
  driver.join();
  EXPECT_TRUE(clicked);
}

TEST_F(RepositorySkins, TheMessageBoxesHoldTheirControls) {
  struct Case {
    const wchar_t* skin;
    bool cancelShown;
  } cases[] = {{L"XML_MSGBOX", false}, {L"XML_MSGBOX2", true}};
  for (const Case& c : cases) {
    TestWindow box(L"SkinCheck", c.skin);
    HWND hwnd = box.CreateTopLevel();
    ASSERT_NE(hwnd, nullptr) << std::string(c.skin, c.skin + wcslen(c.skin));
    // btn_cancle is spelled as the skins name it.
    for (const wchar_t* name : {L"wnd_title", L"content", L"btn_apply", L"btn_cancle", L"closebtn"}) {
      EXPECT_TRUE(Inspect::ReadControl(hwnd, name)) << std::string(name, name + wcslen(name));
    }
    // The cancel button is hidden in XML_MSGBOX and visible in XML_MSGBOX2.
    EXPECT_EQ(Inspect::ReadControl(hwnd, L"btn_cancle")->visible, c.cancelShown);
    RECT rect{0, 0, 0, 0};
    GetWindowRect(hwnd, &rect);
    EXPECT_GT(rect.right - rect.left, 0) << "the skin gives the size";
    DestroyWindow(hwnd);
  }
}

TEST_F(RepositorySkins, TextsComeFromTheCurrentLanguageOrAreTheirId) {
  UseLanguage(L"zh_CN");
  CResourceManager& resources = *CResourceManager::GetInstance();
  EXPECT_EQ(resources.GetText(L"Notice"), L"提示");
  EXPECT_EQ(resources.GetText(L"Please restart the game."), L"请重新启动游戏。");
  // An id with no translation comes back unchanged.
  EXPECT_EQ(resources.GetText(L"Not translated"), L"Not translated");
  TestWindow box(L"ChineseBox", L"XML_MSGBOX");
  HWND hwnd = box.CreateTopLevel();
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(Inspect::ReadControl(hwnd, L"btn_apply")->text, L"确定");

  UseLanguage(L"en");
  EXPECT_EQ(resources.GetText(L"Notice"), L"Notice");
  // ReloadText pushes the en texts into the window that is already open, so its button now reads
  // OK.
  resources.ReloadText();
  EXPECT_EQ(Inspect::ReadControl(hwnd, L"btn_apply")->text, L"OK");
  DestroyWindow(hwnd);
}

TEST_F(RepositorySkins, TheLanguageListNamesALanguageFileForEachItem) {
  std::string list;
  ASSERT_TRUE(CResourceManager::GetInstance()->ReadResource(L"XML_LANG_LIST", list));
  pugi::xml_document document;
  ASSERT_TRUE(document.load_buffer(list.data(), list.size()));
  int items = 0;
  // Each item's key is the resource id of a language file, and that file must be readable and must
  // load as texts.
  for (pugi::xml_node item : document.child("language").children("item")) {
    ++items;
    std::string code = item.attribute("key").value();
    std::string text;
    EXPECT_TRUE(CResourceManager::GetInstance()->ReadResource(Wide(code).c_str(), text)) << code;
    EXPECT_TRUE(CResourceManager::GetInstance()->LoadLanguage(text)) << code;
  }
  EXPECT_GE(items, 2);
}

}  // namespace
