// What the scripted actions do to a request's connection, on descriptors the HTTP library owns.
// The library hands a handler no descriptor, so a request's connection is found among the
// process's open descriptors by its two addresses, which no other open connection shares; the
// library keeps that descriptor open until the handler returns. Nothing here closes a descriptor:
// the library does, after the handler.
#pragma once

#include <httplib.h>

#include <chrono>
#include <optional>

namespace services {

// The request's connection, or -1 when none is found.
int ConnectionOf(const httplib::Request& request);

// Ends the connection (FIN) without a byte of reply; whatever the library writes after it fails.
void CloseWithoutReply(int connection);

// Resets the connection (RST) without a byte of reply.
void Reset(int connection);

// Waits until the client hangs up or the connection is ended here (true), or the time passes
// (false); without a time it waits until one of the first two.
bool WaitForHangUp(int connection, std::optional<std::chrono::milliseconds> time);

// Ends every connection accepted on the port, as CloseWithoutReply does: the server is stopping.
void EndConnections(int localPort);

}  // namespace services
