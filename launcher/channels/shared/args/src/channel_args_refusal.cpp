/*
 * Logs the shown line for every outcome, then maps the fault to an error code: kTooFew logs the
 * count and gives 103, kMissing gives the channel's missingCode, and kBadValue gives 104 with no
 * log line of its own.
 */
#include "channels/shared/args/channel_args_refusal.h"

#include "support/log/launcher_log.h"

namespace GAMELAUNCHER {

bool AcceptChannelArgs(const ChannelArgsRefusal& refusal, const std::wstring& shownLine, ChannelArgsFault fault,
                       int count, int* errorCode) {
  WriteLog(L"[%s] handle args:%s ", refusal.logTag, shownLine.c_str());
  switch (fault) {
    case ChannelArgsFault::kTooFew:
      WriteLog(L"[%s] args(%d) ", refusal.logTag, count);
      *errorCode = 103;
      return false;
    case ChannelArgsFault::kMissing:
      WriteLog(L"[%s] valid cmd args failed.", refusal.logTag);
      *errorCode = refusal.missingCode;
      return false;
    case ChannelArgsFault::kBadValue:
      *errorCode = 104;
      return false;
    case ChannelArgsFault::kNone:
      break;
  }
  // kNone leaves errorCode untouched; the caller sets it.
  return true;
}

}  // namespace GAMELAUNCHER
