// The machine's hardware description under HKEY_LOCAL_MACHINE\HARDWARE, which Windows builds at
// every start and programs only read: here it is read from the system at every load of the hive.
#pragma once

#include "internal/registry/registry_tree.h"

namespace win32_impl {

// Replaces HARDWARE\DESCRIPTION\System\BIOS (a volatile key) below the machine hive's root with
// the SMBIOS facts of DmiIdFolder(): SystemManufacturer (sys_vendor), SystemProductName
// (product_name), SystemFamily, SystemVersion, SystemSKU, BIOSVendor, BIOSVersion,
// BIOSReleaseDate, BaseBoardManufacturer, BaseBoardProduct and BaseBoardVersion, each a REG_SZ,
// and only those the folder has (unreadable or empty files give no value).
void FillHardwareKeys(RegistryNode& machineRoot);

}  // namespace win32_impl
