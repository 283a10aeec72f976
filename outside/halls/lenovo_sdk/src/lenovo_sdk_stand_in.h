// The SDK stand-in's object: records the calls and plays the scripted replies to the callback
// LGSDKInit was given, from its own thread or on the calling thread.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

#include "common/record.h"
#include "sdk_script.h"

namespace lenovo_sdk {

using ReplyCallback = bool (*)(char16_t* reply);

class LenovoSdkStandIn {
 public:
  LenovoSdkStandIn(SdkScript script, browser_stand_in::Record record);
  // Stops the replies not yet given and joins the reply thread.
  ~LenovoSdkStandIn();
  LenovoSdkStandIn(const LenovoSdkStandIn&) = delete;
  LenovoSdkStandIn& operator=(const LenovoSdkStandIn&) = delete;

  void Init(ReplyCallback callback);
  // A second login ends the replies of the first.
  void Login(const char16_t* text);

 private:
  void StopReplies();
  // The replies in order, until they are stopped.
  void PlayReplies(std::thread::id caller);
  // Waits for the time; false when the replies are stopped first.
  bool WaitBeforeReply(std::chrono::milliseconds time);
  void GiveReply(size_t index, std::thread::id caller);

  const SdkScript script_;
  const browser_stand_in::Record record_;
  std::mutex lock_;
  std::condition_variable stopping_;
  ReplyCallback callback_ = nullptr;  // under lock_
  bool stopped_ = false;              // under lock_
  std::thread replies_;
};

}  // namespace lenovo_sdk
