/*
 * Carries out a route's reply for one request. The request is logged and counted before the script
 * picks a reply, so a reply held on its own path already sees this request counted. A plain
 * immediate answer is filled straight away. Any hold, delay or connection action needs the
 * request's socket, found through ConnectionOf; a negative result gives a 500.
 */
#include "scripted_answer.h"

#include <iostream>

#include "connection.h"
#include "file_answer.h"
#include "generated_body.h"
#include "headers_as_sent.h"
#include "query_fill.h"
#include "url_text.h"

namespace services {
namespace {

// The body kinds are exclusive and gzip wins: gzip with endlessBody passes no count, otherwise the
// repeat count. A cut with a plain body still goes through SetRepeatedBody so that the cut can
// apply.
void Fill(const Reply& reply, httplib::Response& response) {
  response.status = reply.status;
  if (reply.gzip) {
    SetGzipBody(response, reply.body, reply.endless ? std::nullopt : std::optional<std::uint64_t>(reply.repeat));
  } else if (reply.endless) {
    SetEndlessBody(response, reply.body);
  } else if (reply.repeat > 1 || reply.cutAfter) {
    SetRepeatedBody(response, reply.body, reply.repeat, reply.cutAfter);
  } else {
    response.body = reply.body;
  }
  for (const auto& [name, value] : reply.headers) response.set_header(name, value);
}

void Answer(const httplib::Request& request, const Turn& turn, httplib::Response& response) {
  if (turn.folder.empty()) {
    // The query is parsed again from the raw target, so placeholders see the parameters as sent in
    // this request.
    Fill(
        turn.reply.fromQuery ? FilledFromQuery(turn.reply, ParseQuery(SplitTarget(request.target).second)) : turn.reply,
        response);
  } else {
    AnswerWithFile(request, turn.folder, turn.name, turn.reply.cutAfter, turn.reply.bytesPerSecond, response);
  }
}

}  // namespace

void ScriptedAnswer::operator()(const httplib::Request& request, httplib::Response& response) const {
  const httplib::Headers headers = HeadersAsSent(request);
  log_.Write(request, headers);
  const auto [path, query] = SplitTarget(request.target);
  tally_.Count(path);
  const auto signedWith = [&](const BodySignature& signature) {
    const auto header = headers.find(signature.header);  // names compared without case
    return header != headers.end() && SignatureHolds(signature, header->second, request.body);
  };
  const std::optional<Turn> turn = script_.Next(request.method, path, ParseQuery(query), request.body, signedWith);
  if (!turn) {
    response.status = 404;
    response.set_content("no route takes " + request.method + " " + path + "\n", "text/plain");
    return;
  }
  const Reply& reply = turn->reply;
  // Only this case needs no socket; every other reply first waits out its hold, then its delay,
  // and either one ends the request without a reply when cut short.
  if (reply.action == Reply::Action::Answer && !reply.heldUntil && reply.delay.count() == 0) {
    Answer(request, *turn, response);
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
  if (reply.heldUntil && !tally_.WaitFor(reply.heldUntil->path, reply.heldUntil->requests, connection)) {
    CloseWithoutReply(connection);
    return;
  }
  // A true result from WaitForHangUp ends the request without a reply, in place of the scripted
  // action.
  if (reply.delay.count() > 0 && WaitForHangUp(connection, reply.delay)) {
    CloseWithoutReply(connection);
    return;
  }
  switch (reply.action) {
    case Reply::Action::Answer:
      Answer(request, *turn, response);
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
