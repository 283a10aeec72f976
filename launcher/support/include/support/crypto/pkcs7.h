// PKCS#7 padding to the AES block size of 16, on NUL-terminated texts in place.
#pragma once

namespace GAMELAUNCHER {

// Appends n = 16 - length % 16 bytes of value n (1 to 16) and a terminating zero; the buffer must
// have room for them. Returns the padded length.
int Pkcs7Pad(char* text);
// Cuts a valid padding (1 to 16 bytes of its own value, no more than the length) off the end and
// returns its value; returns 0 and changes nothing when the padding is not valid.
int Pkcs7Unpad(char* text);

}  // namespace GAMELAUNCHER
