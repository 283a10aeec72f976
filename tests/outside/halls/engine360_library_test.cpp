// "360GameEngine.dll" loaded for real, by its full path as the launcher loads it: the exports'
// scripted answers, the engine object's operations at their places in its table, its game
// parameters in turn (with and without a terminating zero), and every call in the record.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/hall_stand_ins.h"
#include "kit/temp_world.h"
#include "windows.h"

// The engine object as a caller sees it, declared here on its own: its table of operations in the
// engine's order, under the name the stand-in's object has, so that the sanitizers' checks of the
// running type agree.
namespace GAMELAUNCHER {

class I360GameEngine {
 public:
  virtual void Place0() = 0;
  virtual void Place1() = 0;
  virtual bool ShowMiniPaySalesWnd(const char* a1, const char* a2, const char* a3, const char* a4, const char* a5,
                                   const char* a6, const char* a7) = 0;
  virtual void Place3() = 0;
  virtual int GetGameParam(char* buffer, int size) = 0;

 protected:
  ~I360GameEngine() = default;
};

}  // namespace GAMELAUNCHER

namespace {

using nlohmann::json;
using Engine360Table = GAMELAUNCHER::I360GameEngine;

using Engine360InitFn = int (*)(const char*, int, HWND);
using Engine360GetInterfaceFn = int (*)(Engine360Table**);
using Engine360ReleaseFn = void (*)();

class Engine360LibraryTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (module_) FreeLibrary(module_);
  }

  void Load(const std::string& script) {
    folder_ = world_.Path("app");
    const std::string path = kit::PlaceEngine360Library(folder_, script);
    module_ = LoadLibraryExW(std::filesystem::path(path).wstring().c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    ASSERT_NE(module_, nullptr);
    init_ = reinterpret_cast<Engine360InitFn>(GetProcAddress(module_, "GameEngine_Init"));
    getInterface_ = reinterpret_cast<Engine360GetInterfaceFn>(GetProcAddress(module_, "GameEngine_GetInterface"));
    release_ = reinterpret_cast<Engine360ReleaseFn>(GetProcAddress(module_, "GameEngine_Release"));
    ASSERT_TRUE(init_ && getInterface_ && release_);
  }
  // The text the engine answers now, asked for as the launcher asks: the size, then the text.
  std::string AskParam(Engine360Table& engine) {
    const int size = engine.GetGameParam(nullptr, 0);
    if (size <= 0) return "";
    std::string buffer(static_cast<size_t>(size), '#');
    if (engine.GetGameParam(buffer.data(), size) <= 0) return "<failed>";
    return buffer;
  }

  kit::TempWorld world_;
  std::string folder_;
  HMODULE module_ = nullptr;
  Engine360InitFn init_ = nullptr;
  Engine360GetInterfaceFn getInterface_ = nullptr;
  Engine360ReleaseFn release_ = nullptr;
};

TEST_F(Engine360LibraryTest, AStartedEngineAnswersAtItsPlacesAndRecordsEachCall) {
  Load(R"({"gameParams": ["", "qid=3&uid=77"], "payResult": false})");
  const HWND window = reinterpret_cast<HWND>(std::uintptr_t{0x1234});
  EXPECT_EQ(init_("game-key", 2, window), 1);
  Engine360Table* engine = nullptr;
  ASSERT_EQ(getInterface_(&engine), 0);
  ASSERT_NE(engine, nullptr);

  EXPECT_EQ(AskParam(*engine), "");
  EXPECT_EQ(AskParam(*engine), std::string("qid=3&uid=77") + '\0');
  EXPECT_EQ(AskParam(*engine), std::string("qid=3&uid=77") + '\0') << "the last text stays";
  EXPECT_FALSE(engine->ShowMiniPaySalesWnd("u", "s", "6", "r", "p", "x", nullptr));
  engine->Place0();
  engine->Place1();
  engine->Place3();
  release_();

  const auto param = [](bool buffer, int size, int result) {
    return json{{"call", "GetGameParam"}, {"buffer", buffer}, {"size", size}, {"result", result}};
  };
  EXPECT_EQ(kit::Engine360Record(folder_),
            (std::vector<json>{
                {{"call", "GameEngine_Init"}, {"gameKey", "game-key"}, {"mode", 2}, {"window", 0x1234}, {"result", 1}},
                {{"call", "GameEngine_GetInterface"}, {"out", true}, {"result", 0}},
                param(false, 0, 0),
                param(false, 0, 13),
                param(true, 13, 1),
                param(false, 0, 13),
                param(true, 13, 1),
                {{"call", "ShowMiniPaySalesWnd"}, {"args", {"u", "s", "6", "r", "p", "x", nullptr}}},
                {{"call", "UnusedSlot"}, {"place", 0}},
                {{"call", "UnusedSlot"}, {"place", 1}},
                {{"call", "UnusedSlot"}, {"place", 3}},
                {{"call", "GameEngine_Release"}}}));
}

TEST_F(Engine360LibraryTest, AnUnterminatedParameterFillsItsBufferToTheLastByte) {
  Load(R"({"gameParams": ["uid=7"], "terminated": false})");
  Engine360Table* engine = nullptr;
  ASSERT_EQ(getInterface_(&engine), 0);
  EXPECT_EQ(engine->GetGameParam(nullptr, 0), 5);
  char buffer[6] = {'#', '#', '#', '#', '#', '#'};
  EXPECT_EQ(engine->GetGameParam(buffer, 4), 0) << "too small";
  EXPECT_EQ(engine->GetGameParam(buffer, 5), 1);
  EXPECT_EQ(std::string(buffer, 6), "uid=7#");
}

TEST_F(Engine360LibraryTest, ScriptedFailuresOfTheStart) {
  struct Case {
    const char* name;
    std::string script;
    int init;
    int getInterface;
  } cases[] = {
      {"the start fails", R"({"init": false})", 0, 0},
      {"no object", R"({"interface": false})", 1, 1},
      {"an unusable script", R"({"gameParams": [1]})", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.script);
    EXPECT_EQ(init_("k", 2, nullptr), c.init);
    Engine360Table* engine = nullptr;
    EXPECT_EQ(getInterface_(&engine), c.getInterface);
    EXPECT_EQ(engine == nullptr, c.getInterface != 0);
    FreeLibrary(module_);
    module_ = nullptr;
    std::filesystem::remove_all(folder_);
  }
}

}  // namespace
