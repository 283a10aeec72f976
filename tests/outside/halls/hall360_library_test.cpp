// "360GameLauncher.dll" loaded for real, by its full path as the launcher loads it: the scripted
// authentication result, the game's window left disabled and at the bottom as under the hall's
// prompt, and every call in the record.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/hall_stand_ins.h"
#include "kit/plain_window.h"
#include "kit/temp_world.h"
#include "windows.h"

namespace {

using nlohmann::json;
using Hall360AuthFn = int (*)(HWND);
using Hall360PayFn = void (*)(const char*);
using Hall360OpenFn = void (*)();

// The record stores a window as the numeric value of its handle, so the expected entry is built
// from the same HWND, widened through uintptr_t to a 64-bit integer.
std::uint64_t Hall360HandleNumber(HWND window) {
  return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(window));
}

// Each Load places a fresh copy of the library with its own script and keeps pointers to its three
// exports; those pointers are only usable between a Load and the next Unload.
class Hall360LibraryTest : public ::testing::Test {
 protected:
  // Unloading here frees the module even when an ASSERT in the test body returned early.
  void TearDown() override { Unload(); }

  void Load(const std::string& script) {
    // The previous copy is freed first, so each case runs against a library loaded from its own
    // script.
    Unload();
    // The first Load uses the folder app1, the next app2, and so on, so every case has its own
    // script and its own record.
    folder_ = world_.Path("app" + std::to_string(++loads_));
    const std::string path = kit::PlaceHall360Library(folder_, script);
    // With a full path, LOAD_WITH_ALTERED_SEARCH_PATH makes the library's folder the first place
    // searched for its dependencies.
    module_ = LoadLibraryExW(std::filesystem::path(path).wstring().c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    ASSERT_NE(module_, nullptr);
    auth_ = reinterpret_cast<Hall360AuthFn>(GetProcAddress(module_, "QH_UserAuthentic"));
    pay_ = reinterpret_cast<Hall360PayFn>(GetProcAddress(module_, "QH_OpenPayUrl"));
    open_ = reinterpret_cast<Hall360OpenFn>(GetProcAddress(module_, "QH_Open360Game"));
    ASSERT_TRUE(auth_ && pay_ && open_);
  }
  void Unload() {
    if (module_) FreeLibrary(module_);
    // Resetting the handle makes a second Unload, as from TearDown after a test's own call, do
    // nothing.
    module_ = nullptr;
  }

  kit::TempWorld world_;
  int loads_ = 0;
  std::string folder_;
  HMODULE module_ = nullptr;
  Hall360AuthFn auth_ = nullptr;
  Hall360PayFn pay_ = nullptr;
  Hall360OpenFn open_ = nullptr;
};

TEST_F(Hall360LibraryTest, AuthenticationAnswersTheScriptAndLeavesTheGameUnderThePrompt) {
  struct Case {
    const char* name;
    std::string script;
    int result;
  } cases[] = {
      {"no script", "{}", 2},
      {"refused", R"({"authResult": 0})", 0},
      {"usable", R"({"authResult": 1})", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.script);
    const HWND game = kit::CreatePlainWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100);
    const HWND other = kit::CreatePlainWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100);
    ASSERT_TRUE(game && other);
    // The window created later sits above the earlier one, so this proves game starts directly
    // under other before the call moves it.
    ASSERT_EQ(GetWindow(other, GW_HWNDNEXT), game);

    EXPECT_EQ(auth_(game), c.result);

    EXPECT_FALSE(IsWindowEnabled(game));
    // GW_HWNDNEXT returns null only for the last window in the Z order.
    EXPECT_EQ(GetWindow(game, GW_HWNDNEXT), nullptr) << "not at the bottom";
    // Exactly one entry per case; windowPid is this process's id because the test created the
    // window.
    EXPECT_EQ(kit::Hall360Record(folder_), (std::vector<json>{{{"call", "QH_UserAuthentic"},
                                                               {"window", Hall360HandleNumber(game)},
                                                               {"windowPid", getpid()},
                                                               {"result", c.result}}}));
    DestroyWindow(other);
    DestroyWindow(game);
  }
}

TEST_F(Hall360LibraryTest, RecordsThePaymentAddressTheReopenAndANullWindow) {
  Load("{}");
  EXPECT_EQ(auth_(nullptr), 2);
  pay_("https://pay.360.test/order?a=1&b=%2B");
  // Bytes that are not text are recorded as an object holding their hex, and a null pointer as
  // null.
  pay_("\xff\xfe");
  pay_(nullptr);
  open_();
  EXPECT_EQ(kit::Hall360Record(folder_),
            (std::vector<json>{{{"call", "QH_UserAuthentic"}, {"window", nullptr}, {"windowPid", 0}, {"result", 2}},
                               {{"call", "QH_OpenPayUrl"}, {"url", "https://pay.360.test/order?a=1&b=%2B"}},
                               {{"call", "QH_OpenPayUrl"}, {"url", {{"hex", "fffe"}}}},
                               {{"call", "QH_OpenPayUrl"}, {"url", nullptr}},
                               {{"call", "QH_Open360Game"}}}));
}

TEST_F(Hall360LibraryTest, AnUnusableScriptRefusesAndRecordsOnlyTheError) {
  // A string where a number is expected makes the script unusable: the window is left enabled and
  // the later calls add nothing after the error line.
  Load(R"({"authResult": "2"})");
  const HWND game = kit::CreatePlainWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100);
  EXPECT_EQ(auth_(game), 0);
  EXPECT_TRUE(IsWindowEnabled(game));
  pay_("https://pay.360.test/");
  open_();
  const std::vector<json> record = kit::Hall360Record(folder_);
  ASSERT_EQ(record.size(), 1u);
  EXPECT_EQ(record[0].value("event", ""), "ScriptError");
  DestroyWindow(game);
}

}  // namespace
