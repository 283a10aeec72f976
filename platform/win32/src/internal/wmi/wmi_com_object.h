// The IUnknown part of the WMI objects: each has one interface of its own besides IUnknown and
// goes with its last Release.
#pragma once

#include "internal/shell/com_ref_count.h"
#include "win32/com_objects.h"

namespace win32_impl {

template <typename Interface, const IID& kOwnIid>
class WmiComObject : public Interface {
 public:
  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    if (riid != IID_IUnknown && riid != kOwnIid) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    this->AddRef();
    *object = static_cast<Interface*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return references_.Add(); }
  ULONG Release() override {
    ULONG left = references_.Drop();
    if (left == 0) delete this;
    return left;
  }

 protected:
  virtual ~WmiComObject() = default;

 private:
  ComRefCount references_;
};

}  // namespace win32_impl
