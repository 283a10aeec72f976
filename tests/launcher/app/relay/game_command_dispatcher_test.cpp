// Every command of the game with its keys, read under the shared rules, against a channel state and
// the other targets that record what they are asked, in one log.
#include "core/app/relay/game_command_dispatcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/app/app/exit_codes.h"
#include "relay/recording_channel_state.h"

namespace GAMELAUNCHER {
namespace {

// Drives a GameCommandDispatcher with one table of game command texts and process-end events, and
// checks which calls it makes and in what order. RecordingTargets stands in for the dispatcher's
// targets. Most of its calls append a name to a CallLog that a RecordingChannelState shares, so
// target calls and channel-state calls land in one sequence in the order they happened. The exit
// code is kept apart in a field. Each CommandCase sets the messages, the expected log and exit
// code, whether a channel state is handed out, and the window's visibility. A separate test checks
// that the game-exited flag, once set by command 295, stays set through later closes.
class RecordingTargets : public GameCommandTargets {
 public:
  // The log is held by reference and the state by pointer, so both must outlive the targets; the
  // state may be null.
  RecordingTargets(CallLog& log, ChannelState* state) : log_(log), state_(state) {}

  // Hands out the pointer given at construction; in the withState-false cases it is null, and the
  // table expects no channel-state calls then, e.g. command 257 with code 3 only sets the exit
  // code.
  ChannelState* commandState() override { return state_; }
  void HideLauncher() override { log_.push_back("HideLauncher"); }
  void ExitLauncher() override { log_.push_back("ExitLauncher"); }
  // Not logged, only stored, so each case checks the code apart from call order; a later call
  // overwrites an earlier one.
  void SetExitCode(int32_t code) override { exitCode = code; }
  void ShowAssociationFailure() override { log_.push_back("AssociationFailureBox"); }
  void StopLaunchWatch() override { log_.push_back("StopLaunchWatch"); }
  void CompleteLaunchWatch() override { log_.push_back("CompleteLaunchWatch"); }
  // The flag is written into the entry so cases can tell a close after the exit notice 295 (true)
  // from one without it (false).
  void ReportGameExecution(bool gameExited) override {
    log_.push_back(gameExited ? "ReportGameExecution(true)" : "ReportGameExecution(false)");
  }
  // Fields are joined with bars, so an empty field shows as nothing between them: params with a
  // numeric wndTitle and a numeric delay_sec log "Push(|b||)".
  void ShowPushNotice(const PushNotice& notice) override {
    log_.push_back("Push(" + notice.title + "|" + notice.text + "|" + notice.iconUrl + "|" + notice.delaySec + ")");
  }
  void ReturnToLauncher() override { log_.push_back("ReturnToLauncher"); }

  // Starts at kExitUnset so cases that set no code can expect that default.
  int32_t exitCode = kExitUnset;

