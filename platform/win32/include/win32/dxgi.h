// Graphics adapters as DXGI lists them: a factory and its adapters, read from the PCI display
// devices of DRM (/sys/class/drm/card<N>/device) in card order. The description is the vendor's
// and the device's name from the PCI id database (pci.ids) when it is installed, else
// "PCI device vvvv:dddd"; the dedicated memory is the video memory the driver reports (amdgpu's
// mem_info_vram_total), else 0. DV_WIN32_GPUS lists the adapters instead, separated by ";", each
// "vendor:device,MiB,description" with hex ids, e.g. "10de:2504,12288,NVIDIA GeForce RTX 3060"
// (empty: no adapters). The factory lists the adapters there were when it was created. Only
// these fields of an adapter are known, so the description record holds no others.
#pragma once

#include "win32/com_objects.h"

constexpr HRESULT DXGI_ERROR_INVALID_CALL = static_cast<HRESULT>(0x887A0001);
constexpr HRESULT DXGI_ERROR_NOT_FOUND = static_cast<HRESULT>(0x887A0002);

inline constexpr IID IID_IDXGIFactory = {0x7B7166EC, 0x21C7, 0x44AE, {0xB2, 0x1A, 0xC9, 0xAE, 0x32, 0x1A, 0xE3, 0x69}};
inline constexpr IID IID_IDXGIAdapter = {0x2411E7E1, 0x12AC, 0x4CCF, {0xBD, 0x14, 0x97, 0x98, 0xE8, 0x53, 0x4D, 0xC0}};

struct DXGI_ADAPTER_DESC {
  WCHAR Description[128];
  UINT VendorId;
  UINT DeviceId;
  UINT SubSysId;  // subsystem device id << 16 | subsystem vendor id
  UINT Revision;
  SIZE_T DedicatedVideoMemory;
};

struct IDXGIAdapter : IUnknown {
  // E_INVALIDARG for a null record.
  virtual HRESULT GetDesc(DXGI_ADAPTER_DESC* desc) = 0;

 protected:
  ~IDXGIAdapter() = default;
};

struct IDXGIFactory : IUnknown {
  // The adapter at that index, or DXGI_ERROR_NOT_FOUND past the last one (at 0 when there are
  // none); DXGI_ERROR_INVALID_CALL for a null out pointer.
  virtual HRESULT EnumAdapters(UINT adapter, IDXGIAdapter** out) = 0;

 protected:
  ~IDXGIFactory() = default;
};

// riid: IID_IDXGIFactory (or IID_IUnknown), else E_NOINTERFACE. COM need not be initialised.
HRESULT CreateDXGIFactory(REFIID riid, void** factory);
