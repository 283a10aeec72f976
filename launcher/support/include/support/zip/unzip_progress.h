// The progress callback of both archive-extraction routines: current and total count entries
// (total is the low 32 bits of the archive's entry count); what current and path mean is said by
// each routine. context is handed through unchanged.
#pragma once

#include <cstdint>
#include <string>

namespace GAMELAUNCHER {

using UnzipProgressCallback = void (*)(const std::uint32_t& current, const std::uint32_t& total, std::wstring path,
                                       void* context);

}  // namespace GAMELAUNCHER
