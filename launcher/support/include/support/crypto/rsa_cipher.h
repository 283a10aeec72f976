// RSA with PKCS#1 version 1.5 padding over libcrypto, with PEM keys read from memory. Private
// keys in the PKCS#1 or PKCS#8 PEM forms; public keys in the PKCS#1 form when the text holds its
// begin marker, else SubjectPublicKeyInfo. An empty public key means DefaultRsaPublicKey(). Every
// operation gives "" when the key cannot be read or the operation fails.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// The built-in keys of crypto_settings.h.
const std::string& DefaultRsaPublicKey();
const std::string& DefaultRsaPrivateKey();

// One decryption of the whole input (at most the modulus size).
std::string RsaPrivateDecrypt(const std::string& input, std::string pemPrivateKey);
// Blocks of the modulus size k, (length / k) + 1 passes of min(k, remaining) bytes; failed
// passes (such as a last one of zero bytes) add nothing.
std::string RsaPrivateDecryptChunked(const std::string& input, std::string pemPrivateKey);
// One encryption of at most k - 11 bytes; on success *outLength is the ciphertext length.
std::string RsaPublicEncrypt(const std::string& input, int* outLength, std::string pemPublicKey);
// Blocks of k - 11 input bytes, (length / (k - 11)) + 1 passes, so a length that is a multiple
// of k - 11 (empty included) gets one block enciphering nothing. *outLength is set to the total.
std::string RsaPublicEncryptChunked(const std::string& input, int* outLength, std::string pemPublicKey);
// The same, adding each block's length to *outLength as it is produced.
std::string RsaPublicEncryptChunkedAdd(const std::string& input, int* outLength, std::string pemPublicKey);

}  // namespace GAMELAUNCHER
