// Reading a client event record's field line as the collection service receives it: the event id,
// a tab, then the fields' URL-escaped values in the record's column order, each ended by "|".
#pragma once

#include <string>

namespace GAMELAUNCHER {

// The value of the named field ("extra_2"), URL-decoded; "" when the line is too short.
std::string RecordFieldText(const std::string& line, const std::string& field);

}  // namespace GAMELAUNCHER
