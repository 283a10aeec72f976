/*
 * Records each SDK call and replays the script's replies to the callback stored by Init. Login
 * stops any earlier replay, clears the stop flag, then plays the replies either on a new thread or
 * before returning. lock_ guards the callback and the stop flag, and stopping_ wakes a waiting
 * reply early when a stop comes.
 */
#include "lenovo_sdk_stand_in.h"

#include <string>
#include <utility>

#include "init_text_record.h"
#include "utf16_text.h"

namespace lenovo_sdk {

LenovoSdkStandIn::LenovoSdkStandIn(SdkScript script, browser_stand_in::Record record)
    : script_(std::move(script)), record_(std::move(record)) {}

LenovoSdkStandIn::~LenovoSdkStandIn() { StopReplies(); }

void LenovoSdkStandIn::Init(ReplyCallback callback) {
  record_.Write({{"call", "LGSDKInit"}, {"callback", callback != nullptr}});
  std::lock_guard<std::mutex> guard(lock_);
  // The callback is read again before each reply, so an Init after Login changes where the
  // remaining replies go.
  callback_ = callback;
}

void LenovoSdkStandIn::Login(const char16_t* text) {
  nlohmann::json line = text ? DescribeInitText(hall_stand_in::Utf8FromUtf16(text)) : nlohmann::json{{"text", nullptr}};
  line["call"] = "LGSDKLogin";
  record_.Write(std::move(line));
  // Joining the earlier reply thread first keeps a running thread from being overwritten in
  // replies_, since assigning to a joinable std::thread calls std::terminate.
  StopReplies();
  {
    std::lock_guard<std::mutex> guard(lock_);
    // Cleared only after the join; if it were cleared before, the old thread could miss its stop
    // and keep replying.
    stopped_ = false;
  }
  const std::thread::id caller = std::this_thread::get_id();
  if (script_.ownThread) {
    replies_ = std::thread([this, caller] { PlayReplies(caller); });
  } else {
    PlayReplies(caller);
  }
}

void LenovoSdkStandIn::StopReplies() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    stopped_ = true;
  }
  stopping_.notify_all();
  if (replies_.joinable()) replies_.join();
}

void LenovoSdkStandIn::PlayReplies(std::thread::id caller) {
  for (size_t i = 0; i < script_.replies.size(); ++i) {
    if (!WaitBeforeReply(script_.replies[i].after)) return;
    GiveReply(i, caller);
  }
}

bool LenovoSdkStandIn::WaitBeforeReply(std::chrono::milliseconds time) {
  std::unique_lock<std::mutex> guard(lock_);
  // With a predicate, wait_for returns true as soon as stopped_ is set, even for a wait of 0 ms. A
  // timeout returns false, which means the reply is due.
  return !stopping_.wait_for(guard, time, [this] { return stopped_; });
}

void LenovoSdkStandIn::GiveReply(size_t index, std::thread::id caller) {
  ReplyCallback callback = nullptr;
  {
    std::lock_guard<std::mutex> guard(lock_);
    // Copied under the lock and called outside it, so a callback that calls Init does not block on
    // lock_.
    callback = callback_;
  }
  const SdkReply& reply = script_.replies[index];
  // The library's own buffer, which the callback may write to.
  std::u16string text = reply.text ? hall_stand_in::Utf16FromUtf8(*reply.text) : std::u16string();
  nlohmann::json result;
  // With no callback stored, the result stays a JSON null in the record.
  if (callback) result = callback(reply.text ? text.data() : nullptr);
  record_.Write({{"event", "Reply"},
                 {"index", index},
                 {"null", !reply.text},
                 {"result", result},
                 {"onCallingThread", std::this_thread::get_id() == caller}});
}

}  // namespace lenovo_sdk
