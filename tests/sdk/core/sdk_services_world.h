// A temporary world for the SDK's remote services: the services stand-in over HTTPS with a test
// CA that the SDK's services and the browser stand-in are told to trust, the browser stand-in as
// the shell's URL handler, and a configuration pointing at it all.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/services_process.h"
#include "kit/temp_world.h"
#include "kit/test_certificate.h"
#include "sdk/base/config/plsdk_config.h"

namespace PelmorSDKPC {

// Secrets the services hand out, long enough that a masked form never shows them whole.
inline constexpr const char* kTestAppKey = "appkey-7f3c9a21e4b8d05f";
inline constexpr const char* kTestCode = "code-5d1e8f0a9b7c6243";
inline constexpr const char* kTestToken = "token-a8c4e2f0b6d1397e";
inline constexpr const char* kTestGameToken = "gametoken-0b9c8d7e6f5a4321";
inline constexpr const char* kTestDevKey = "devkey-Pq3Rs5Tu7Vw9Xy1Z";

class SdkServicesWorld {
 public:
  // routes: the script's "routes" array (JSON text).
  explicit SdkServicesWorld(const std::string& routes);

  kit::TempWorld& world() { return world_; }
  kit::ServicesProcess& services() { return *services_; }
  // Every service of the configuration on the stand-in; the app key kTestAppKey.
  PLSDKConfig config() const;
  // The browser stand-in's steps so far (its record), one JSON text each.
  std::vector<std::string> browserSteps() const;
  std::string dataFolder() const;

  // This process's SDK set up against the stand-in, signed out: the services, payment and sign-in
  // initialised with config(), the session cleared. The destructor shuts the sign-in down and
  // clears the session again.
  void InitSdk();
  // Opened URLs go to a recorder instead of the browser; the URLs opened so far.
  void RecordOpenedUrls();
  std::vector<std::string> openedUrls() const;
  ~SdkServicesWorld();

 private:
  kit::TempWorld world_;
  kit::TestCertificateAuthority authority_;
  kit::TestCertificate certificate_{authority_};
  std::optional<kit::ServicesProcess> services_;
  std::string browserRecord_;
  std::string openedUrls_;
  bool sdkStarted_ = false;
};

// The routes of a sign-in that goes well: the page sends the browser back with kTestCode and the
// nonce it was given; token, user info (user u-1001), game and payment answer 200.
std::string signInRoutes();

}  // namespace PelmorSDKPC
