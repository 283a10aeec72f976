#include "update/progress/progress_stop.h"

#include <map>
#include <mutex>

namespace GAMELAUNCHER {
namespace {

// Keyed by the configuration's owner, so that a new configuration at a freed address gets an
// event of its own; entries of configurations that are gone are dropped on the next lookup.
struct ProgressStops {
  std::mutex lock;
  std::map<std::weak_ptr<GameConfig>, std::shared_ptr<segdl::Event>, std::owner_less<std::weak_ptr<GameConfig>>>
      byConfig;
};

ProgressStops& AllProgressStops() {
  static ProgressStops* stops = new ProgressStops;  // update threads may outlive static destruction
  return *stops;
}

}  // namespace

std::shared_ptr<segdl::Event> ProgressStopOf(const std::shared_ptr<GameConfig>& config) {
  ProgressStops& stops = AllProgressStops();
  std::lock_guard<std::mutex> guard(stops.lock);
  for (auto it = stops.byConfig.begin(); it != stops.byConfig.end();) {
    it = it->first.expired() ? stops.byConfig.erase(it) : std::next(it);
  }
  std::shared_ptr<segdl::Event>& event = stops.byConfig[config];
  if (!event) event = std::make_shared<segdl::Event>(true);
  return event;
}

}  // namespace GAMELAUNCHER
