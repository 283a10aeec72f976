/*
 * Checks COM security calls without applying any settings. CoInitializeSecurity succeeds once per
 * process after COM is initialised, and CoSetProxyBlanket only validates its arguments.
 */
#include "win32/com_security.h"

#include <atomic>

#include "internal/shell/com_apartment.h"

namespace {

std::atomic<bool> securitySet{false};

bool LevelsInRange(DWORD authnLevel, DWORD impLevel) {
  return authnLevel <= RPC_C_AUTHN_LEVEL_PKT_PRIVACY && impLevel <= RPC_C_IMP_LEVEL_DELEGATE;
}

}  // namespace

HRESULT CoInitializeSecurity(PSECURITY_DESCRIPTOR, LONG, SOLE_AUTHENTICATION_SERVICE*, void*, DWORD authnLevel,
                             DWORD impLevel, void*, DWORD, void*) {
  if (!win32_impl::IsComInitialised()) return CO_E_NOTINITIALIZED;
  if (!LevelsInRange(authnLevel, impLevel)) return E_INVALIDARG;
  // The exchange makes the first valid call win even across threads, and invalid levels are
  // rejected before the flag is touched.
  return securitySet.exchange(true) ? RPC_E_TOO_LATE : S_OK;
}

HRESULT CoSetProxyBlanket(IUnknown* proxy, DWORD, DWORD, OLECHAR*, DWORD authnLevel, DWORD impLevel,
                          RPC_AUTH_IDENTITY_HANDLE, DWORD) {
  if (!proxy || !LevelsInRange(authnLevel, impLevel)) return E_INVALIDARG;
  return S_OK;
}
