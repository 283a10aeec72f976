// A manual-reset event: set, unset and a timed wait, safe between threads. The launcher also uses
// it as the stop signal of its own threads.
#pragma once

#include <memory>

namespace segdl {

class Event {
 public:
  explicit Event(bool setted);
  ~Event();
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  void set();
  void unset();
  bool isSetted();
  // Waits until the event is set or the time has passed; returns the state. A value <= 0 does not
  // wait.
  bool wait(int milliseconds);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace segdl
