// COM objects: the IUnknown base of every interface, interface and class ids, and
// CoCreateInstance for the classes the stand-in serves (CLSID_ShellLink, CLSID_WbemLocator).
// Every class is an in-process server; objects live in this process only.
#pragma once

#include "win32/types.h"

using IID = GUID;
using CLSID = GUID;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

constexpr bool IsEqualGUID(const GUID& a, const GUID& b) {
  for (int i = 0; i < 8; ++i) {
    if (a.Data4[i] != b.Data4[i]) return false;
  }
  return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3;
}
constexpr bool operator==(const GUID& a, const GUID& b) { return IsEqualGUID(a, b); }
constexpr bool operator!=(const GUID& a, const GUID& b) { return !IsEqualGUID(a, b); }

// The object goes with its last Release. QueryInterface hands out a referenced interface, or
// E_NOINTERFACE with *object null; a null out pointer is E_POINTER.
struct IUnknown {
  virtual HRESULT QueryInterface(REFIID riid, void** object) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;
};
using LPUNKNOWN = IUnknown*;

inline constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
constexpr DWORD CLSCTX_REMOTE_SERVER = 0x10;
constexpr DWORD CLSCTX_ALL = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;

constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003);
constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154);
constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0);

// Creates an object of a class the stand-in serves and asks it for riid. Needs CoInitializeEx on
// the calling thread (CO_E_NOTINITIALIZED otherwise); a class not served, or a context without
// CLSCTX_INPROC_SERVER, is REGDB_E_CLASSNOTREG; an outer object is CLASS_E_NOAGGREGATION. *object
// is null on every failure.
HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID riid, LPVOID* object);
