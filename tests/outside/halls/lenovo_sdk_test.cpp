// "PCGameSDK.dll" loaded for real, by its full path as the launcher loads it: the init text reaches
// its record with the key masked, the scripted replies reach the callback on the thread the
// script names and in order, and unloading the library stops the replies still to come.
#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "kit/hall_stand_ins.h"
#include "kit/temp_world.h"
#include "kit/wait.h"
#include "windows.h"

namespace {

using nlohmann::json;
using SdkReplyFn = bool (*)(char16_t*);
using SdkInitFn = void (*)(SdkReplyFn);
using SdkLoginFn = void (*)(const char16_t*);

// What the library's callback got. A null reply is refused, as the launcher refuses it.
struct SdkReplies {
  // Guards both vectors, because replies can arrive on the library's own threads while the test
  // calls Count.
  std::mutex lock;
  // nullopt stands for a null pointer, which keeps it apart from an empty reply.
  std::vector<std::optional<std::u16string>> replies;
  // Runs parallel to replies: entry i is the thread that delivered reply i.
  std::vector<std::thread::id> threads;

  // A function-local static, because Receive goes to the library as a plain function pointer and
  // can carry no object; TearDown clears it between tests.
  static SdkReplies& Get() {
    static SdkReplies replies;
    return replies;
  }
  static bool Receive(char16_t* reply) {
    SdkReplies& self = Get();
    std::lock_guard<std::mutex> guard(self.lock);
    // The text is copied into the store before returning, so nothing depends on the library
    // keeping its buffer.
    self.replies.push_back(reply ? std::optional<std::u16string>(reply) : std::nullopt);
    self.threads.push_back(std::this_thread::get_id());
    // This return value is what the record later shows as "result": true exactly for a non-null
    // reply.
    return reply != nullptr;
  }
  size_t Count() {
    std::lock_guard<std::mutex> guard(lock);
    return replies.size();
  }
  void Clear() {
    std::lock_guard<std::mutex> guard(lock);
    replies.clear();
    threads.clear();
  }
};

// The appid has non-ASCII characters and the key field must never reach the record in clear.
const std::u16string kSdkInitText =
    u"{\"appid\":\"\u6e38\u620f-1\",\"cpid\":\"77\",\"bizid\":\"5684963658\",\"key\":\"MIIEvQ-s3cr3t-k3y\"}";

// Each byte becomes two lowercase hex digits, high nibble first, so the 32-byte digest yields 64
// characters; the result is compared with the keySha256 field in the record.
std::string Sha256HexOf(const std::string& bytes) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char byte : digest) {
    hex += digits[byte >> 4];
    hex += digits[byte & 0x0F];
  }
  return hex;
}

class LenovoSdkStandInTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Unloading comes before Clear: freeing the library waits for its threads, so no reply can
    // land in the store after it is emptied.
    Unload();
    SdkReplies::Get().Clear();
  }

  // The library with its script in a folder of its own, loaded and its exports looked up.
  void Load(const std::string& script) {
    // A new folder for each Load, so Events and the record reads see only the current library's
    // lines.
    folder_ = world_.Path("app" + std::to_string(++loads_));
    const std::string path = kit::PlaceLenovoSdk(folder_, script);
    module_ = LoadLibraryExW(std::filesystem::path(path).wstring().c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    ASSERT_NE(module_, nullptr);
    init_ = reinterpret_cast<SdkInitFn>(GetProcAddress(module_, "LGSDKInit"));
    login_ = reinterpret_cast<SdkLoginFn>(GetProcAddress(module_, "LGSDKLogin"));
    ASSERT_TRUE(init_ && login_);
  }
  // As the launcher calls it: the text is freed as soon as the call returns.
  void InitAndLogin() {
    // The callback is handed over before the login text, in the launcher's order.
    init_(&SdkReplies::Receive);
    std::u16string text = kSdkInitText;
    login_(text.c_str());
    // The buffer is overwritten as soon as login_ returns, so a library that kept the pointer
    // instead of copying would later read only '#' characters.
    text.assign(text.size(), u'#');
  }
  // Waits for the library's threads.
  void Unload() {
    // FreeLibrary is where pending replies are stopped and the library's threads are waited for,
    // as the tests below check.
    if (module_) FreeLibrary(module_);
    module_ = nullptr;
  }
  std::vector<json> Events(const std::string& name) const {
    std::vector<json> events;
    for (const json& line : kit::LenovoSdkRecord(folder_)) {
      // Lines without an "event" field, such as the call lines, never match any name.
      if (line.value("event", "") == name) events.push_back(line);
    }
    return events;
  }

  kit::TempWorld world_;
  int loads_ = 0;
  std::string folder_;
  HMODULE module_ = nullptr;
  SdkInitFn init_ = nullptr;
  SdkLoginFn login_ = nullptr;
};

