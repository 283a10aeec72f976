// Reading a client-event record back: its JSON members and the columns of its field line.
#pragma once

#include <json/value.h>

#include <map>
#include <string>

namespace report_test {

struct ReadRecord {
  Json::Value json;
  std::string linePrefix;  // up to and with the tab
  std::map<std::string, std::string> columns;
  int columnCount = 0;
  bool lineEndsWithBar = false;
};

// The record's text (one JSON object) read back against the collection service's layout.
ReadRecord ReadClientEventRecord(const std::string& text);
ReadRecord ReadClientEventRecord(const Json::Value& record);

}  // namespace report_test
