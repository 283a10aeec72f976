// The SDK's URL scheme: registered for the current user at every initialisation, so that opening a
// link of the scheme starts the host's executable with the link as its argument; and the links
// the host hands back, parsed and passed on ("login" and "register" to the web sign-in,
// "payment" to the payment page).
//
// Threads: init runs on the SDK's init thread, handleCallback on the host's thread that calls it.
// Nothing is shared between calls. Every rejected link is one ERROR line; secrets in a link are
// masked in every line.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace PelmorSDKPC {

struct PLSDKParsedUrl {
  std::string scheme;
  std::string host;
  std::string path;
  std::string query;
  std::string fragment;
};

class PLSDKUrlSchema {
 public:
  static PLSDKUrlSchema& getInstance();

  // Registers the scheme (see registerUrlScheme).
  void init();
  void handleCallback(const std::string& url);

  // HKCU Software\Classes\<scheme>: "URL:Pelmor SDK Protocol", "URL Protocol", and
  // shell\open\command = "<this executable>" "%1". Failures are logged only.
  static void registerUrlScheme();
  static bool parseUrl(const std::string& url, PLSDKParsedUrl& parts);
  static void parseQuery(const std::string& query, std::map<std::string, std::string>& lastValues,
                         std::map<std::string, std::vector<std::string>>& allValues,
                         std::vector<std::string>& warnings);
  static std::vector<std::string> splitString(const std::string& text, char delimiter);
  static std::string formatWindowsError(unsigned long code);

  PLSDKUrlSchema(const PLSDKUrlSchema&) = delete;
  PLSDKUrlSchema& operator=(const PLSDKUrlSchema&) = delete;

 private:
  PLSDKUrlSchema();
  ~PLSDKUrlSchema() = default;

  void dispatchCallback(const std::string& type, const std::map<std::string, std::string>& params,
                        const std::string& error);
};

}  // namespace PelmorSDKPC
