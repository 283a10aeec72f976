// Calls the SDK through the installed header and library: a login before init is refused on the
// calling thread. Exits 0 when it was.
#include <pelmorsdkpc/pelmor_sdk.h>

#include <cstdio>
#include <cstring>
#include <string>

int main() {
  std::string error;
  PelmorSDKPC::PelmorSDK::setLoginCallback(
      [&](const PelmorSDKPC::PLSDKResult<PelmorSDKPC::PLSDKUserInfo>& result) { error = result.error; });
  PelmorSDKPC::PelmorSDK::login();
  if (error != "SDK not initialized" || std::strlen(PelmorSDKPC::PelmorSDK::URL_SCHEME) == 0) {
    std::fprintf(stderr, "unexpected answer: '%s'\n", error.c_str());
    return 1;
  }
  return 0;
}
