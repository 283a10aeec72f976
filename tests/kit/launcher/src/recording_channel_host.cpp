#include "kit/recording_channel_host.h"

#include <algorithm>
#include <ostream>

#include "support/text/text_conversion.h"

namespace kit {

void PrintTo(const ExitRequest& exit, std::ostream* out) {
  *out << "{exitNow " << exit.exitNow << ", notifyChannel " << exit.notifyChannel << "}";
}

void PrintTo(const InstanceBinding& binding, std::ostream* out) {
  *out << "{window " << binding.window << ", activate " << binding.activateMessage << ", command line "
       << binding.commandLineMessage << "}";
}

// The default form uses the process-wide ReportMgr and MonitorWarnMgr instances; the other
// constructor lets a test pass its own.
RecordingChannelHost::RecordingChannelHost()
    : RecordingChannelHost(GAMELAUNCHER::ReportMgr::GetInstance(), GAMELAUNCHER::MonitorWarnMgr::GetInstance()) {}

RecordingChannelHost::RecordingChannelHost(GAMELAUNCHER::ReportMgr& reports, GAMELAUNCHER::MonitorWarnMgr& monitor)
    : reports_(reports), monitor_(monitor) {}

// Only exact matches count, so the argument form must be given: Count("CloseGame") finds nothing,
// while Count("CloseGame(1)") does.
int RecordingChannelHost::Count(const std::string& call) const {
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

HWND RecordingChannelHost::CreateMainWnd() {
  calls.push_back("CreateMainWnd");
  return mainWnd;
}

void RecordingChannelHost::CloseGame(bool kill) { calls.push_back(kill ? "CloseGame(1)" : "CloseGame(0)"); }

bool RecordingChannelHost::StartGame() {
  calls.push_back("StartGame");
  return true;
}

void RecordingChannelHost::ReportQuitAndExit(bool exitNow, bool notifyChannel) {
  // Both flags become adjacent digits: ReportQuitAndExit(true, false) records
  // "ReportQuitAndExit(10)".
  calls.push_back(std::string("ReportQuitAndExit(") + (exitNow ? "1" : "0") + (notifyChannel ? "1" : "0") + ")");
}

void RecordingChannelHost::RestartApp(std::wstring arguments) {
  // The wide arguments are converted to UTF-8 so calls stays a list of narrow strings.
  calls.push_back("RestartApp(" + GAMELAUNCHER::WideToUtf8(arguments) + ")");
}

void RecordingChannelHost::ShowMsgBox(std::wstring title, std::wstring content, std::wstring applyText,
                                      std::wstring cancelText, HWND owner, std::wstring skin,
                                      GAMELAUNCHER::MsgBoxCallback callback, int /*userValue*/) {
  // The last two fields are the modal and one-button flags; a non-modal box always records both as
  // false. userValue is not kept.
  boxes.push_back({std::move(title), std::move(content), std::move(applyText), std::move(cancelText), owner,
                   std::move(skin), std::move(callback), false, false});
}

void RecordingChannelHost::ShowModalMsgBox(std::wstring title, std::wstring content, std::wstring applyText,
                                           std::wstring cancelText, HWND owner, std::wstring skin,
                                           GAMELAUNCHER::MsgBoxCallback callback, int /*userValue*/, bool oneButton) {
  boxes.push_back({std::move(title), std::move(content), std::move(applyText), std::move(cancelText), owner,
                   std::move(skin), std::move(callback), true, oneButton});
}

size_t RecordingChannelHost::GetLanguageList(std::map<std::string, std::wstring>& names,
                                             std::vector<std::string>& order) const {
  // The lists are copied out. The count returned is the number of ordered codes, which need not
  // equal the number of names.
  names = languageNames;
  order = languageOrder;
  return order.size();
}

bool RecordingChannelHost::SwitchLanguage(const std::string& code) {
  calls.push_back("SwitchLanguage(" + code + ")");
  // The call is recorded either way. The current language or a code without a name returns false
  // and leaves language unchanged.
  if (code == language || languageNames.count(code) == 0) return false;
  language = code;
  return true;
}

}  // namespace kit
