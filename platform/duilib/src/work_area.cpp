/*
 * Holds one process-wide work rectangle behind a mutex, read with GetWorkArea and replaced with
 * SetWorkArea; it starts at 1920 by 1040.
 */
#include "duilib/work_area.h"

#include <mutex>

namespace DuiLib {
namespace {

struct WorkArea {
  std::mutex lock;
  RECT rect{0, 0, 1920, 1040};
};

WorkArea& Global() {
  static WorkArea area;
  return area;
}

}  // namespace

RECT GetWorkArea() {
  std::lock_guard<std::mutex> guard(Global().lock);
  return Global().rect;
}

void SetWorkArea(const RECT& rcWork) {
  std::lock_guard<std::mutex> guard(Global().lock);
  Global().rect = rcWork;
}

}  // namespace DuiLib
