/*
 * Supports the toolkit tests with a resource folder and a configurable window. DuiTest points the
 * toolkit's resource path at world/res in SetUp and calls Term in TearDown. Each AddResource
 * writes its file there, rewrites res.xml from every id added so far and loads the index again.
 * TestWindow takes its class name and skin at construction, runs the test's init, custom-message
 * and final hooks, and records each notification under a mutex for Seen() to copy. DrainPosted
 * runs the calling thread's message loop until a marker it posted itself comes back.
 */
#include "duilib_test_support.h"

namespace duilib_test {

void DuiTest::SetUp() { DuiLib::CPaintManagerUI::SetResourcePath(Wide(world.Path("res")).c_str()); }

void DuiTest::TearDown() { DuiLib::CPaintManagerUI::Term(); }

void DuiTest::AddResource(const std::string& id, const std::string& path, const std::string& content) {
  world.WriteFile("res/" + path, content);
  index_[id] = path;
  std::string index = "<Res>\n";
  // index_ is a std::map, so items are written sorted by id, and a repeated id keeps only its last
  // path.
  for (const auto& [name, file] : index_) index += "  <Item name=\"" + name + "\" path=\"" + file + "\"/>\n";
  world.WriteFile("res/res.xml", index + "</Res>\n");
  ASSERT_TRUE(DuiLib::CResourceManager::GetInstance()->LoadResource(L"res.xml"));
}

void DuiTest::AddSkin(const std::string& id, const std::string& skinXml) {
  AddResource(id, "xml/" + id + ".xml", skinXml);
}

std::wstring Wide(const std::string& text) {
  // The first call only measures the UTF-16 length; the second fills a string of exactly that
  // length.
  int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

std::string Skin(const std::string& controls, const std::string& size) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Window size=\"" + size + "\">\n" + controls + "\n</Window>\n";
}

TestWindow::TestWindow(std::wstring className, std::wstring skin)
    : className_(std::move(className)), skin_(std::move(skin)) {}

std::vector<std::wstring> TestWindow::Seen() const {
  std::lock_guard<std::mutex> guard(lock_);
  return seen_;
}

HWND TestWindow::CreateTopLevel(HWND owner, DWORD style) { return Create(owner, L"test window", style, 0, 0, 0, 0, 0); }

LPCWSTR TestWindow::GetWindowClassName() const { return className_.c_str(); }

std::wstring TestWindow::GetSkinFile() { return skin_; }

void TestWindow::InitWindow() {
  if (onInit) onInit(*this);
}

void TestWindow::Notify(DuiLib::TNotifyUI& msg) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    seen_.push_back(msg.sType + L":" + (msg.pSender ? msg.pSender->GetName() : std::wstring()));
  }
  WindowImplBase::Notify(msg);
}

LRESULT TestWindow::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  return onCustom ? onCustom(uMsg, wParam, lParam, bHandled) : 0;
}

void TestWindow::OnFinalMessage(HWND hWnd) {
  WindowImplBase::OnFinalMessage(hWnd);
  if (onFinal) onFinal();
  // This runs last, once the base class and onFinal have finished with a live object.
  if (deleteOnFinal) delete this;
}

}  // namespace duilib_test

namespace duilib_test {

void DrainPosted() {
  constexpr UINT kMarker = WM_APP + 0x2FFF;
  PostThreadMessageW(GetCurrentThreadId(), kMarker, 0, 0);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    // Only the thread message carrying the marker stops the loop, so every message posted before
    // it is dispatched first. A WM_QUIT ends the loop earlier.
    if (msg.hwnd == nullptr && msg.message == kMarker) return;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

}  // namespace duilib_test
