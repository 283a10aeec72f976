// The record of a browser stand-in: one JSON line per call the launcher makes and per call the
// stand-in makes back, appended with one write so that processes sharing the file do not mix
// their lines.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace browser_stand_in {

class Record {
 public:
  explicit Record(std::string path) : path_(std::move(path)) {}

  // Adds the process id as "pid".
  void Write(nlohmann::json line) const;

 private:
  std::string path_;
};

// A narrow text: itself when it is UTF-8, else {"hex": its bytes}; null for a null pointer.
nlohmann::json NarrowText(const char* text);
nlohmann::json NarrowText(const std::string& text);
// A wide text in UTF-8; null for a null pointer.
nlohmann::json WideText(const wchar_t* text);
nlohmann::json WideText(const std::wstring& text);

}  // namespace browser_stand_in
