// Reading one named section of an ELF file (32 or 64 bits, either byte order).
#pragma once

#include <cstddef>
#include <string>

#include "win32/types.h"

namespace win32_impl {

// ERROR_SUCCESS with the section's bytes; ERROR_BAD_FORMAT when the file is not ELF or its headers
// do not hold together, ERROR_RESOURCE_TYPE_NOT_FOUND when no section has the name, ERROR_INVALID_DATA
// when the section is larger than limit, or the error of opening or reading the file.
DWORD ReadElfSection(const std::string& path, const std::string& name, size_t limit, std::string& bytes);

}  // namespace win32_impl
