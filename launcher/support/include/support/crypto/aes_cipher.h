// AES-128-CBC helpers over libcrypto. The key is 16 bytes (callers keep it as 16 ASCII
// characters); AesDecrypt and AesEncrypt use the built-in initialisation vector of
// crypto_settings.h, fresh for every call.
#pragma once

namespace GAMELAUNCHER {

// Deciphers inputLength raw bytes, or with inputIsBase64 the bytes the base64 text decodes to (at
// most 65536, line breaks between quanta allowed), into output. No padding is removed and the
// output is not terminated. Returns the bytes deciphered; 0 when the key is null, the text is not
// well-formed base64, or the length is not a positive multiple of 16 (or too long).
int AesDecrypt(const char* key, const char* input, int inputLength, char* output, bool inputIsBase64);
// Enciphers inputLength raw bytes with the last partial block filled with zero bytes and returns
// the length rounded up to 16; with textInput, the NUL-terminated text (its first 30719 bytes)
// PKCS#7-padded, returning the padded length. 0 when the key is null.
int AesEncrypt(const char* key, const char* input, int inputLength, char* output, bool textInput);
// The same over a NUL-terminated text of at most 10239 bytes with the IV from the first 16
// characters of ivText (zero-filled when shorter). Decryption deciphers the text's length, which
// must be a multiple of 16, and removes no padding; encryption PKCS#7-pads the text. False when
// input, key or output is null, or the length does not fit.
bool AesDecryptWithIv(const char* input, char* output, const char* key, const char* ivText);
bool AesEncryptWithIv(const char* input, char* output, const char* key, const char* ivText);

}  // namespace GAMELAUNCHER
