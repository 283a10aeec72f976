// The services over TLS, with a certificate from the test authority that the client trusts.
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>

#include "kit/services_process.h"
#include "kit/temp_world.h"
#include "kit/test_certificate.h"

namespace {

TEST(ServicesHttps, AClientThatTrustsTheAuthorityGetsTheScriptedReplies) {
  kit::TempWorld world;
  kit::TestCertificateAuthority authority;
  kit::TestCertificate certificate(authority);
  kit::ServicesProcess services(world.root(), R"({"routes": [
      {"method": "POST", "path": "/collect", "replies": [{"body": "{\"code\":0}"}]},
      {"method": "GET", "path": "/gone", "replies": [{"action": "close"}]}]})",
                                certificate);
  // Passing a certificate to ServicesProcess makes its address use the https scheme on the
  // loopback address.
  ASSERT_EQ(services.url("/collect").rfind("https://127.0.0.1:", 0), 0u);

  httplib::Client client(services.url());
  // The authority's PEM goes to a file because the client takes a CA path. Verification is then
  // turned on, so the handshake fails unless the served certificate chains to that authority.
  client.set_ca_cert_path(world.WriteFile("ca.pem", authority.pem()).c_str());
  client.enable_server_certificate_verification(true);
  const httplib::Result posted = client.Post("/collect", "[1]", "application/json");
  ASSERT_TRUE(posted) << httplib::to_string(posted.error());
  EXPECT_EQ(posted->body, R"({"code":0})");
  // The "close" action ends the connection without an answer, so the client gets no result. The
  // request is still recorded as the second one.
  EXPECT_FALSE(client.Get("/gone"));

  const auto requests = services.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].body, "[1]");
  EXPECT_EQ(requests[1].path, "/gone");
}

}  // namespace
