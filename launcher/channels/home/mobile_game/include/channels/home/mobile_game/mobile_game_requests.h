// The account service's calls: each posts its signed parameters as a multipart form to the API
// base URL plus a path, and hands the reply text to a reply handler, to the page, or to both (the
// handler first). A call that does not complete gives the net-error reply.
//
// Threads: Post may be called from any thread, the worker's own included (a handler that chains a
// further call). The calls run one after another on one owned worker, with no lock held; Stop (and
// the destructor) drops the calls not yet run, ends the running one and joins the worker, bounded.
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "channels/shared/page_login/page_form_sign.h"
#include "core/app/browser/browser_host_interface.h"
#include "support/threads/serial_jobs.h"

namespace GAMELAUNCHER {

// Examines a reply; the page's reply goes with it for the handler to answer or pass on.
using MobileGameReplyHandler = std::function<void(const std::string& reply, const PageReply& page)>;

struct MobileGameRequest {
  std::string url;  // API base URL + path
  PageFormParams params;
  bool forwardReply = false;  // the raw reply also goes to the page
  MobileGameReplyHandler handler;
  PageReply page;
};

// Posts the form (bounded, ended early once stop holds); the reply, or the net-error reply (logged
// with the URL and the result) when the call did not complete.
std::string PostMobileGameForm(const std::string& url, const PageFormParams& params,
                               const std::atomic<bool>& stop);

class MobileGameRequests {
 public:
  MobileGameRequests();
  MobileGameRequests(const MobileGameRequests&) = delete;
  MobileGameRequests& operator=(const MobileGameRequests&) = delete;

  // Queues the call; false once stopped.
  bool Post(MobileGameRequest request);
  void Stop();

 private:
  SerialJobs jobs_;
};

}  // namespace GAMELAUNCHER
