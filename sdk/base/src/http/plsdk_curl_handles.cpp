#include "sdk/base/http/plsdk_curl_handles.h"

namespace PelmorSDKPC {

bool appendCurlHeaderLine(PLSDKCurlHeaderList& list, const std::string& line) {
  curl_slist* extended = curl_slist_append(list.get(), line.c_str());
  if (!extended) return false;
  (void)list.release();
  list.reset(extended);
  return true;
}

}  // namespace PelmorSDKPC
