// The engine object the stand-in hands out: its table of operations in the engine's order, each
// call recorded.
#pragma once

#include <cstddef>
#include <string>

#include "common/record.h"
#include "engine_script.h"

namespace engine360 {

class Engine final {
 public:
  Engine(EngineScript script, browser_stand_in::Record record) : script_(std::move(script)), record_(std::move(record)) {}

  virtual void UnusedSlot0() { RecordUnused(0); }
  virtual void UnusedSlot1() { RecordUnused(1); }
  virtual bool ShowMiniPaySalesWnd(const char* userId, const char* channelSkey, const char* amount, const char* roleId,
                                   const char* productId, const char* strExt, const char* appKey);
  virtual void UnusedSlot3() { RecordUnused(3); }
  virtual int GetGameParam(char* buffer, int size);

  const EngineScript& script() const { return script_; }
  const browser_stand_in::Record& record() const { return record_; }

 private:
  void RecordUnused(int place) const { record_.Write({{"call", "UnusedSlot"}, {"place", place}}); }

  const EngineScript script_;
  const browser_stand_in::Record record_;
  std::size_t nextParam_ = 0;
  std::string asked_;  // the text of the last size query
};

}  // namespace engine360
