/*
 * Copies each link's id, handler and user data into a queue, then replays them later with no lock
 * held. A link without a handler queues nothing.
 */
#include "pending_events.h"

#include <utility>

#include "link.h"

namespace hallnet {

void PendingEvents::Add(const Link& link, Event event, EventData data, std::string message) {
  if (!link.handler) return;
  pending_.push_back({link.id, link.handler, link.userData, event, data, std::move(message)});
}

void PendingEvents::Deliver(Manager& manager) {
  std::vector<Pending> pending = std::move(pending_);
  pending_.clear();
  for (Pending& event : pending) {
    // Fills in the message from the payload this entry holds, at the moment it is delivered.
    if (event.event == Event::WsMessage) event.data.message = event.message;
    event.handler(manager, event.id, event.event, event.data, event.userData);
  }
}

}  // namespace hallnet
