// The MG SDK bridge with the SDK stand-in in this process. The library, once loaded, stays for the
// process, so one test walks from no library, over a library without the MG exports, to the
// stand-in.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "channels/store/mg/mg_sdk_bridge.h"
#include "kit/hall_stand_ins.h"
#include "kit/temp_world.h"
#include "kit/wait.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

// One answer as the bridge's callback delivered it; equality compares all three fields so that
// vectors of answers work with EXPECT_EQ.
struct MgAnswerSeen {
  std::string action;
  int code;
  std::string text;
  bool operator==(const MgAnswerSeen& other) const {
    return action == other.action && code == other.code && text == other.text;
  }
};

// gtest prints a mismatched answer through this as action|code|text.
void PrintTo(const MgAnswerSeen& seen, std::ostream* out) {
  *out << seen.action << "|" << seen.code << "|" << seen.text;
}

// Gathers answers from the callback, which may run on the SDK's thread, under one mutex; Take
// empties the list, so each check sees only the answers since the last Take.
class MgAnswers {
 public:
  MgResultCallback Callback() {
    // The lambda captures this, so the MgAnswers must outlive every bridge that is given the
    // callback.
    return [this](const std::string& action, int code, const std::string& text) {
      std::lock_guard<std::mutex> hold(lock_);
      seen_.push_back({action, code, text});
    };
  }
  std::vector<MgAnswerSeen> Take() {
    std::lock_guard<std::mutex> hold(lock_);
    return std::exchange(seen_, {});
  }
  size_t Count() {
    std::lock_guard<std::mutex> hold(lock_);
    return seen_.size();
  }

 private:
  std::mutex lock_;
  std::vector<MgAnswerSeen> seen_;
};

std::vector<std::string> CallsOf(const std::string& folder) {
  std::vector<std::string> calls;
  for (const nlohmann::json& line : kit::MgSdkRecord(folder)) {
    if (line.contains("call")) calls.push_back(line["call"].get<std::string>());
  }
  return calls;
}

TEST(MgSdkBridge, ReportsAMissingLibraryOrExportThenDrivesTheSdk) {
  kit::TempWorld world;
  MgAnswers answers;
  {
    MgSdkBridge bridge(Utf8ToWide(world.Path("none/MgSDKCSharpDLL.dll")));
    // The file does not exist: Init fails, and its -1 answer is already there when the call
    // returns.
    EXPECT_FALSE(bridge.Init("app-1", answers.Callback()));
    EXPECT_EQ(answers.Take(), (std::vector<MgAnswerSeen>{{"MG_init", -1, "load dll is failed!"}}));
    // After a failed Init, Login and OpenStore fail too.
    EXPECT_FALSE(bridge.Login());
    EXPECT_FALSE(bridge.OpenStore("{}", false));
  }
  {
    // A library of another partner: none of the MG exports.
    const std::string other = kit::PlaceLenovoSdk(world.Path("other"), "{}");
    MgSdkBridge bridge(Utf8ToWide(other));
    EXPECT_FALSE(bridge.Init("app-1", answers.Callback()));
    EXPECT_EQ(answers.Take(), (std::vector<MgAnswerSeen>{{"MG_init", -1, "load init function failed!"}}));
  }
  const std::string folder = world.Path("sdk");
  // With thread caller, setup and isRating answer on the calling thread, so their answers are
  // there at return; login and store answer 10 ms later, hence the waits.
  const std::string path = kit::PlaceMgSdk(folder, R"({"setup": {"text": "1", "thread": "caller"},
      "login": {"text": "login-ok", "afterMs": 10}, "store": {"text": "closed", "afterMs": 10},
      "isRating": {"text": "1", "thread": "caller"}})");
  MgSdkBridge bridge(Utf8ToWide(path));
  ASSERT_TRUE(bridge.Init("app-1", answers.Callback()));
  EXPECT_EQ(answers.Take(), (std::vector<MgAnswerSeen>{{"MG_init", 0, "1"}})) << "the answer during the call";

  ASSERT_TRUE(bridge.Login());
  // Login answers later, so the wait polls Count until its answer arrives.
  ASSERT_TRUE(kit::WaitUntil([&] { return answers.Count() == 1; }));
  EXPECT_EQ(answers.Take(), (std::vector<MgAnswerSeen>{{"MG_Login", 0, "login-ok"}}));

  ASSERT_TRUE(bridge.IsRatingReview());
  EXPECT_EQ(answers.Take(), (std::vector<MgAnswerSeen>{{"MG_IsRating", 0, "1"}}));

  // The store: a second one while the first is open is refused, unless only Microsoft pays.
  ASSERT_TRUE(bridge.OpenStore(R"({"item":1})", false));
  // Refused while item 1 counts as open, with code -2; item 3 passes because only Microsoft pays,
  // and both open windows then close with -1.
  EXPECT_FALSE(bridge.OpenStore(R"({"item":2})", false));
  EXPECT_TRUE(bridge.OpenStore(R"({"item":3})", true));
  ASSERT_TRUE(kit::WaitUntil([&] { return answers.Count() == 3; }));
  EXPECT_EQ(answers.Take(), (std::vector<MgAnswerSeen>{{"MG_PayInfo", -2, "MG Payment window has been opened."},
                                                       {"MG_PayInfo", -1, "Payment window has been closed."},
                                                       {"MG_PayInfo", -1, "Payment window has been closed."}}));
  EXPECT_TRUE(bridge.OpenStore(R"({"item":4})", false)) << "the closed window still counts as open";

  // An empty advert id does not reach the SDK, so only advert-1 is recorded.
  bridge.LoadMgExitAdvert("");
  bridge.LoadMgExitAdvert("advert-1");
  bridge.OpenExitAdvert();
  const std::vector<std::string> calls = CallsOf(folder);
  // Three OpenMgStore calls reached the SDK: items 1, 3 and 4, while item 2 stopped in the bridge.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "OpenMgStore"), 3);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "LoadMgExitAdvert"), 1) << "an empty advert went to the SDK";
  // OpenExitAdvert is the last recorded call.
  EXPECT_EQ(calls.back(), "OpenExitAdvert");
}

}  // namespace
}  // namespace GAMELAUNCHER
