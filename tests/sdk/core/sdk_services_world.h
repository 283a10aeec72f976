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
// The key under which the stand-in's sign-in page binds its codes to nonces.
inline constexpr const char* kTestCodeKey = "codekey-3e5a7c9b1d2f4608";
// The identity service's answer to a code exchanged with a nonce it was not issued for.
inline constexpr const char* kTestWrongNonce = "The code was not issued for this sign-in.";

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

// The routes of a sign-in: the page sends the browser back to the return address with the code it
// issues for the nonce it was given; the token route answers 200 to that code with that nonce and
// 400 kTestWrongNonce to any other; user info (user 1001), game and payment answer 200.
std::string signInRoutes();

// The code the page of signInRoutes() issues for a nonce.
std::string signInCodeFor(const std::string& nonce);

}  // namespace PelmorSDKPC
