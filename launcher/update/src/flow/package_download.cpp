#include "package_download.h"

#include <condition_variable>
#include <memory>
#include <mutex>

#include "segdl/result.h"
#include "support/files/file_existence.h"
#include "support/files/file_reading.h"
#include "support/log/launcher_log.h"
#include "support/text/text_conversion.h"
#include "update/flow/update_warnings.h"

namespace GAMELAUNCHER {
namespace {

// Shared by the worker and the downloader's result thread for one download; owned by both, so
// the result thread may still be leaving it when the worker has gone on.
struct DownloadEnd {
  std::mutex mutex;
  std::condition_variable ended;
  bool waiting = true;
  bool succeeded = false;

  void Finish(bool success) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      succeeded = success;
      waiting = false;
    }
    ended.notify_all();
  }

  bool Wait() {
    std::unique_lock<std::mutex> lock(mutex);
    ended.wait(lock, [this] { return !waiting; });
    return succeeded;
  }
};

void OnDownloadResult(FlowState& state, segdl::Result result, const std::string& url, const std::string& target,
                      const std::string& md5) {
  if (result == segdl::SUCCESSED) return;
  if (result == segdl::HASH_VERIFY_NOT_PASS) {
    state.SetStatus(kStatusHashNotPassed);
  } else {
    WriteLog(L"downloaded game package error: %d", static_cast<int>(result));
  }
  state.SetStatus(kStatusDownloadFailure);
  state.Warn(MakeDownloadWarning(*state.config, result, url, target, md5));
}

}  // namespace

bool DownloadPackage(FlowState& state, const std::string& url, const std::wstring& target, const std::string& md5) {
  auto download = std::make_shared<segdl::Downloader>();
  download->setThreadNum(1);
  download->setHashVerifyPolicy(segdl::ALWAYS, segdl::MD5, md5);
  download->setLimits(state.limits.download);
  if (!state.PutDownload(download)) return false;

  const std::string targetText = WideToUtf8(target);
  auto end = std::make_shared<DownloadEnd>();
  FlowState* const run = &state;  // the worker waits for the result below, so the run outlives each call
  download->start(
      url, targetText,
      [run, end, url, targetText, md5](segdl::Result result) {
        OnDownloadResult(*run, result, url, targetText, md5);
        end->Finish(result == segdl::SUCCESSED);
      },
      [run](segdl::int64, segdl::int64 downloaded) {
        if (run->counters.GetTotalBytes() > 0) run->counters.SetCurrent(downloaded);
      },
      [run](segdl::int64 bytesPerSecond) { run->config->onSpeed.Call(bytesPerSecond); });
  if (state.stop.requested()) download->stop();  // a Stop that came before the start found nothing to stop

  const bool succeeded = end->Wait();
  while (state.paused && !state.stop.requested()) state.Rest(state.limits.downloadPoll);
  state.TakeDownload();
  return succeeded && !state.stop.requested();
}

bool IsCompletePackage(const std::wstring& path, const std::string& md5) {
  if (!FileExists(path)) return false;
  const std::string digest = Md5FileHex(path);
  return !digest.empty() && digest == md5;
}

}  // namespace GAMELAUNCHER
