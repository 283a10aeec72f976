/*
 * Creates COM objects for two classes, in-process only. It first clears the output and checks that
 * COM is initialised on this thread and that no aggregation was asked for, so every failure leaves
 * *object null.
 */
#include "win32/com_objects.h"

#include "internal/shell/com_apartment.h"
#include "internal/shell/com_classes.h"
#include "win32/shell_link.h"
#include "win32/wbem.h"

using namespace win32_impl;

HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID riid, LPVOID* object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!IsComInitialised()) return CO_E_NOTINITIALIZED;
  if (outer) return CLASS_E_NOAGGREGATION;
  if (!(context & CLSCTX_INPROC_SERVER)) return REGDB_E_CLASSNOTREG;
  if (clsid == CLSID_ShellLink) return CreateShellLink(riid, object);
  if (clsid == CLSID_WbemLocator) return CreateWbemLocator(riid, object);
  return REGDB_E_CLASSNOTREG;
}
