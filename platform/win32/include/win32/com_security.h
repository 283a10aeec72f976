// COM security: the process-wide defaults and the settings of a proxy. Every object here lives in
// the caller's process, so there is no call to authenticate; the functions keep their contracts
// (the defaults are set once per process) and check their arguments.
#pragma once

#include "win32/com_objects.h"
#include "win32/oleauto.h"

using PSECURITY_DESCRIPTOR = PVOID;
using RPC_AUTH_IDENTITY_HANDLE = PVOID;
struct SOLE_AUTHENTICATION_SERVICE;

constexpr DWORD RPC_C_AUTHN_NONE = 0;
constexpr DWORD RPC_C_AUTHN_WINNT = 10;
constexpr DWORD RPC_C_AUTHN_DEFAULT = 0xFFFFFFFF;
constexpr DWORD RPC_C_AUTHZ_NONE = 0;
constexpr DWORD RPC_C_AUTHZ_DEFAULT = 0xFFFFFFFF;

constexpr DWORD RPC_C_AUTHN_LEVEL_DEFAULT = 0;
constexpr DWORD RPC_C_AUTHN_LEVEL_NONE = 1;
constexpr DWORD RPC_C_AUTHN_LEVEL_CONNECT = 2;
constexpr DWORD RPC_C_AUTHN_LEVEL_CALL = 3;
constexpr DWORD RPC_C_AUTHN_LEVEL_PKT = 4;
constexpr DWORD RPC_C_AUTHN_LEVEL_PKT_INTEGRITY = 5;
constexpr DWORD RPC_C_AUTHN_LEVEL_PKT_PRIVACY = 6;

constexpr DWORD RPC_C_IMP_LEVEL_DEFAULT = 0;
constexpr DWORD RPC_C_IMP_LEVEL_ANONYMOUS = 1;
constexpr DWORD RPC_C_IMP_LEVEL_IDENTIFY = 2;
constexpr DWORD RPC_C_IMP_LEVEL_IMPERSONATE = 3;
constexpr DWORD RPC_C_IMP_LEVEL_DELEGATE = 4;

constexpr DWORD EOAC_NONE = 0;

constexpr HRESULT RPC_E_TOO_LATE = static_cast<HRESULT>(0x80010119);

// The process's security defaults: S_OK for the first call in the process, RPC_E_TOO_LATE for
// every later one (the defaults are already set). CO_E_NOTINITIALIZED on a thread without
// CoInitializeEx; E_INVALIDARG for an authentication or impersonation level out of range.
HRESULT CoInitializeSecurity(PSECURITY_DESCRIPTOR securityDescriptor, LONG authServiceCount,
                             SOLE_AUTHENTICATION_SERVICE* authServices, void* reserved1, DWORD authnLevel,
                             DWORD impLevel, void* authList, DWORD capabilities, void* reserved3);
// S_OK for an object (there is no proxy between the caller and it, so nothing changes);
// E_INVALIDARG for a null one or a level out of range.
HRESULT CoSetProxyBlanket(IUnknown* proxy, DWORD authnService, DWORD authzService, OLECHAR* serverPrincipalName,
                          DWORD authnLevel, DWORD impLevel, RPC_AUTH_IDENTITY_HANDLE authInfo, DWORD capabilities);
