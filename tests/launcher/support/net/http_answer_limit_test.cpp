// The HTTP client against answers longer than any it reads into memory, from the services stand-in:
// a long body with its length, one without end, and a small gzip body that inflates without bound.
// Each ends the request with a failure, its bytes dropped, before the memory goes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "kit/services_process.h"
#include "kit/temp_world.h"
#include "support/net/http_client.h"

namespace GAMELAUNCHER {
namespace {

using JsonDoc = nlohmann::json;

const std::string kKibibyte(1024, 'a');

struct AnswerLimitCase {
  const char* name;
  JsonDoc reply;  // for GET /answer and POST /answer
  std::size_t limit;
  int result;
  std::size_t responseBytes;  // 0: the caller's text is left as it was
};

TEST(HttpAnswerLimit, AnswersPastTheLimitFailAndAreDropped) {
  constexpr std::size_t kDefault = HttpClient::kDefaultResponseLimitBytes;
  const AnswerLimitCase cases[] = {
      {"1 MiB with its length: taken", {{"body", kKibibyte}, {"repeatBody", 1024}}, kDefault, kHttpOk, 1024 * 1024},
      {"1 MiB and 1 KiB with its length", {{"body", kKibibyte}, {"repeatBody", 1025}}, kDefault, kHttpOtherFailure, 0},
      {"200 MiB with its length", {{"body", kKibibyte}, {"repeatBody", 204800}}, kDefault, kHttpOtherFailure, 0},
      {"an endless chunked body", {{"body", kKibibyte}, {"endlessBody", true}}, kDefault, kHttpOtherFailure, 0},
      {"100 KiB gzipped: taken inflated", {{"body", kKibibyte}, {"repeatBody", 100}, {"gzipBody", true}}, kDefault,
       kHttpOk, 100 * 1024},
      {"a gzip bomb: 1 MiB inflating to 1 GB",
       {{"body", kKibibyte}, {"repeatBody", 1000000}, {"gzipBody", true}},
       kDefault,
       kHttpOtherFailure,
       0},
      {"an endless gzip body", {{"body", kKibibyte}, {"endlessBody", true}, {"gzipBody", true}}, kDefault,
       kHttpOtherFailure, 0},
      {"a limit set lower: at it", {{"body", std::string(1000, 'b')}}, 1000, kHttpOk, 1000},
      {"a limit set lower: one byte past it", {{"body", std::string(1001, 'b')}}, 1000, kHttpOtherFailure, 0},
  };
  kit::TempWorld world;
  kit::ServicesProcess services(world.root(), R"({"routes":[]})");
  for (const AnswerLimitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const JsonDoc routes = JsonDoc::array({{{"method", "GET"}, {"path", "/answer"}, {"replies", {c.reply}}},
                                           {{"method", "POST"}, {"path", "/answer"}, {"replies", {c.reply}}}});
    services.SetScript(JsonDoc{{"routes", routes}}.dump());
    HttpClient client;
    client.SetResponseLimit(c.limit);
    std::string response = "untouched";
    EXPECT_EQ(client.Get(services.url("/answer"), response, L"", "", 30), c.result);
    EXPECT_EQ(response.size(), c.responseBytes == 0 ? std::string("untouched").size() : c.responseBytes);
    // A POST asks for no encoding, so only the plain answers are its.
    if (c.reply.contains("gzipBody")) continue;
    response = "untouched";
    EXPECT_EQ(client.Post(services.url("/answer"), "a=1", response, "", 0), c.result) << "POST";
    EXPECT_EQ(response.size(), c.responseBytes == 0 ? std::string("untouched").size() : c.responseBytes) << "POST";
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