 private:
  CallLog& log_;
  ChannelState* state_;
};

// Not a message: the game's process ended (the bridge's report).
constexpr char kProcessEnded[] = "<process ended>";

struct CommandCase {
  const char* name;
  std::vector<std::string> messages;
  CallLog expected;
  int32_t exitCode = kExitUnset;
  // When false the targets hand out a null state, though the recording state is still built.
  bool withState = true;
  // Passed to the recording state; with code 3 on command 257, 0 leads to ExitLauncher and 1 to
  // the failure box.
  int wndVisible = 1;
};

// Lets gtest print a case by its name rather than its raw bytes.
void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.name; }

// Expectations trace the dispatcher's reading of "code". In RunningGameOnlyOnCodeZero, four
// messages give three entries: only code 5 logs nothing, so a missing or null code counts as zero.
// Real codes are cut toward zero: 0.7 and -0.5 log SetStatus(19) like 0, and 2.9 logs
// SetStatus(20) like 2. TextAfterANulIsNotRead builds its message with + so the NUL stays inside
// the std::string; a plain literal would end there.
const std::vector<CommandCase> kCases = {
    // Launch steps.
    {"HideCommandsHideTheLauncher", {R"({"cmd":255})", R"({"cmd":265})"}, {"HideLauncher", "HideLauncher"}},
    {"AssociatedGameSetsItsStatus", {R"({"cmd":257,"code":0})"}, {"SetStatus(13)"}},
    {"FailedAssociationWithTheWindowHiddenEndsTheRun",
     {R"({"cmd":257,"code":3})"},
     {"SetStatus(14)", "ExitLauncher"},
     kExitGameAssociationFailed,
     true,
     0},
    {"FailedAssociationWithTheWindowShownShowsTheNotice",
     {R"({"cmd":257,"code":3})"},
     {"SetStatus(14)", "AssociationFailureBox"},
     kExitGameAssociationFailed},
    {"FailedAssociationWithoutAStateOnlySetsTheExitCode",
     {R"({"cmd":257,"code":3})"},
     {},
     kExitGameAssociationFailed,
     false},
    {"StepsInProgressSetTheirStatus", {R"({"cmd":258})", R"({"cmd":260})"}, {"SetStatus(15)", "SetStatus(18)"}},
    {"PassedVerificationCompletesTheWatch",
     {R"({"cmd":259,"code":0})"},
     {"StopLaunchWatch", "CompleteLaunchWatch", "SetStatus(16)", "OnVerifySuccess"}},
    {"FailedVerificationKicksOut",
     {R"({"cmd":259,"code":1})"},
     {"StopLaunchWatch", "SetStatus(17)", "OnRevKickedOut"},
     kExitGameVerificationFailed},
    {"FailedVerificationWithoutAStateStillStopsTheWatch",
     {R"({"cmd":259,"code":1})"},
     {"StopLaunchWatch"},
     kExitGameVerificationFailed,
     false},
    {"LoginResults", {R"({"cmd":261,"code":0})", R"({"cmd":261,"code":2})"}, {"SetStatus(19)", "SetStatus(20)"}},
    {"RunningGameOnlyOnCodeZero",
     {R"({"cmd":262,"code":0})", R"({"cmd":262,"code":5})", R"({"cmd":262})", R"({"cmd":262,"code":null})"},
     {"SetStatus(21)", "SetStatus(21)", "SetStatus(21)"}},
    {"CodeAsBooleanOrRealNumber",
     {R"({"cmd":262,"code":false})", R"({"cmd":261,"code":true})", R"({"cmd":261,"code":0.7})",
      R"({"cmd":261,"code":-0.5})", R"({"cmd":261,"code":2.9})"},
     {"SetStatus(21)", "SetStatus(20)", "SetStatus(19)", "SetStatus(19)", "SetStatus(20)"}},
    {"UnreadableCodeIgnoresTheMessage",
     {R"({"cmd":262,"code":"0"})", R"({"cmd":262,"code":[0]})", R"({"cmd":262,"code":{}})",
      R"({"cmd":262,"code":4294967296})", R"({"cmd":262,"code":1e12})", R"({"cmd":257,"code":"3"})"},
     {}},
    {"LaunchFinishedStopsTheWatch", {R"({"cmd":294})"}, {"StopLaunchWatch"}},
    // The channel's platform.
    {"OpenUrlNeedsParams",
     {R"({"cmd":263,"params":"","open_mode":1})", R"({"cmd":263,"params":"x"})",
      R"({"cmd":263,"params":"y","open_mode":2})", R"({"cmd":263,"params":"z","open_mode":"2"})",
      R"({"cmd":263,"params":{"url":"x"}})"},
     {"OpenUrl(x,0)", "OpenUrl(y,2)", "OpenUrl(z,0)"}},
    {"PayNeedsParamsText",
     {R"({"cmd":264,"params":"{\"order\":1}"})", R"({"cmd":264,"params":5})", R"({"cmd":264})"},
     {R"(Pay({"order":1}))"}},
    {"AntiAddictionMessageNeedsAnAction",
     {R"({"cmd":272,"action":"anti_intercept"})", R"({"cmd":272,"action":"a","params":"p"})",
      R"({"cmd":272,"params":"p"})", R"({"cmd":272,"action":1})"},
     {"HandleAcMsg(anti_intercept,)", "HandleAcMsg(a,p)"}},
    {"LogLineCallsNothing", {R"({"cmd":288,"type":1,"code":2,"msg":"\u00e9t\u00e9"})", R"({"cmd":288,"msg":7})"}, {}},
    {"KickedOut", {R"({"cmd":289})"}, {"OnRevKickedOut"}, kExitKickedOut},
    {"KickedOutWithoutAState", {R"({"cmd":289})"}, {}, kExitKickedOut, false},
    {"PaymentResults",
     {R"({"cmd":290,"code":1})", R"({"cmd":290,"code":-1})", R"({"cmd":290,"code":0})", R"({"cmd":290,"code":2})"},
     {"OnPaySuccess", "OnPayFail"}},
    {"AntiAddictionExit", {R"({"cmd":292})"}, {"OnAntiAddictionExit"}},
    {"LoginRequest", {R"({"cmd":512})"}, {"OnRevLoginRequest"}},
    {"Relaunch", {R"({"cmd":513})"}, {"Relaunch"}, kExitGameClosed},
    // Push notices.
    {"PushNoticeReadsItsParams",
     {R"({"cmd":293,"params":"{\"wndTitle\":\"t\",\"wndText\":\"b\",\"icon_url\":\"http://i/x.png\",\"delay_sec\":\"5\"}"})"},
     {"Push(t|b|http://i/x.png|5)"}},
    {"PushNoticeFieldsOfOtherTypesAreEmpty",
     {R"({"cmd":293,"params":"{\"wndTitle\":1,\"wndText\":\"b\",\"delay_sec\":5}"})"},
     {"Push(|b||)"}},
    {"PushNoticeWithParamsThatAreNoObjectStillShows",
     {R"({"cmd":293,"params":"no json"})", R"({"cmd":293,"params":"[1]"})", R"({"cmd":293})",
      R"({"cmd":293,"params":{"wndTitle":"t"}})"},
     {"Push(|||)", "Push(|||)", "Push(|||)", "Push(|||)"}},
    // The game's end.
    {"GameExitNoticeThenClosedSkipsTheReport",
     {R"({"cmd":295})", R"({"cmd":409})"},
     {"ReportGameExecution(true)", "OnGameExit(true)", "OnRevGameClosed"},
     kExitGameClosed},
    {"ClosedAloneReportsFirst",
     {R"({"cmd":409})"},
     {"ReportGameExecution(false)", "OnGameExit(false)", "OnRevGameClosed"},
     kExitGameClosed},
    {"ClosedWithoutAStateOnlySetsTheExitCode", {R"({"cmd":409})"}, {}, kExitGameClosed, false},
    // A game that crashed or was killed ends the run as a closed one, with a code of its own.
    {"ProcessEndWithoutClosingEndsTheRunAsAClosedGame",
     {kProcessEnded},
     {"ReportGameExecution(false)", "OnGameExit(false)", "OnRevGameClosed"},
     kExitGameEndedUnexpectedly},
    {"ProcessEndAfterTheExitNoticeSkipsTheReport",
     {R"({"cmd":295})", kProcessEnded},
     {"ReportGameExecution(true)", "OnGameExit(true)", "OnRevGameClosed"},
     kExitGameEndedUnexpectedly},
    {"ProcessEndIsActedOnOnce",
     {kProcessEnded, kProcessEnded},
     {"ReportGameExecution(false)", "OnGameExit(false)", "OnRevGameClosed"},
     kExitGameEndedUnexpectedly},
    {"ProcessEndAfterClosedChangesNothing",
     {R"({"cmd":409})", kProcessEnded},
     {"ReportGameExecution(false)", "OnGameExit(false)", "OnRevGameClosed"},
     kExitGameClosed},
    {"ProcessEndWithoutAStateOnlySetsTheExitCode", {kProcessEnded}, {}, kExitGameEndedUnexpectedly, false},
    {"BackToTheLauncher", {R"({"cmd":408})"}, {"ReturnToLauncher"}},
    // What "cmd" may be.
    {"CmdAsTextIsIgnored",
     {R"({"cmd":"262","code":0})", R"({"cmd":"289"})", R"({"cmd":"409"})", R"({"cmd":"257","code":3})"},
     {}},
    {"CmdThatIsNoJsonIntegerIsIgnored",
     {R"({"cmd":262.0})", R"({"cmd":true})", R"({"cmd":[262]})", R"({"cmd":{"n":262}})", R"({"cmd":null})"},
     {}},
    {"CmdOutOfRangeIsIgnored", {R"({"cmd":2147483648})", R"({"cmd":4294967558})", R"({"cmd":-2147483649})"}, {}},
    {"UnknownCommandsAreIgnored", {R"({"cmd":0})", R"({"cmd":256})", R"({"cmd":-1})", R"({"cmd":2147483647})"}, {}},
    {"MalformedMessagesAreIgnored",
     {"", "not json", "{", R"({"cmd":258)", "[258]", "258", R"("{\"cmd\":258}")", R"({"code":0})"},
     {}},
    {"TextAfterANulIsNotRead", {std::string(R"({"cmd":258})") + '\0' + "{{{"}, {"SetStatus(15)"}},
    {"StatusStepsWithoutAStateDoNothing",
     {R"({"cmd":258})", R"({"cmd":262,"code":0})", R"({"cmd":290,"code":1})"},
     {},
     kExitUnset,
     false},
};

class GameCommandDispatcherTest : public testing::TestWithParam<CommandCase> {};

TEST_P(GameCommandDispatcherTest, RunsTheCommands) {
  const CommandCase& c = GetParam();
  CallLog log;
  // Built in every case, so a call that reached it without being handed out would still show in
  // the log.
  RecordingChannelState state(log, c.wndVisible);
  RecordingTargets targets(log, c.withState ? &state : nullptr);
  GameCommandDispatcher dispatcher(targets);
  // The sentinel is compared by content and turned into OnGameEnded, never dispatched as text.
  for (const std::string& message : c.messages) {
    if (message == kProcessEnded) {
      dispatcher.OnGameEnded();
    } else {
      dispatcher.Dispatch(message);
    }
  }
  // Comparing the whole log checks order as well as the set of calls, including how target and
  // state calls interleave.
  EXPECT_EQ(log, c.expected);
  // Checked apart from the log because SetExitCode leaves no entry.
  EXPECT_EQ(targets.exitCode, c.exitCode);
}

// Each case's name becomes the test name, so names must stay unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Commands, GameCommandDispatcherTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CommandCase>& param) { return param.param.name; });

// Unlike a process end, which ProcessEndIsActedOnOnce shows is handled once, a repeated 409 runs
// the whole close sequence again. Both closes come after 295, so both report true.
TEST(GameCommandDispatcherExitNotice, StaysSetForTheRestOfTheRun) {
  CallLog log;
  RecordingChannelState state(log, 1);
  RecordingTargets targets(log, &state);
  GameCommandDispatcher dispatcher(targets);
  EXPECT_FALSE(dispatcher.gameExited());
  for (const char* message : {R"({"cmd":295})", R"({"cmd":409})", R"({"cmd":409})"}) dispatcher.Dispatch(message);
  EXPECT_TRUE(dispatcher.gameExited());
  EXPECT_EQ(log, (CallLog{"ReportGameExecution(true)", "OnGameExit(true)", "OnRevGameClosed",
                          "ReportGameExecution(true)", "OnGameExit(true)", "OnRevGameClosed"}));
}

}  // namespace
}  // namespace GAMELAUNCHER
