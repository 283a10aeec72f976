// The HTTP library adds headers of its own to a request (the two addresses), turns request bodies
// into fields (form and multipart bodies, refusing form bodies past 8 KiB), inflates them
// (Content-Encoding) and compresses replies (Accept-Encoding). The services log requests as they
// came and send replies as the script has them, so before the library reads the body its own
// headers are dropped and the body headers put out of its sight, to be read back for the log.
#pragma once

#include <httplib.h>

namespace services {

// Before the body is read.
void KeepRequestAsSent(httplib::Request& request);

// The request's headers as they came.
httplib::Headers HeadersAsSent(const httplib::Request& request);

}  // namespace services
