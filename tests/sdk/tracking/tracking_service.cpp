/*
 * Builds the script for a local HTTPS services process that answers tracking posts under
 * /v1.0/s2s/, and points the SDK at it through two environment variables. Each of the three post
 * kinds gets a route that checks a body HMAC, carried in the authorization header and keyed with
 * the dev key, and answers from that kind's reply list. A last route on the bare prefix has no
 * HMAC check and answers 401. The received posts are read back by filtering the process's
 * requests, and the file helpers build paths in the world's data folder and parse those files
 * leniently.
 */
#include "tracking_service.h"

#include <fstream>

namespace tracking_test {
namespace {

constexpr const char* kPrefix = "/v1.0/s2s/";

// For kind "session" the route matches the prefix /v1.0/s2s/session/, and replies must already be
// a JSON list.
std::string Route(const std::string& kind, const std::string& replies) {
  return std::string(R"({"method": "POST", "prefix": ")") + kPrefix + kind +
         R"(/", "bodyHmac": {"header": "authorization", "key": ")" + kDevKey + R"("}, "replies": )" + replies + "}";
}

}  // namespace

TrackingReplies HeldFirstOpen() {
  TrackingReplies replies;
  // A single stall reply leaves the first_open post unanswered.
  replies.firstOpen = R"([{"action": "stall"}])";
  return replies;
}

std::string TrackingScript(const TrackingReplies& replies) {
  // This route is listed after the three kind routes and has no bodyHmac, so any post it answers
  // gets 401 with the body "unsigned".
  return R"({"routes": [)" + Route("first_open", replies.firstOpen) + "," + Route("session", replies.session) + "," +
         Route("inapp", replies.inapp) + R"(, {"method": "POST", "prefix": ")" + kPrefix +
         R"(", "replies": [{"status": 401, "body": "unsigned"}]}]})";
}

TrackingService::TrackingService(kit::TempWorld& world, const TrackingReplies& replies) {
  services_ = std::make_unique<kit::ServicesProcess>(world.root(), TrackingScript(replies), certificate_);
  world.SetEnv("PLSDK_TRACKING_EVENTS_URL", services_->url());
  // The CA's PEM is written into the world, and its path goes to the SDK so that it trusts the
  // certificate the process serves.
  world.SetEnv("PLSDK_TRACKING_CA_FILE", world.WriteFile("tracking-ca.pem", authority_.pem()));
}

void TrackingService::SetReplies(const TrackingReplies& replies) { services_->SetScript(TrackingScript(replies)); }

std::vector<TrackingPost> TrackingService::posts() const {
  std::vector<TrackingPost> posts;
  for (const kit::ServicesRequest& request : services_->requests()) {
    // Passing 0 as the start makes rfind a prefix test, so only POSTs under the prefix are kept.
    if (request.method != "POST" || request.path.rfind(kPrefix, 0) != 0) continue;
    TrackingPost post;
    const std::string rest = request.path.substr(std::string(kPrefix).size());
    // For "/v1.0/s2s/inapp/x" the kind is "inapp". With no further slash, find gives npos and the
    // whole rest is taken.
    post.kind = rest.substr(0, rest.find('/'));
    post.path = request.path;
    post.rawBody = request.body;
    // With exceptions off, a body that is not JSON gives a discarded value, while rawBody still
    // keeps the text.
    post.body = nlohmann::json::parse(request.body, nullptr, false);
    post.signature = request.header("authorization");
    posts.push_back(std::move(post));
  }
  return posts;
}

std::string DataFolder(const kit::TempWorld& world) { return world.root() + "/home/.config/PelmorSDK"; }

std::string QueueFilePath(const kit::TempWorld& world, const std::string& appId) {
  // The app id goes in unescaped, so these paths match the SDK's file names only for ids made of
  // characters that are kept as they are, such as kAppId.
  return DataFolder(world) + "/appsflyer_queue_" + appId + ".json";
}

std::string StateFilePath(const kit::TempWorld& world, const std::string& appId) {
  return DataFolder(world) + "/appsflyer_state_" + appId + ".json";
}

std::optional<nlohmann::json> ReadQueueFile(const kit::TempWorld& world) { return ReadJsonFile(QueueFilePath(world)); }

std::optional<nlohmann::json> ReadStateFile(const kit::TempWorld& world) { return ReadJsonFile(StateFilePath(world)); }

std::optional<nlohmann::json> ReadJsonFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  // A parse failure gives a discarded value instead of throwing, which this helper turns into
  // nothing.
  nlohmann::json root = nlohmann::json::parse(file, nullptr, false);
  if (root.is_discarded()) return std::nullopt;
  return root;
}

std::vector<std::string> Kinds(const std::vector<TrackingPost>& posts) {
  std::vector<std::string> kinds;
  for (const TrackingPost& post : posts) {
    // Inapp posts carry their event name, for example "inapp:buy", or "inapp:" when the body has
    // no event_name.
    kinds.push_back(post.kind == "inapp" ? "inapp:" + post.body.value("event_name", std::string()) : post.kind);
  }
  return kinds;
}

}  // namespace tracking_test
