// Helpers of the toolkit tests: a temporary resource folder with its skin index, and a window whose
// parts a test sets.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UIlib.h"
#include "kit/temp_world.h"

namespace duilib_test {

// A fresh world whose resource folder is world/res/, with an index written by the test.
class DuiTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the file under res/ and registers it under the id (the index is written and loaded
  // again).
  void AddResource(const std::string& id, const std::string& path, const std::string& content);
  // A skin registered under the id, in res/xml/.
  void AddSkin(const std::string& id, const std::string& skinXml);

  kit::TempWorld world;

 private:
  std::map<std::string, std::string> index_;
};

std::wstring Wide(const std::string& text);

// A skin of the given size around the controls' XML.
std::string Skin(const std::string& controls, const std::string& size = "400,300");

// A toolkit window whose class name, skin and hooks the test sets. It records every notification
// as "type:sender".
class TestWindow : public DuiLib::WindowImplBase {
 public:
  TestWindow(std::wstring className, std::wstring skin);

  std::function<void(TestWindow& self)> onInit;
  std::function<LRESULT(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled)> onCustom;
  std::function<void()> onFinal;
  bool deleteOnFinal = false;

  std::vector<std::wstring> Seen() const;
  DuiLib::CPaintManagerUI& Manager() { return m_pm; }
  HWND CreateTopLevel(HWND owner = nullptr, DWORD style = WS_POPUP | WS_VISIBLE);

 protected:
  LPCWSTR GetWindowClassName() const override;
  std::wstring GetSkinFile() override;
  void InitWindow() override;
  void Notify(DuiLib::TNotifyUI& msg) override;
  LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  void OnFinalMessage(HWND hWnd) override;

 private:
  std::wstring className_;
  std::wstring skin_;
  mutable std::mutex lock_;
  std::vector<std::wstring> seen_;
};

// Dispatches every message already posted to the calling thread, and what they post in turn
// before the marker this posts behind them.
void DrainPosted();

}  // namespace duilib_test
