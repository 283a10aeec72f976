// Unpacking a package: the narrow-path routine first, then the wide-path one when it fails.
#pragma once

#include <cstdint>
#include <string>

#include "support/zip/unzip_progress.h"

namespace GAMELAUNCHER {

// 0, or the first routine's code when both failed (-1 cannot open, -2 no entry count, or
// minizip's code). destDir ends with a separator.
int UnzipWithFallback(const std::wstring& zipPath, const std::wstring& destDir, UnzipProgressCallback hook,
                      void* context);

// The unzip hook of the install steps: context is the InstallRun. Shows number * 100 / count and
// "[number/count]" when count > 0 and number <= count.
void OnUnzipProgress(const std::uint32_t& number, const std::uint32_t& count, std::wstring text, void* context);

}  // namespace GAMELAUNCHER
