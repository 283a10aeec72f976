// What of a message's parameters must travel when it goes to another process: a pointer of the
// sender means nothing in the receiver, so the receiver gets its own copy of what it points to,
// or the message is refused.
#pragma once

#include <cstdint>
#include <string>

#include "win32/types.h"

namespace win32_impl {

enum class Carriage : std::uint8_t {
  kNumbers = 0,   // the parameters are plain numbers
  kCopyData = 1,  // lParam: a COPYDATASTRUCT, whose tag and payload travel
  kTextIn = 2,    // lParam: a text for the receiver
  kTextOut = 3,   // wParam: a buffer's size in characters; lParam: the buffer, filled by the receiver
  kRefused = 4,   // lParam points at a record that does not travel
};

// Decided by the message and the class of the window it goes to (the folder dialog's messages
// are numbers only there); a thread message has no class.
Carriage CarriageOf(UINT message, WPARAM wParam, const std::wstring& windowClass);

// Whether a message of this carriage may be posted: only plain numbers outlive the sending call.
inline bool CanBePosted(Carriage carriage) { return carriage == Carriage::kNumbers; }

// The copies that travel. A null text pointer travels as lParam 0, any other as lParam 1.
struct CarriedParameters {
  Carriage carriage = Carriage::kNumbers;
  ULONG_PTR copyDataTag = 0;
  std::string copyData;
  std::wstring text;  // kTextIn: the text sent; kTextOut: the text that comes back
};

}  // namespace win32_impl
