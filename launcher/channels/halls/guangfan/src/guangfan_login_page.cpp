/*
 * Reads the GuangFan login page address and pulls the login code out of landed pages.
 * ReadGfChannelUrl deciphers res\data\gfchannel, cuts it at the first NUL and accepts it only with
 * the login prefix. GuangFanLandingCode takes the code parameter of a prefixed address, hands it
 * to MaskInLog and returns it decoded.
 */
#include "channels/halls/guangfan/guangfan_login_page.h"

#include <cstring>
#include <vector>

#include "channels/halls/guangfan/guangfan_settings.h"
#include "channels/shared/web_login/url_params.h"
#include "support/crypto/aes_cipher.h"
#include "support/crypto/crypto_settings.h"
#include "support/files/file_reading.h"
#include "support/log/launcher_log.h"
#include "support/log/log_secrets.h"
#include "support/text/text_conversion.h"
#include "support/text/url_escape.h"

namespace GAMELAUNCHER {
namespace {

constexpr int kGfChannelMaxBytes = 4096;
constexpr char kBlankPage[] = "about:blank";

// rfind starting at position 0 can match only at the start, so this is a prefix test.
bool BeginsWithLoginPrefix(const std::string& address) { return address.rfind(GuangFanLoginPrefix(), 0) == 0; }

}  // namespace

std::string ReadGfChannelUrl(const std::wstring& exeDir) {
  std::vector<char> cipher(kGfChannelMaxBytes);
  // At most kGfChannelMaxBytes are read; a missing or empty file gives the blank page.
  const int count = ReadFileToBuffer(exeDir + L"res\\data\\gfchannel", cipher.data(), kGfChannelMaxBytes, L"rb");
  if (count <= 0) {
    WriteLog(L"%s", L"[game hall] read gf web url null!");
    return kBlankPage;
  }
  std::vector<char> plain(static_cast<size_t>(count), '\0');
  const int deciphered = AesDecrypt(kConfigAesKey, cipher.data(), count, plain.data(), false);
  std::string text(plain.data(), static_cast<size_t>(deciphered));
  // The cipher's zero fill is no part of the address.
  text.resize(std::strlen(text.c_str()));
  if (BeginsWithLoginPrefix(text)) return text;
  // An address without the prefix is logged and replaced with about:blank.
  WriteLog(L"[game hall] get gf web url valid: %s", Utf8ToWide(text).c_str());
  return kBlankPage;
}

std::optional<std::string> GuangFanLandingCode(const std::string& address) {
  if (!BeginsWithLoginPrefix(address)) return std::nullopt;
  const std::optional<std::string> code = GetParamValue(QueryOf(address), "code");
  if (code) {
    // Both the encoded and the decoded form go to MaskInLog before anything is logged.
    MaskInLog(*code);
    MaskInLog(UrlDecode(*code));
  }
  if (!code) {
    // A prefixed page without a code is logged in full and yields nothing.
    WriteLog(L"[gfgame hall DocumentComplete] web login url:%s", Utf8ToWide(address).c_str());
    return std::nullopt;
  }
  WriteLog(L"[gfgame hall DocumentComplete] web login end:%s", Utf8ToWide(MaskParamValue(address, "code")).c_str());
  // The logged address has its code masked; the returned code is decoded, so a%2Bb becomes a+b.
  return UrlDecode(*code);
}

}  // namespace GAMELAUNCHER
