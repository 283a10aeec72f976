// Replies that carry what the request sent: "{{query.NAME}}" in a header value or the body stands
// for the request's parameter NAME, decoded (the first one of a name sent twice; empty when it was
// not sent). A stand-in page redirects with this, as a sign-in page sends its caller back to the
// address and state it was given, with a code bound to the nonce it was given (sign_in_code.h).
#pragma once

#include <string>

#include "script.h"

namespace services {

// text with every placeholder replaced; line breaks of an inserted value are dropped, so a header
// stays one line.
std::string FillFromQuery(const std::string& text, const QueryParameters& query);

// The reply with its header values and body filled; with a code key, "{{code}}" first.
Reply FilledFromQuery(const Reply& reply, const QueryParameters& query);

}  // namespace services
