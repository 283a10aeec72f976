/*
 * Signs a page form with the MD5 hex of its name=value pairs, which are joined by '&' in the
 * params' iteration order and leave out any existing "sign".
 */
#include "channels/shared/page_login/page_form_sign.h"

#include "support/crypto/md5.h"

namespace GAMELAUNCHER {

std::string PageFormSignature(const PageFormParams& params, const std::string& key) {
  std::string text;
  for (const auto& [name, value] : params) {
    if (name == "sign") continue;
    if (!text.empty()) text += '&';
    text += name + "=" + value;
  }
  // The key follows the last value directly: {a:1, b:2} with key K hashes "a=1&b=2K".
  text += key;
  char hex[33] = {};
  Md5Context context;
  Md5Init(context);
  Md5Update(context, text.data(), static_cast<unsigned>(text.size()));
  unsigned char digest[16];
  Md5Final(context, digest);
  Md5DigestToHex(digest, hex);
  return hex;
}

void SignPageForm(PageFormParams& params, const std::string& key) {
  params["sign"] = PageFormSignature(params, key);
}

}  // namespace GAMELAUNCHER
