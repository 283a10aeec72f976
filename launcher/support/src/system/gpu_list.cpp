/*
 * Appends one entry per DXGI adapter, holding its description as ANSI text and its dedicated video
 * memory in MiB. Returns -1 only when no factory can be made.
 */
#include "support/system/gpu_list.h"

#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {

int GetGpuList(std::vector<GpuInfo>& gpus) {
  IDXGIFactory* factory = nullptr;
  if (FAILED(CreateDXGIFactory(IID_IDXGIFactory, reinterpret_cast<void**>(&factory)))) return -1;
  IDXGIAdapter* adapter = nullptr;
  for (UINT index = 0; factory->EnumAdapters(index, &adapter) == S_OK; ++index) {
    DXGI_ADAPTER_DESC desc{};
    if (SUCCEEDED(adapter->GetDesc(&desc))) {
      // Bytes >> 20 gives MiB, so 4294967296 gives 4096. Adapters whose description fails are
      // skipped but still released.
      gpus.push_back(GpuInfo{WideToAnsi(desc.Description), static_cast<int>(desc.DedicatedVideoMemory >> 20)});
    }
    adapter->Release();
  }
  factory->Release();
  return 0;
}

}  // namespace GAMELAUNCHER
