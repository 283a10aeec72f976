// The application's network set-up, seen from a real HTTPS services process: file downloads send
// the launcher's default headers, and trust the CA bundle config.ini names (only it, besides the
// system's store).
#include <gtest/gtest.h>

#include <filesystem>

#include "app/app_world.h"
#include "core/app/app/network_setup.h"
#include "kit/test_certificate.h"
#include "support/net/http_downloader.h"
#include "support/net/http_tls_settings.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

// The exact User-Agent that the application's default headers must produce.
constexpr char kUserAgent[] =
    "Mozilla/5.0 (Windows NT 10.0; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/85.0.4183.102 "
    "Safari/537.36 ql_kit/ netcore";

class NetworkSetupTest : public testing::Test {
 protected:
  // Members are built in declaration order, so authority exists before certificate is made from
  // it. The HTTPS services process serves GET /file with that certificate.
  NetworkSetupTest() : certificate(authority), app(place.Parts()) {
    std::filesystem::create_directories(place.world.Path("https"));
    services = std::make_unique<kit::ServicesProcess>(
        place.world.Path("https"), R"({"routes":[{"method":"GET","path":"/file","replies":[{"body":"payload"}]}]})",
        certificate);
  }
  // The process's trust goes back to the system's store for the tests that follow.
  ~NetworkSetupTest() override { SetHttpCaBundle(L""); }

  // Downloads /file using the application's default headers. It returns false if either Init or
  // Download fails.
  bool Download() {
    HttpDownloader downloader;
    downloader.SetDefaultHeaders(app.GetDefaultHeaders());
    return downloader.Init(nullptr, 1.0, 0) && downloader.Download(Utf8ToWide(services->url("/file")).c_str(),
                                                                   Utf8ToWide(place.world.Path("downloaded")).c_str());
  }

  AppWorld place;
  kit::TestCertificateAuthority authority;
  kit::TestCertificate certificate;
  std::unique_ptr<kit::ServicesProcess> services;
  LauncherApp app;
};

TEST_F(NetworkSetupTest, DownloadsSendTheDefaultHeadersAndTrustTheConfiguredAuthority) {
  // The CA bundle is written below the executable's folder, and config.ini names it by a relative
  // path. InitNetwork reads both.
  place.world.WriteFile("inst/app/certs/authority.pem", authority.pem());
  place.world.WriteFile("inst/app/config.ini", "[General]\nca_bundle=certs/authority.pem\n");
  app.InitNetwork();

  ASSERT_TRUE(Download());
  EXPECT_EQ(kit::ReadFile(place.world.Path("downloaded")), "payload");
  const std::vector<kit::ServicesRequest> requests = services->requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].header("User-Agent"), kUserAgent);
  // The request carried no Expect value.
  EXPECT_EQ(requests[0].header("Expect"), "");
}

TEST_F(NetworkSetupTest, WithoutAConfiguredAuthorityTheTestPeerIsRefused) {
  // With no config.ini, only the system's store is trusted, and it does not hold the test
  // authority. The TLS handshake fails, so no request reaches the route.
  app.InitNetwork();
  EXPECT_FALSE(Download());
  EXPECT_TRUE(services->requests().empty());
}

// A relative value is joined to the executable's folder. A Unix absolute path or a drive-letter
// path is kept unchanged. An empty value, or a key outside [General], gives "".
TEST(ConfiguredCaBundle, IsTakenBelowTheExecutablesFolderUnlessAbsolute) {
  kit::TempWorld world;
  const std::string exeDir = world.Path("app") + "/";
  struct Case {
    const char* name;
    const char* config;
    std::string bundle;
  } cases[] = {
      {"relative", "[General]\nca_bundle=certs/ca.pem\n", exeDir + "certs/ca.pem"},
      {"absolute", "[General]\nca_bundle=/etc/dv/ca.pem\n", "/etc/dv/ca.pem"},
      {"drive letter", "[General]\nca_bundle=D:/dv/ca.pem\n", "D:/dv/ca.pem"},
      {"empty", "[General]\nca_bundle=\n", ""},
      {"another section", "[Network]\nca_bundle=ca.pem\n", ""},
  };
  for (const Case& c : cases) {
    world.WriteFile("app/config.ini", c.config);
    EXPECT_EQ(WideToUtf8(ReadConfiguredCaBundle(Utf8ToWide(exeDir))), c.bundle) << c.name;
  }
  // Once the file is removed, the result must be "".
  std::filesystem::remove(world.Path("app/config.ini"));
  EXPECT_EQ(ReadConfiguredCaBundle(Utf8ToWide(exeDir)), L"") << "no config.ini";
}

}  // namespace
}  // namespace GAMELAUNCHER
