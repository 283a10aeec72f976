/*
 * Unpacks a package with the ZLIBZIP unzipper first, and uses UnzipToDirectory only when that
 * returns a nonzero code; OnUnzipProgress turns each per-entry callback into a percent and an
 * "[n/m]" text on the InstallRun passed as context.
 */
#include "update/install/unzip_with_fallback.h"

#include "support/log/launcher_log.h"
#include "support/text/format.h"
#include "support/text/text_conversion.h"
#include "support/zip/unzip_to_directory.h"
#include "support/zip/zlibzip_unzip.h"
#include "update/install/install_run.h"

namespace GAMELAUNCHER {

int UnzipWithFallback(const std::wstring& zipPath, const std::wstring& destDir, UnzipProgressCallback hook,
                      void* context) {
  const int code = ZLIBZIP::UnzipFileToFloder(WideToAnsi(zipPath), WideToAnsi(destDir), hook, context);
  if (code == 0) return 0;
  WriteLog(L"[IncreUpgradeHandler] ZLIBZIP::UnzipFileToFloder error: %d\n", code);
  // When the fallback also fails, the caller gets the first unzipper's code.
  return UnzipToDirectory(zipPath, destDir, hook, context) ? 0 : code;
}

void OnUnzipProgress(const std::uint32_t& number, const std::uint32_t& count, std::wstring, void* context) {
  if (!context || count == 0 || number > count) return;
  auto* run = static_cast<InstallRun*>(context);
  // Widened to 64 bits so number * 100 cannot overflow: 50 of 200 gives 5000 / 200 = 25.
  run->ShowProgress(static_cast<int32_t>(static_cast<std::uint64_t>(number) * 100 / count));
  run->ShowText(FormatW(L"[%d/%d]", static_cast<int>(number), static_cast<int>(count)));
}

}  // namespace GAMELAUNCHER
