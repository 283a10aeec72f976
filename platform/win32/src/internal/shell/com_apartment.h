// Whether the calling thread has initialised COM (CoInitializeEx not yet balanced).
#pragma once

namespace win32_impl {

bool IsComInitialised();

}  // namespace win32_impl