TEST_F(LenovoSdkStandInTest, RecordsTheInitTextWithItsKeyMasked) {
  Load("{}");
  InitAndLogin();
  const std::vector<json> record = kit::LenovoSdkRecord(folder_);
  ASSERT_EQ(record.size(), 2u);
  // Init records only that a callback was given, not its address.
  EXPECT_EQ(record[0], (json{{"call", "LGSDKInit"}, {"callback", true}}));
  // The key value is replaced by "***", and its length of 17 plus its digest are kept so the test
  // can tell the right key arrived.
  EXPECT_EQ(record[1],
            (json{{"call", "LGSDKLogin"},
                  {"text", u8"{\"appid\":\"\u6e38\u620f-1\",\"cpid\":\"77\",\"bizid\":\"5684963658\",\"key\":\"***\"}"},
                  {"keyLength", 17},
                  {"keySha256", Sha256HexOf("MIIEvQ-s3cr3t-k3y")}}));
  // The raw file is searched as well, so the key's middle part appears in no field at all.
  EXPECT_EQ(kit::ReadFile(folder_ + "/PCGameSDK.record").find("s3cr3t"), std::string::npos);
}

TEST_F(LenovoSdkStandInTest, RepliesInOrderOnTheThreadTheScriptNames) {
  const json success = {{"retcode", "success"}, {"age", "18"}, {"data", {{"tgt", "g-1"}, {"token", "\u4ee4-1"}}}};
  struct Case {
    const char* name;
    json script;
    std::vector<std::optional<std::u16string>> replies;
    // False means every reply came from a thread of the library, not the one that called login.
    bool onCallingThread;
  } cases[] = {
      {"a reply later from its own thread",
       {{"replies", {{{"afterMs", 50}, {"reply", success}}}}},
       {u"{\"age\":\"18\",\"data\":{\"tgt\":\"g-1\",\"token\":\"\u4ee4-1\"},\"retcode\":\"success\"}"},
       false},
      {"a null reply first",
       {{"replies", {{{"reply", nullptr}}, {{"afterMs", 20}, {"reply", "not json"}}}}},
       {std::nullopt, u"not json"},
       false},
      {"replies before the login call returns",
       {{"thread", "caller"}, {"replies", {{{"reply", nullptr}}, {{"reply", {{"retcode", "fail"}}}}}}},
       {std::nullopt, u"{\"retcode\":\"fail\"}"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.script.dump());
    InitAndLogin();
    // Unloading only after every expected reply has arrived means no late reply can change the
    // vectors before they are compared.
    ASSERT_TRUE(kit::WaitUntil([&] { return SdkReplies::Get().Count() >= c.replies.size(); }));
    Unload();
    SdkReplies& got = SdkReplies::Get();
    EXPECT_EQ(got.replies, c.replies);
    // Each delivering thread is compared with this thread; for the "caller" script every reply
    // must have come from inside the login call.
    for (std::thread::id thread : got.threads) EXPECT_EQ(thread == std::this_thread::get_id(), c.onCallingThread);
    const std::vector<json> recorded = Events("Reply");
    ASSERT_EQ(recorded.size(), c.replies.size());
    for (size_t i = 0; i < recorded.size(); ++i) {
      // Each Reply line notes whether the reply was null, what Receive returned, and which thread
      // delivered it.
      EXPECT_EQ(recorded[i].at("null"), !c.replies[i]);
      EXPECT_EQ(recorded[i].at("result"), c.replies[i].has_value());
      EXPECT_EQ(recorded[i].at("onCallingThread"), c.onCallingThread);
    }
    // The store is emptied between cases; TearDown only clears it after the last one.
    got.Clear();
  }
}

TEST_F(LenovoSdkStandInTest, UnloadingStopsTheRepliesStillToCome) {
  struct Case {
    const char* name;
    std::string script;
  } cases[] = {
      {"silence", R"({"replies": []})"},
      // Unloading would wait the hour out, then reply, if it did not stop the wait.
      {"a reply an hour away", R"({"replies": [{"afterMs": 3600000, "reply": "late"}]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.script);
    InitAndLogin();
    // This returns without waiting out the hour, and the scheduled reply never reaches the
    // callback or the record.
    Unload();
    EXPECT_EQ(SdkReplies::Get().Count(), 0u);
    EXPECT_TRUE(Events("Reply").empty());
  }
}

TEST_F(LenovoSdkStandInTest, AnUnusableScriptLeavesTheCallsWithoutEffect) {
  // A negative delay makes the whole script unusable: only the error line is recorded, and the
  // callback gets nothing, not even the null reply.
  Load(R"({"replies": [{"afterMs": -1, "reply": null}]})");
  InitAndLogin();
  Unload();
  const std::vector<json> record = kit::LenovoSdkRecord(folder_);
  ASSERT_EQ(record.size(), 1u);
  EXPECT_EQ(record[0].value("event", ""), "ScriptError");
  EXPECT_EQ(SdkReplies::Get().Count(), 0u);
}

}  // namespace
