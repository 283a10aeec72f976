// The init text the launcher hands LGSDKLogin, as the record shows it: the game's private key
// never in the clear.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace lenovo_sdk {

// "text": the text with the value of its "key" member written as "***"; with such a member also
// "keyLength" (its bytes) and "keySha256" (the hexadecimal SHA-256 of its UTF-8 bytes), so a
// test can tell the right key arrived.
nlohmann::json DescribeInitText(const std::string& text);

}  // namespace lenovo_sdk
