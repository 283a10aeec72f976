// A tracking service for the tests: the services stand-in over HTTPS (a test CA the SDK is told
// to trust through the settings' environment), whose tracking routes answer only posts signed
// with the dev key; an unsigned post gets 401. The world's data folder holds the SDK's files.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "kit/services_process.h"
#include "kit/temp_world.h"
#include "kit/test_certificate.h"

namespace tracking_test {

inline constexpr const char* kDevKey = "Tk4mDevKey0123456789ab";
inline constexpr const char* kAppId = "id1234567";

// The replies (a JSON list of replies, as the script has them) of each post kind.
struct TrackingReplies {
  std::string firstOpen = R"([{"status": 202, "body": "ok"}])";
  std::string session = R"([{"status": 202, "body": "ok"}])";
  std::string inapp = R"([{"status": 202, "body": "ok"}])";
};

// Replies whose first_open post the service holds, so that every other job stays queued.
TrackingReplies HeldFirstOpen();

std::string TrackingScript(const TrackingReplies& replies);

// One post the service received.
struct TrackingPost {
  std::string kind;  // first_open, session, inapp
  std::string path;
  nlohmann::json body;
  std::string rawBody;
  std::string signature;
};

class TrackingService {
 public:
  // In the world, which must outlive it.
  TrackingService(kit::TempWorld& world, const TrackingReplies& replies = {});

  void SetReplies(const TrackingReplies& replies);
  // The tracking posts so far, in order.
  std::vector<TrackingPost> posts() const;
  kit::ServicesProcess& process() { return *services_; }

 private:
  kit::TestCertificateAuthority authority_;
  kit::TestCertificate certificate_{authority_};
  std::unique_ptr<kit::ServicesProcess> services_;
};

// The SDK data folder of the world and the app's files in it.
std::string DataFolder(const kit::TempWorld& world);
std::string QueueFilePath(const kit::TempWorld& world, const std::string& appId = kAppId);
std::string StateFilePath(const kit::TempWorld& world, const std::string& appId = kAppId);
// The file parsed; nothing when it is missing or does not parse.
std::optional<nlohmann::json> ReadJsonFile(const std::string& path);
std::optional<nlohmann::json> ReadQueueFile(const kit::TempWorld& world);
std::optional<nlohmann::json> ReadStateFile(const kit::TempWorld& world);

// The kinds of the posts in order ("first_open", "session", "inapp:NAME").
std::vector<std::string> Kinds(const std::vector<TrackingPost>& posts);

}  // namespace tracking_test
