// Reading res/data/init.dat, the game configuration beside the executable: at most 4096 bytes,
// AES-128-CBC with the built-in key, padding left in place (the JSON reader stops after the root
// object).
#pragma once

#include <string>

#include <json/value.h>

namespace GAMELAUNCHER {

// Deciphers length bytes into out, which holds exactly length bytes afterwards (zero bytes when
// the cipher refuses the input, e.g. a length that is not a multiple of 16); returns length.
int DecipherInitData(const char* data, int length, std::string& out);

// The JSON object of exeDir + "res/data/init.dat" (exeDir ends with a separator). False, root
// null, when nothing could be read or the text is not a JSON object.
bool ReadInitDataObject(const std::wstring& exeDir, Json::Value& root);

// The string "op_id" of init.dat, read afresh; "" when there is none.
std::string ReadOpId(const std::wstring& exeDir);

}  // namespace GAMELAUNCHER
