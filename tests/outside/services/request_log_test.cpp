// The request log: each request as it came, complete by the time its reply arrives.
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>
#include <vector>

#include "kit/services_process.h"
#include "kit/temp_world.h"
#include "raw_connection.h"

namespace {

// Two routes: every POST to /collect gets the same small JSON reply, and the only reply of GET
// /gone closes the connection without an answer. Any other path has no route at all.
const char* const kScript = R"({"routes": [
    {"method": "POST", "path": "/collect", "replies": [{"body": "{\"code\":0}"}]},
    {"method": "GET", "path": "/gone", "replies": [{"action": "close"}]}]})";

// Returns the 256 char values from 0 to 255 in ascending order. The bytes include NUL and bytes
// that are not valid UTF-8 on their own, so the case using this expects the base64 flag.
std::string AllBytes() {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  return bytes;
}

// Each case posts its body with its headers. It then expects the last logged request to hold the
// same bytes and to keep every header it sent. The base64 flag is expected only for the bodies
// that are not valid UTF-8; NULs alone do not set it.
TEST(ServicesRequestLog, BodiesAreLoggedExactly) {
  struct Case {
    const char* name;
    httplib::Headers headers;
    std::string body;
    // The expected base64 flag only; logged.body is compared with the raw bytes either way.
    bool base64;
  };
  // A two-part form, a text field and a file, whose boundary matches its case's Content-Type. The
  // log must keep it byte for byte, boundaries and CRLFs included.
  const std::string multipart =
      "--b0undary\r\nContent-Disposition: form-data; name=\"gameid\"\r\n\r\n1001\r\n"
      "--b0undary\r\nContent-Disposition: form-data; name=\"file\"; filename=\"launcher.log\"\r\n"
      "Content-Type: application/octet-stream\r\n\r\nline one\nline two\n\r\n--b0undary--\r\n";
  // The zero-bytes case gives its length, 4, because a plain literal would stop at the first NUL.
  // The no-body case sends no headers, so only the empty body and the flag are checked for it.
  const std::vector<Case> cases = {
      {"a JSON batch as a form post",
       {{"Content-Type", "application/x-www-form-urlencoded"}},
       R"([{"a":1},{"b":2}])",
       false},
      // The HTTP library refuses form bodies past 8 KiB unless it is kept from reading them as forms.
      {"a form post past 8 KiB",
       {{"Content-Type", "application/x-www-form-urlencoded"}},
       "[" + std::string(9000, '7') + "]",
       false},
      {"a multipart log upload", {{"Content-Type", "multipart/form-data; boundary=b0undary"}}, multipart, false},
      {"UTF-8 text",
       {{"Content-Type", "text/plain; charset=utf-8"}},
       "h\xc3\xa9llo \xe2\x9c\x93 \xf0\x9f\x8e\xae",
       false},
      {"every byte value", {{"Content-Type", "application/octet-stream"}}, AllBytes(), true},
      {"a lone continuation byte", {{"Content-Type", "text/plain"}}, "ok\x80ok", true},
      {"an overlong slash", {{"Content-Type", "text/plain"}}, "\xc0\xaf", true},
      {"a UTF-16 surrogate in UTF-8", {{"Content-Type", "text/plain"}}, "\xed\xa0\x80", true},
      {"zero bytes", {{"Content-Type", "application/octet-stream"}}, std::string("a\0b\0", 4), false},
      {"a body said to be gzip that is not",
       {{"Content-Type", "application/json"}, {"Content-Encoding", "gzip"}},
       "not gzip at all",
       false},
      {"no body", {}, "", false},
  };
  // One process serves every case, so the log grows across them and each case reads only its own
  // last line.
  kit::TempWorld world;
  kit::ServicesProcess services(world.root(), kScript);
  httplib::Client client(services.url());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    httplib::Request request;
    request.method = "POST";
    request.path = "/collect";
    request.headers = c.headers;
    request.body = c.body;
    const httplib::Result result = client.send(request);
    // A failed send ends the test, since the last log line would then belong to an earlier case.
    ASSERT_TRUE(result) << httplib::to_string(result.error());
    EXPECT_EQ(result->status, 200);
    if (result->status != 200) continue;  // its line, if any, is not the one to check

    // The log is read right after the reply, with no wait. back() is this case's request because
    // the cases run one at a time.
    const auto requests = services.requests();
    ASSERT_FALSE(requests.empty());
    const kit::ServicesRequest& logged = requests.back();
    EXPECT_EQ(logged.body, c.body);
    EXPECT_EQ(logged.bodyBase64, c.base64);
    // This includes Content-Encoding: gzip on a body that is not gzip, so the log must keep the
    // header without acting on it.
    for (const auto& [name, value] : c.headers) EXPECT_EQ(logged.header(name), value) << name;
  }
}

