/*
 * Keeps a per-thread count of COM initialisation calls and creates random version-4 GUIDs. The
 * first successful CoInitializeEx on a thread fixes its apartment model, and later calls must ask
 * for the same one until the count drops back to zero.
 */
#include "win32/com.h"

#include "internal/shell/com_apartment.h"
#include "posix/random_bytes.h"

namespace {

struct ComState {
  unsigned count = 0;
  bool apartment = false;
};

thread_local ComState comState;

constexpr DWORD kKnownFlags = COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE | COINIT_SPEED_OVER_MEMORY;

}  // namespace

bool win32_impl::IsComInitialised() { return comState.count > 0; }

HRESULT CoInitializeEx(LPVOID reserved, DWORD coInit) {
  if (reserved || (coInit & ~kKnownFlags) != 0) return E_INVALIDARG;
  bool apartment = (coInit & COINIT_APARTMENTTHREADED) != 0;
  // A mismatched model is refused without changing the count.
  if (comState.count > 0 && comState.apartment != apartment) return RPC_E_CHANGED_MODE;
  comState.apartment = apartment;
  // The first call returns S_OK and later ones S_FALSE; every successful call increments the
  // count.
  return comState.count++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
  // Calls past zero are ignored, so the count never wraps.
  if (comState.count > 0) --comState.count;
}

HRESULT CoCreateGuid(GUID* guid) {
  if (!guid) return E_INVALIDARG;
  BYTE bytes[16];
  if (!posix::RandomBytes(bytes, sizeof bytes)) return E_FAIL;
  // Bytes 0 to 3 are packed big-endian, with byte 0 as the top 8 bits.
  guid->Data1 = static_cast<DWORD>(bytes[0]) << 24 | static_cast<DWORD>(bytes[1]) << 16 |
                static_cast<DWORD>(bytes[2]) << 8 | bytes[3];
  guid->Data2 = static_cast<WORD>(bytes[4] << 8 | bytes[5]);
  // Version 4 in the top nibble of Data3, variant 10 in the top bits of Data4[0].
  guid->Data3 = static_cast<WORD>(((bytes[6] & 0x0F) | 0x40) << 8 | bytes[7]);
  for (int i = 0; i < 8; ++i) guid->Data4[i] = bytes[8 + i];
  guid->Data4[0] = static_cast<BYTE>((guid->Data4[0] & 0x3F) | 0x80);
  return S_OK;
}
