// A channel state that writes every operation the game's commands reach into a log, in order:
// "SetStatus(13)", "OpenUrl(x,0)", "Pay(x)", "HandleAcMsg(a,p)", "OnGameExit(true)" and the bare
// names of the others.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/app/state/channel_state.h"

namespace GAMELAUNCHER {

using CallLog = std::vector<std::string>;

// Test double for the channel state: each command handler that reaches it appends one entry to the
// shared log, so a test can compare the whole sequence of calls with one expected list.
class RecordingChannelState : public ChannelState {
 public:
  // The log is held by reference, so the vector passed in must outlive this object; wndVisible is
  // returned unchanged by every IsWndVisible call.
  RecordingChannelState(CallLog& log, int wndVisible) : log_(log), wndVisible_(wndVisible) {}

  // Init accepts any context and configuration and reports success without touching them, so a
  // test can set this state up without a real channel.
  bool Init(ChannelContext*, std::shared_ptr<GameConfig>) override { return true; }
  void Uninit() override {}
  int IsWndVisible() override { return wndVisible_; }
  // The status text is always empty; only SetStatus is logged, with its index, for example
  // "SetStatus(13)".
  std::string GetStatusText(uint16_t) override { return ""; }

  void SetStatus(uint16_t index) override { log_.push_back("SetStatus(" + std::to_string(index) + ")"); }
  void OnPaySuccess() override { log_.push_back("OnPaySuccess"); }
  void OnPayFail() override { log_.push_back("OnPayFail"); }
  void OnRevGameClosed() override { log_.push_back("OnRevGameClosed"); }
  void Relaunch() override { log_.push_back("Relaunch"); }
  void OnRevKickedOut() override { log_.push_back("OnRevKickedOut"); }
  void OnAntiAddictionExit() override { log_.push_back("OnAntiAddictionExit"); }
  void OnVerifySuccess() override { log_.push_back("OnVerifySuccess"); }
  void OnGameStarted() override { log_.push_back("OnGameStarted"); }
  void OpenUrl(std::string paramsJson, int openMode) override {
    log_.push_back("OpenUrl(" + paramsJson + "," + std::to_string(openMode) + ")");
  }
  void Pay(const std::string& paramsJson) override { log_.push_back("Pay(" + paramsJson + ")"); }
  void HandleAcMsg(const std::string& action, const std::string& paramsJson) override {
    log_.push_back("HandleAcMsg(" + action + "," + paramsJson + ")");
  }
  void OnRevLoginRequest() override { log_.push_back("OnRevLoginRequest"); }
  // The flag is spelled out as "true" or "false" rather than 1 or 0, so the log reads the same way
  // as the test's expected strings.
  void OnGameExit(bool flag) override { log_.push_back(flag ? "OnGameExit(true)" : "OnGameExit(false)"); }

 private:
  // This is a reference rather than a copy, so entries pushed here are visible to the test that
  // owns the vector.
  CallLog& log_;
  const int wndVisible_;
};

}  // namespace GAMELAUNCHER
