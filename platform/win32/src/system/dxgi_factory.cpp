/*
 * Provides CreateDXGIFactory. The factory copies the GraphicsAdapters list when it is created.
 * Each EnumAdapters call makes a new Adapter object holding a copy of one entry, and GetDesc fills
 * a description from it. Adapters are numbered in list order.
 */
#include "win32/dxgi.h"

#include <string>
#include <vector>

#include "internal/shell/com_object.h"
#include "internal/system/graphics_adapters.h"
#include "internal/text/utf.h"

using namespace win32_impl;

namespace {

// The private destructor stops code outside the class from deleting one directly or creating one
// on the stack.
class Adapter final : public ComObject<IDXGIAdapter, IID_IDXGIAdapter> {
 public:
  explicit Adapter(GraphicsAdapter facts) : facts_(std::move(facts)) {}

  HRESULT GetDesc(DXGI_ADAPTER_DESC* desc) override {
    if (!desc) return E_INVALIDARG;
    *desc = DXGI_ADAPTER_DESC{};
    // Cut to 127 characters so the zeroed 128-character Description keeps a terminating zero.
    std::wstring description = FromUtf8(facts_.description).substr(0, 127);
    description.copy(desc->Description, description.size());
    desc->VendorId = facts_.vendorId;
    desc->DeviceId = facts_.deviceId;
    desc->SubSysId = facts_.subSysId;
    desc->Revision = facts_.revision;
    // The byte count is cast to SIZE_T, so it narrows where SIZE_T is 32 bits.
    desc->DedicatedVideoMemory = static_cast<SIZE_T>(facts_.dedicatedMemory);
    return S_OK;
  }

 private:
  ~Adapter() override = default;

  GraphicsAdapter facts_;
};

class Factory final : public ComObject<IDXGIFactory, IID_IDXGIFactory> {
 public:
  explicit Factory(std::vector<GraphicsAdapter> adapters) : adapters_(std::move(adapters)) {}

  HRESULT EnumAdapters(UINT adapter, IDXGIAdapter** out) override {
    if (!out) return DXGI_ERROR_INVALID_CALL;
    *out = nullptr;
    if (adapter >= adapters_.size()) return DXGI_ERROR_NOT_FOUND;
    *out = new Adapter(adapters_[adapter]);
    return S_OK;
  }

 private:
  ~Factory() override = default;

  std::vector<GraphicsAdapter> adapters_;
};

}  // namespace

HRESULT CreateDXGIFactory(REFIID riid, void** factory) {
  if (!factory) return E_POINTER;
  return HandOut(new Factory(GraphicsAdapters()), riid, factory);
}
