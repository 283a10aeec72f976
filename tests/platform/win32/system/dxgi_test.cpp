// Graphics adapters from DRM and the PCI id database, and the DXGI factory that lists them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "internal/system/graphics_adapters.h"
#include "kit/temp_world.h"
#include "windows.h"

namespace {

// Writes the two files that a PCI-backed card carries under drm/<card>/device, each ending in a
// newline. The optional subsystem, revision and memory files are written separately by the test.
void AddCard(const kit::TempWorld& world, const std::string& card, const std::string& vendor,
             const std::string& device) {
  world.WriteFile("drm/" + card + "/device/vendor", vendor + "\n");
  world.WriteFile("drm/" + card + "/device/device", device + "\n");
}

TEST(Dxgi, AdaptersFromDrm) {
  kit::TempWorld world;
  AddCard(world, "card10", "0x8086", "0x4680");
  AddCard(world, "card1", "0x1002", "0x73bf");
  // The subsystem ids are combined into subSysId with the device in the high half and the vendor
  // in the low half: 0x2319 << 16 | 0x1458 gives 0x23191458, as checked below.
  world.WriteFile("drm/card1/device/subsystem_vendor", "0x1458\n");
  world.WriteFile("drm/card1/device/subsystem_device", "0x2319\n");
  world.WriteFile("drm/card1/device/revision", "0xc1\n");
  world.WriteFile("drm/card1/device/mem_info_vram_total", "17163091968\n");
  world.WriteFile("drm/card1-HDMI-A-1/status", "connected\n");  // a connector, not a card
  world.WriteFile("drm/card0/uevent", "DRIVER=simpledrm\n");    // no PCI device behind it
  // renderD128 has a vendor file, yet it must not add a third adapter; only card1 and card10 are
  // expected.
  world.WriteFile("drm/renderD128/device/vendor", "0x1002\n");
  // Vendor lines put two spaces after the id, device lines are tab-indented, and the subsystem
  // line has two tabs. The expected description joins the vendor name and the device name with one
  // space and leaves out the subsystem name.
  world.WriteFile("pci.ids",
                  "# comment\n"
                  "1002  Advanced Micro Devices, Inc. [AMD/ATI]\n"
                  "\t73a5  Navi 21 [Radeon RX 6950 XT]\n"
                  "\t73bf  Navi 21 [Radeon RX 6800/6800 XT / 6900 XT]\n"
                  "\t\t1458 2319  Radeon RX 6800 XT GAMING OC\n"
                  "8086  Intel Corporation\n"
                  "\t4690  Alder Lake-S GT1\n"
                  "C 03  Display controller\n");

  // The first database path does not exist, so the reader has to go on to the next one rather than
  // give up.
  auto adapters =
      win32_impl::ReadGraphicsAdapters(world.Path("drm"), {world.Path("missing.ids"), world.Path("pci.ids")});
  // card1 comes before card10, while card0 (no device folder) and the connector entry are skipped.
  ASSERT_EQ(adapters.size(), 2u);
  EXPECT_EQ(adapters[0].description,
            "Advanced Micro Devices, Inc. [AMD/ATI] Navi 21 [Radeon RX 6800/6800 XT / 6900 XT]");
  EXPECT_EQ(adapters[0].vendorId, 0x1002u);
  EXPECT_EQ(adapters[0].deviceId, 0x73BFu);
  EXPECT_EQ(adapters[0].subSysId, 0x23191458u);
  EXPECT_EQ(adapters[0].revision, 0xC1u);
  EXPECT_EQ(adapters[0].dedicatedMemory, 17163091968ull);
  EXPECT_EQ(adapters[1].description, "PCI device 8086:4680");  // not in the database
  // Device 4680 is missing under vendor 8086 in the database, which lists only 4690. So the whole
  // description falls back, not just the device part, and without mem_info_vram_total the memory
  // is zero.
  EXPECT_EQ(adapters[1].dedicatedMemory, 0u);

  // With no database at all, every description is the fallback, with the ids in lowercase hex as
  // they were read.
  adapters = win32_impl::ReadGraphicsAdapters(world.Path("drm"), {});
  EXPECT_EQ(adapters[0].description, "PCI device 1002:73bf");
  // A missing DRM folder gives an empty list rather than an error.
  EXPECT_TRUE(win32_impl::ReadGraphicsAdapters(world.Path("no-drm"), {}).empty());
}

TEST(Dxgi, FactoryListsTheAdapters) {
  kit::TempWorld world;
  // Entries are separated by ';' and hold vendor:device, memory in MiB and the description. The
  // second entry shows that commas after the second field stay part of the name.
  world.SetEnv("DV_WIN32_GPUS",
               "10de:2504,12288,NVIDIA GeForce RTX 3060;8086:4680,0,Intel(R) UHD Graphics 770, rev. 2");
  IDXGIFactory* factory = nullptr;
  ASSERT_EQ(CreateDXGIFactory(IID_IDXGIFactory, reinterpret_cast<void**>(&factory)), S_OK);
  world.SetEnv("DV_WIN32_GPUS", "");  // the factory keeps what it found

  std::vector<std::wstring> names;
  IDXGIAdapter* adapter = nullptr;
  for (UINT i = 0; factory->EnumAdapters(i, &adapter) == S_OK; ++i) {
    DXGI_ADAPTER_DESC desc{};
    ASSERT_EQ(adapter->GetDesc(&desc), S_OK);
    names.push_back(desc.Description);
    if (i == 0) {
      EXPECT_EQ(desc.VendorId, 0x10DEu);
      EXPECT_EQ(desc.DeviceId, 0x2504u);
      // 12288 MiB shifted left by 20 is 12884901888 bytes.
      EXPECT_EQ(desc.DedicatedVideoMemory, SIZE_T{12288} << 20);
    }
    EXPECT_EQ(adapter->GetDesc(nullptr), E_INVALIDARG);
    // Each adapter that EnumAdapters hands out starts with one reference, so a single Release
    // brings it to zero.
    EXPECT_EQ(adapter->Release(), 0u);
  }
  EXPECT_EQ(names, (std::vector<std::wstring>{L"NVIDIA GeForce RTX 3060", L"Intel(R) UHD Graphics 770, rev. 2"}));
  // Past the last adapter the call fails and also clears the out pointer, which until then still
  // held the last adapter.
  EXPECT_EQ(factory->EnumAdapters(2, &adapter), DXGI_ERROR_NOT_FOUND);
  EXPECT_EQ(adapter, nullptr);
  EXPECT_EQ(factory->EnumAdapters(0, nullptr), DXGI_ERROR_INVALID_CALL);
  EXPECT_EQ(factory->Release(), 0u);

  ASSERT_EQ(CreateDXGIFactory(IID_IDXGIFactory, reinterpret_cast<void**>(&factory)), S_OK);
  // This factory was created after the setting was emptied, so it lists nothing.
  EXPECT_EQ(factory->EnumAdapters(0, &adapter), DXGI_ERROR_NOT_FOUND);  // none now
  factory->Release();

  world.SetEnv("DV_WIN32_GPUS", "10de:2504,lots,NVIDIA");  // a broken setting lists none
  // IID_IUnknown is accepted as well. The memory field that is not a number makes the whole
  // setting yield no adapters, while creation still succeeds.
  ASSERT_EQ(CreateDXGIFactory(IID_IUnknown, reinterpret_cast<void**>(&factory)), S_OK);
  EXPECT_EQ(factory->EnumAdapters(0, &adapter), DXGI_ERROR_NOT_FOUND);
  factory->Release();
  // other points at itself, so the check below shows that the failing call wrote null into it.
  void* other = &other;
  EXPECT_EQ(CreateDXGIFactory(IID_IDXGIAdapter, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(CreateDXGIFactory(IID_IDXGIFactory, nullptr), E_POINTER);
}

TEST(Dxgi, LongDescriptionsAreCut) {
  kit::TempWorld world;
  world.SetEnv("DV_WIN32_GPUS", "1002:73bf,16384," + std::string(200, 'd'));
  IDXGIFactory* factory = nullptr;
  ASSERT_EQ(CreateDXGIFactory(IID_IDXGIFactory, reinterpret_cast<void**>(&factory)), S_OK);
  IDXGIAdapter* adapter = nullptr;
  ASSERT_EQ(factory->EnumAdapters(0, &adapter), S_OK);
  DXGI_ADAPTER_DESC desc{};
  ASSERT_EQ(adapter->GetDesc(&desc), S_OK);
  // Description is an array of 128 wide characters, so 200 characters are cut to 127 to leave room
  // for the terminator.
  EXPECT_EQ(std::wstring(desc.Description), std::wstring(127, L'd'));
  adapter->Release();
  factory->Release();
}

}  // namespace
