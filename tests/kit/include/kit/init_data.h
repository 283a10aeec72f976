// Writes a launcher's game configuration, res/data/init.dat, enciphered as the launcher expects:
// AES-128-CBC with the built-in key and initialisation vector; and the GuangFan login page's
// address, res/data/gfchannel, under the same key.
#pragma once

#include <string>

namespace kit {

// exeFolder + "/res/data/init.dat" with the JSON text, PKCS#7-padded; folders are created.
// Returns the file's path.
std::string WriteInitData(const std::string& exeFolder, const std::string& jsonText);
// The same with plaintext enciphered as given, without padding; its length must be a multiple of
// 16 (the test fails otherwise). For fixtures with odd padding or text that is not JSON.
std::string WriteRawInitData(const std::string& exeFolder, const std::string& plaintext);
// exeFolder + "/res/data/gfchannel" with the text, its last block filled with zero bytes, as the
// GuangFan hall ships it. Returns the file's path.
std::string WriteGfChannel(const std::string& exeFolder, const std::string& text);

}  // namespace kit
