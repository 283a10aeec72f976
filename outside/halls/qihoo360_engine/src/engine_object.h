// The engine object the stand-in hands out, each call recorded.
#pragma once

#include <cstddef>
#include <string>

#include "channels/halls/qihoo360_engine/game_engine360_interface.h"
#include "common/record.h"
#include "engine_script.h"

namespace engine360 {

// Each unused slot records its place number, so a test sees a call that reached a slot the game
// should not use.
class Engine final : public GAMELAUNCHER::I360GameEngine {
 public:
  Engine(EngineScript script, browser_stand_in::Record record)
      : script_(std::move(script)), record_(std::move(record)) {}

  void UnusedSlot0() override { RecordUnused(0); }
  void UnusedSlot1() override { RecordUnused(1); }
  bool ShowMiniPaySalesWnd(const char* userId, const char* channelSkey, const char* amount, const char* roleId,
                           const char* productId, const char* strExt, const char* appKey) override;
  void UnusedSlot3() override { RecordUnused(3); }
  int GetGameParam(char* buffer, int size) override;

  // Used by the export functions, which record their own calls and read the script's init and
  // interface answers.
  const EngineScript& script() const { return script_; }
  const browser_stand_in::Record& record() const { return record_; }

 private:
  void RecordUnused(int place) const { record_.Write({{"call", "UnusedSlot"}, {"place", place}}); }

  const EngineScript script_;
  const browser_stand_in::Record record_;
  // Index of the text the next size query takes; it stops at the last entry.
  std::size_t nextParam_ = 0;
  std::string asked_;  // the text of the last size query
};

}  // namespace engine360