// A raw request puts the target and headers on the wire exactly as written, escapes and header
// order included, with nothing rewritten by a client library.
TEST(ServicesRequestLog, TheTargetAndHeadersAreLoggedAsSent) {
  kit::TempWorld world;
  // No routes: the request must still be logged though nothing matches it.
  kit::ServicesProcess services(world.root(), R"({"routes": []})");
  services_test::RawConnection connection(services.port());
  connection.Send(
      "GET /upload.php?eid=login&q=%E4%B8%AD&game_id=7 HTTP/1.1\r\nHost: 127.0.0.1\r\n"
      "X-Launcher: dv\r\nAccept-Encoding: gzip, deflate\r\nConnection: close\r\n\r\n");
  // Connection: close makes the server end the connection after its reply, so reading to the end
  // means the reply has come; 20 s is only an upper bound.
  connection.ReadToEnd(std::chrono::seconds(20));

  const auto requests = services.requests();
  ASSERT_EQ(requests.size(), 1u);
  const kit::ServicesRequest& logged = requests[0];
  // seq counts from 1 in a fresh process.
  EXPECT_EQ(logged.seq, 1);
  EXPECT_EQ(logged.method, "GET");
  EXPECT_EQ(logged.path, "/upload.php");
  // The query is expected still percent-escaped and in the order sent.
  EXPECT_EQ(logged.query, "eid=login&q=%E4%B8%AD&game_id=7");
  // Asked in lower case, the lookup must still find the header sent as X-Launcher.
  EXPECT_EQ(logged.header("x-launcher"), "dv");
  EXPECT_EQ(logged.header("Accept-Encoding"), "gzip, deflate");
  // Only what the client sent: the HTTP library's own entries for the two addresses are not.
  std::vector<std::string> names;
  for (const auto& header : logged.headers) names.push_back(header.first);
  // The expected names are in alphabetical order, not the order sent (Host, X-Launcher,
  // Accept-Encoding, Connection), and keep their sent case.
  EXPECT_EQ(names, (std::vector<std::string>{"Accept-Encoding", "Connection", "Host", "X-Launcher"}));
}

// Each line is in the file when its reply (or its closed connection) reaches the client, in order.
TEST(ServicesRequestLog, EveryRequestIsLoggedBeforeItsReply) {
  kit::TempWorld world;
  kit::ServicesProcess services(world.root(), kScript);
  httplib::Client client(services.url());
  // /gone closes without replying and /unknown has no route. Every request, answered or not, must
  // still add exactly one line, in order.
  const std::vector<std::string> paths = {"/collect", "/gone", "/unknown", "/collect", "/gone", "/collect"};
  for (size_t i = 0; i < paths.size(); ++i) {
    SCOPED_TRACE(paths[i]);
    // The index in the body tells the POSTs apart; the GETs send no body.
    const std::string body = "[" + std::to_string(i) + "]";
    if (paths[i] == "/collect") {
      EXPECT_TRUE(client.Post(paths[i], body, "application/json"));
    } else {
      // The result is ignored: only the log is checked for these paths.
      client.Get(paths[i]);
    }
    const auto requests = services.requests();
    // Checked at once after the call returns. For example, after the third request (/unknown, i =
    // 2) there must be 3 lines, and the last must have seq 3.
    ASSERT_EQ(requests.size(), i + 1);
    EXPECT_EQ(requests.back().seq, static_cast<int>(i + 1));
    EXPECT_EQ(requests.back().path, paths[i]);
  }
}

}  // namespace
