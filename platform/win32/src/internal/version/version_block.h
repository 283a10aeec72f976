// The bytes GetFileVersionInfoW hands out and VerQueryValueW reads. Windows' layout is its own;
// ours is a header of offsets followed by the fixed block, the translations and every string both
// as wide and as UTF-8 text, each at a 4-byte boundary, so that a query only points into it.
#pragma once

#include <string>
#include <vector>

#include "internal/version/version_resource.h"
#include "win32/types.h"

namespace win32_impl {

std::vector<unsigned char> BuildVersionBlock(const VersionResource& resource);

// Copies a block into a caller's buffer of length bytes. A shorter buffer keeps the start of the
// block, and the copy's header says so, so that queries never read past it. False when the buffer
// cannot hold the header.
bool CopyVersionBlock(const std::vector<unsigned char>& block, void* data, DWORD length);

// Looks a value up by the sub-block path of VerQueryValueW (UTF-8; see win32/file_version.h);
// strings are given wide or as UTF-8. ERROR_SUCCESS, ERROR_INVALID_DATA for bytes that are no
// block, or ERROR_RESOURCE_TYPE_NOT_FOUND.
DWORD QueryVersionBlock(const void* block, const std::string& subBlock, bool wide, void** value, UINT* length);

}  // namespace win32_impl
