// Answers one request as the script says: logs and counts it, takes the route's next reply and
// carries it out (404 when no route takes the request). Runs on the HTTP library's worker threads.
#pragma once

#include <httplib.h>

#include "reply_script.h"
#include "request_log.h"
#include "request_tally.h"

namespace services {

class ScriptedAnswer {
 public:
  ScriptedAnswer(ReplyScript& script, RequestLog& log, RequestTally& tally)
      : script_(script), log_(log), tally_(tally) {}

  void operator()(const httplib::Request& request, httplib::Response& response) const;

 private:
  ReplyScript& script_;
  RequestLog& log_;
  RequestTally& tally_;
};

}  // namespace services
