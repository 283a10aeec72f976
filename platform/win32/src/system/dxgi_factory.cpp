#include "win32/dxgi.h"

#include <string>
#include <vector>

#include "internal/shell/com_ref_count.h"
#include "internal/system/graphics_adapters.h"
#include "internal/text/utf.h"

using namespace win32_impl;

namespace {

// QueryInterface of an object with one interface of its own besides IUnknown.
template <typename Interface>
HRESULT AnswerInterface(Interface* self, REFIID riid, const IID& own, void** object) {
  if (!object) return E_POINTER;
  if (riid != IID_IUnknown && riid != own) {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  self->AddRef();
  *object = self;
  return S_OK;
}

class Adapter final : public IDXGIAdapter {
 public:
  explicit Adapter(GraphicsAdapter facts) : facts_(std::move(facts)) {}

  HRESULT QueryInterface(REFIID riid, void** object) override {
    return AnswerInterface<IDXGIAdapter>(this, riid, IID_IDXGIAdapter, object);
  }
  ULONG AddRef() override { return references_.Add(); }
  ULONG Release() override {
    ULONG left = references_.Drop();
    if (left == 0) delete this;
    return left;
  }

  HRESULT GetDesc(DXGI_ADAPTER_DESC* desc) override {
    if (!desc) return E_INVALIDARG;
    *desc = DXGI_ADAPTER_DESC{};
    std::wstring description = FromUtf8(facts_.description).substr(0, 127);
    description.copy(desc->Description, description.size());
    desc->VendorId = facts_.vendorId;
    desc->DeviceId = facts_.deviceId;
    desc->SubSysId = facts_.subSysId;
    desc->Revision = facts_.revision;
    desc->DedicatedVideoMemory = static_cast<SIZE_T>(facts_.dedicatedMemory);
    return S_OK;
  }

 private:
  ~Adapter() = default;

  ComRefCount references_;
  GraphicsAdapter facts_;
};

class Factory final : public IDXGIFactory {
 public:
  explicit Factory(std::vector<GraphicsAdapter> adapters) : adapters_(std::move(adapters)) {}

  HRESULT QueryInterface(REFIID riid, void** object) override {
    return AnswerInterface<IDXGIFactory>(this, riid, IID_IDXGIFactory, object);
  }
  ULONG AddRef() override { return references_.Add(); }
  ULONG Release() override {
    ULONG left = references_.Drop();
    if (left == 0) delete this;
    return left;
  }

  HRESULT EnumAdapters(UINT adapter, IDXGIAdapter** out) override {
    if (!out) return DXGI_ERROR_INVALID_CALL;
    *out = nullptr;
    if (adapter >= adapters_.size()) return DXGI_ERROR_NOT_FOUND;
    *out = new Adapter(adapters_[adapter]);
    return S_OK;
  }

 private:
  ~Factory() = default;

  ComRefCount references_;
  std::vector<GraphicsAdapter> adapters_;
};

}  // namespace

HRESULT CreateDXGIFactory(REFIID riid, void** factory) {
  if (!factory) return E_POINTER;
  auto* created = new Factory(GraphicsAdapters());
  HRESULT result = created->QueryInterface(riid, factory);
  created->Release();
  return result;
}
