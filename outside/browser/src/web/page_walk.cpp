#include "web/page_walk.h"

#include <curl/curl.h>

#include <memory>

namespace web_browser {
namespace {

bool IsWebAddress(const std::string& url) {
  auto startsWith = [&](const char* prefix) {
    const std::string p = prefix;
    if (url.size() < p.size()) return false;
    for (size_t i = 0; i < p.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
    }
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

// One GET without following redirects; the redirect's target, when there is one.
PageStep Fetch(const std::string& url, const WalkSettings& settings, std::string& location) {
  PageStep step;
  step.url = url;
  std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) {
    step.error = "no transfer handle";
    return step;
  }
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, Discard);
  curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, 10L);
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, 30L);
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  if (!settings.caBundle.empty()) curl_easy_setopt(curl.get(), CURLOPT_CAINFO, settings.caBundle.c_str());
  const CURLcode result = curl_easy_perform(curl.get());
  if (result != CURLE_OK) {
    step.error = curl_easy_strerror(result);
    return step;
  }
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &step.status);
  char* target = nullptr;
  if (step.status >= 300 && step.status < 400 &&
      curl_easy_getinfo(curl.get(), CURLINFO_REDIRECT_URL, &target) == CURLE_OK && target) {
    location = target;
  }
  return step;
}

}  // namespace

std::vector<PageStep> WalkFrom(const std::string& url, const WalkSettings& settings) {
  std::vector<PageStep> steps;
  std::string next = url;
  for (int hop = 0; hop <= settings.maxRedirects && !next.empty(); ++hop) {
    if (!IsWebAddress(next)) {
      PageStep step;
      step.url = next;
      // Only a page's link goes to the shell. An address of another scheme given to the browser
      // itself is one the desktop found no application for: handing it back to the shell would
      // bring it here again, for ever.
      if (hop == 0) {
        step.error = "no application takes this address";
      } else {
        step.opened = settings.openInShell && settings.openInShell(next, step.error);
      }
      steps.push_back(step);
      return steps;
    }
    std::string location;
    steps.push_back(Fetch(next, settings, location));
    next = location;
  }
  if (!next.empty()) steps.back().error = "too many redirects";
  return steps;
}

bool WalkSucceeded(const std::vector<PageStep>& steps) {
  if (steps.empty() || !steps.back().error.empty()) return false;
  const PageStep& last = steps.back();
  return last.opened || (last.status > 0 && last.status < 400);
}

}  // namespace web_browser
