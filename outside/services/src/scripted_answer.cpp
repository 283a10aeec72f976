#include "scripted_answer.h"

#include <iostream>

#include "connection.h"
#include "headers_as_sent.h"

namespace services {
namespace {

void Fill(const Reply& reply, httplib::Response& response) {
  response.status = reply.status;
  for (const auto& [name, value] : reply.headers) response.set_header(name, value);
  response.body = reply.body;
}

}  // namespace

void ScriptedAnswer::operator()(const httplib::Request& request, httplib::Response& response) const {
  log_.Write(request, HeadersAsSent(request));
  const auto [path, query] = SplitTarget(request.target);
  const std::optional<Reply> reply = script_.Next(request.method, path);
  if (!reply) {
    response.status = 404;
    response.set_content("no route takes " + request.method + " " + path + "\n", "text/plain");
    return;
  }
  if (reply->action == Reply::Action::Answer && reply->delay.count() == 0) {
    Fill(*reply, response);
    return;
  }
  const int connection = ConnectionOf(request);
  if (connection < 0) {
    std::cerr << "services: cannot find the connection of " << request.method << " " << path << "\n";
    response.status = 500;
    response.set_content("the services lost this request's connection\n", "text/plain");
    return;
  }
  // A client that hangs up, or a server that stops, ends the wait, and the request with it.
  if (reply->delay.count() > 0 && WaitForHangUp(connection, reply->delay)) {
    CloseWithoutReply(connection);
    return;
  }
  switch (reply->action) {
    case Reply::Action::Answer:
      Fill(*reply, response);
      return;
    case Reply::Action::Stall:
      WaitForHangUp(connection, std::nullopt);
      CloseWithoutReply(connection);
      return;
    case Reply::Action::Close:
      CloseWithoutReply(connection);
      return;
    case Reply::Action::Reset:
      Reset(connection);
      return;
  }
}

}  // namespace services
