// The IUnknown part of the stand-in's COM objects that have one interface of their own besides
// IUnknown, each going with its last Release; and how a new object is handed out.
#pragma once

#include "internal/shell/com_ref_count.h"
#include "win32/com_objects.h"

namespace win32_impl {

template <typename Interface, const IID& kOwnIid>
class ComObject : public Interface {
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
  virtual ~ComObject() = default;

 private:
  ComRefCount references_;
};

// Asks a new object (its count at 1) for riid and lets go of the creator's reference: the object
// lives on only when the caller got an interface.
template <typename Object>
HRESULT HandOut(Object* created, REFIID riid, void** object) {
  HRESULT result = created->QueryInterface(riid, object);
  created->Release();
  return result;
}

}  // namespace win32_impl
