// Events gathered while the manager's lock is held, delivered in order once it is released, so a
// handler may wait for a thread that calls the manager.
#pragma once

#include <string>
#include <vector>

#include "hallnet/event.h"

namespace hallnet {

struct Link;

class PendingEvents {
 public:
  // Queues an event of the link; a WsMessage's payload is kept here until it is delivered, a
  // Read's receive buffer is the link's own and must outlive the delivery.
  void Add(const Link& link, Event event, EventData data = EventData(), std::string message = std::string());
  // Calls each handler, in the order the events were added, and forgets them.
  void Deliver(Manager& manager);

 private:
  struct Pending {
    ConnectionId id;
    EventHandler handler;
    void* userData;
    Event event;
    EventData data;
    std::string message;
  };
  std::vector<Pending> pending_;
};

}  // namespace hallnet
