// The login page's side of the mobile-game tests: a page reply that keeps every answer, from any
// thread, and waits for them with a deadline, running the UI thread's tasks meanwhile; and the
// fields of the forms the channel sent.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/app/browser/browser_host_interface.h"
#include "kit/message_pump.h"

namespace kit {

// The form field's value in a multipart body as sent; "" when it has none.
inline std::string MobileGameFormField(const std::string& body, const std::string& name) {
  const std::string head = "name=\"" + name + "\"\r\n\r\n";
  const size_t at = body.find(head);
  if (at == std::string::npos) return "";
  const size_t start = at + head.size();
  return body.substr(start, body.find("\r\n", start) - start);
}

class MobileGamePageAnswers {
 public:
  GAMELAUNCHER::PageReply Reply() {
    auto shared = state_;
    return [shared](const std::string& answer) {
      std::lock_guard<std::mutex> lock(shared->lock);
      shared->answers.push_back(answer);
      return true;
    };
  }
  std::vector<std::string> Taken() const {
    std::lock_guard<std::mutex> lock(state_->lock);
    return state_->answers;
  }
  // True once there are at least count answers; the calling thread's messages are pumped.
  bool WaitFor(size_t count) const {
    return PumpUntil([&] { return Taken().size() >= count; }, std::chrono::seconds(60));
  }

 private:
  struct Shared {
    mutable std::mutex lock;
    std::vector<std::string> answers;
  };
  std::shared_ptr<Shared> state_ = std::make_shared<Shared>();
};

}  // namespace kit
