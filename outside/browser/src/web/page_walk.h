// What the stand-in browser does with one address: fetches http(s) pages, follows their redirects,
// and hands a page's link of any other scheme to the shell, as a desktop browser does with a link to
// an application's URL scheme. Such an address given to the browser itself is refused.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace web_browser {

struct PageStep {
  std::string url;
  long status = 0;      // 0: not fetched (the transfer failed, or the shell opened it)
  std::string error;    // the transfer's error, or the shell's refusal
  bool opened = false;  // handed to the shell
};

struct WalkSettings {
  std::string caBundle;  // PEM file of trusted certificates; empty: the system's
  int maxRedirects = 10;
  // Opens an address of another scheme; true when the shell took it.
  std::function<bool(const std::string& url, std::string& error)> openInShell;
};

// Every step from the first address to the page that ends the walk, in order.
std::vector<PageStep> WalkFrom(const std::string& url, const WalkSettings& settings);

// True when the walk ended well: a page answered below 400, or the shell took the address.
bool WalkSucceeded(const std::vector<PageStep>& steps);

}  // namespace web_browser
