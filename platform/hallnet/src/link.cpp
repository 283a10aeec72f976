/*
 * Passes an event straight to the link's handler, if it has one.
 */
#include "link.h"

namespace hallnet {

void Deliver(Manager& manager, Link& link, Event event, EventData& data) {
  // Nothing is delivered when the link has no handler.
  if (link.handler) link.handler(manager, link.id, event, data, link.userData);
}

}  // namespace hallnet
