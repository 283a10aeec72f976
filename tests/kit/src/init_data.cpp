/*
 * Writes enciphered data files into an install's res/data folder for tests: init.dat from JSON or
 * from raw block-sized plaintext, and gfchannel from zero-filled text. All three go through
 * Encipher, which uses AES-128-CBC with the launcher's configured key and IV text. If any OpenSSL
 * step fails, Encipher records a gtest failure and returns empty output.
 */
#include "kit/init_data.h"

#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "support/crypto/crypto_settings.h"

namespace kit {
namespace {

std::string Encipher(const std::string& plaintext, bool pad) {
  const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  // Room for the plaintext plus one 16-byte block, the most padding can add.
  std::string out(plaintext.size() + 16, '\0');
  int written = 0;
  int last = 0;
  auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
  // The && chain stops at the first step that fails; a null context fails it too.
  const bool ok =
      ctx &&
      EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr,
                         reinterpret_cast<const unsigned char*>(GAMELAUNCHER::kConfigAesKey),
                         reinterpret_cast<const unsigned char*>(GAMELAUNCHER::kAesIvText)) == 1 &&
      EVP_CIPHER_CTX_set_padding(ctx.get(), pad ? 1 : 0) == 1 &&
      EVP_EncryptUpdate(ctx.get(), outBytes, &written, reinterpret_cast<const unsigned char*>(plaintext.data()),
                        static_cast<int>(plaintext.size())) == 1 &&
      EVP_EncryptFinal_ex(ctx.get(), outBytes + written, &last) == 1;
  EXPECT_TRUE(ok) << "enciphering init.dat failed";
  // On failure the output is empty, and the caller still writes it as an empty file.
  out.resize(ok ? static_cast<size_t>(written + last) : 0);
  return out;
}

std::string WriteCipherText(const std::string& exeFolder, const std::string& cipherText,
                            const char* fileName = "init.dat") {
  // exeFolder "/x" gives "/x/res/data/init.dat".
  const std::filesystem::path path = std::filesystem::path(exeFolder) / "res" / "data" / fileName;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << cipherText;
  return path.string();
}

}  // namespace

std::string WriteInitData(const std::string& exeFolder, const std::string& jsonText) {
  return WriteCipherText(exeFolder, Encipher(jsonText, true));
}

std::string WriteRawInitData(const std::string& exeFolder, const std::string& plaintext) {
  // Without padding, CBC accepts only whole 16-byte blocks; other sizes also make the final step
  // fail inside Encipher.
  EXPECT_EQ(plaintext.size() % 16, 0u) << "raw init.dat plaintext must fill whole blocks";
  return WriteCipherText(exeFolder, Encipher(plaintext, false));
}

std::string WriteGfChannel(const std::string& exeFolder, const std::string& text) {
  std::string filled = text;
  // Rounds up to whole blocks with zero bytes: 20 bytes become 32, 16 stay 16, and empty text
  // stays empty.
  filled.resize((text.size() + 15) / 16 * 16, '\0');
  return WriteCipherText(exeFolder, Encipher(filled, false), "gfchannel");
}

}  // namespace kit
