/*
 * Writes and reads the index record as JSON with nlohmann::json. ParseIndex checks the magic, cuts
 * the text at its first NUL, parses it and hands the tree to ReadRecord, which reads each field
 * with ReadText and ReadInteger, each slice with ReadSlice, and finishes with CheckSlices.
 * Everything is read into a local record, so the caller's record changes only when every check
 * passes. Exceptions thrown by the parser become INVALID_INDEX_FORMAT, with the exception's text
 * as the reason.
 */
#include "index_format.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <cstdint>
#include <exception>
#include <limits>
#include <set>

namespace segdl {
namespace {

using Json = nlohmann::json;

constexpr int64 kInt64Max = std::numeric_limits<int64>::max();

// A member that is an integral JSON number within [lowest, highest].
bool ReadInteger(const Json& object, const char* key, int64 lowest, int64 highest, int64& value, std::string& reason) {
  auto member = object.find(key);
  if (member == object.end()) {
    reason = std::string("no \"") + key + "\"";
    return false;
  }
  if (!member->is_number_integer()) {
    reason = std::string("\"") + key + "\" is not an integral number";
    return false;
  }
  // An unsigned JSON number above int64's maximum would wrap when read as int64, so it is refused
  // before the conversion.
  if (member->is_number_unsigned() && member->get<std::uint64_t>() > static_cast<std::uint64_t>(kInt64Max)) {
    reason = std::string("\"") + key + "\" is out of range";
    return false;
  }
  value = member->get<int64>();
  // Each failure names the key, so the reason shows which member broke the index.
  if (value < lowest || value > highest) {
    reason = std::string("\"") + key + "\" is out of range: " + std::to_string(value);
    return false;
  }
  return true;
}

bool ReadText(const Json& object, const char* key, std::string& value, std::string& reason) {
  auto member = object.find(key);
  if (member == object.end() || !member->is_string()) {
    reason = std::string("\"") + key + "\" is not a text";
    return false;
  }
  value = member->get<std::string>();
  return true;
}

bool ReadSlice(const Json& element, IndexSlice& slice, std::string& reason) {
  if (!element.is_object()) {
    reason = "a slice is not an object";
    return false;
  }
  int64 index = 0;
  // Reading stops at the first failing member, whose reason is kept; index is bounded by INT_MAX
  // so the cast to int below cannot overflow.
  if (!ReadInteger(element, "index", 0, INT_MAX, index, reason) ||
      !ReadInteger(element, "begin", 0, kInt64Max, slice.begin, reason) ||
      !ReadInteger(element, "end", -1, kInt64Max, slice.end, reason) ||
      !ReadInteger(element, "capacity", 0, kInt64Max, slice.capacity, reason)) {
    return false;
  }
  slice.index = static_cast<int>(index);
  return true;
}

// The slices cover the file exactly once, in order, each keeping no more than its size.
bool CheckSlices(const IndexRecord& record, std::string& reason) {
  const std::vector<IndexSlice>& slices = record.slices;
  const int64 size = record.file_size;
  if (slices.empty()) {
    reason = "no slices";
    return false;
  }
  // A lone slice ending at -1 is the open range; when the size is unknown (-1), only its start at
  // 0 is checked.
  if (slices.size() == 1 && slices[0].end == -1) {
    const IndexSlice& open = slices[0];
    // With file_size 1000, an open slice with capacity 1200 is rejected.
    if (open.begin != 0 || (size >= 0 && open.capacity > size)) {
      reason = "the open slice does not fit the file";
      return false;
    }
    return true;
  }
  // Closed slices need a known size to be checked against.
  if (size < 0) {
    reason = "closed slices in a file of unknown size";
    return false;
  }
  std::set<int> indexes;
  int64 next = 0;
  for (const IndexSlice& slice : slices) {
    // For size 100, slices 0~49 and 50~99 pass, but 0~49 followed by 60~99 fails because 60 is not
    // next (50); an end of -1 among several slices fails as below its begin.
    if (slice.begin != next || slice.end < slice.begin || slice.end >= size) {
      reason = "slice " + std::to_string(slice.index) + " is not in its place: " + std::to_string(slice.begin) + "~" +
               std::to_string(slice.end);
      return false;
    }
    // capacity counts the bytes kept from begin, so slice 0~49 may keep at most 50.
    if (slice.capacity > slice.end - slice.begin + 1) {
      reason = "slice " + std::to_string(slice.index) + " keeps more than its size";
      return false;
    }
    // Index values must be distinct but need not be sorted or contiguous.
    if (!indexes.insert(slice.index).second) {
      reason = "slice index " + std::to_string(slice.index) + " twice";
      return false;
    }
    next = slice.end + 1;
  }
  // For size 100, slices that stop at 0~89 leave next at 90 and fail.
  if (next != size) {
    reason = "the slices end before the file";
    return false;
  }
  return true;
}

bool ReadRecord(const Json& index, IndexRecord& record, std::string& reason) {
  if (!index.is_object()) {
    reason = "the index is not an object";
    return false;
  }
  if (!ReadText(index, "content_md5", record.content_md5, reason) ||
      !ReadInteger(index, "file_size", -1, kInt64Max, record.file_size, reason) ||
      !ReadText(index, "redirect_url", record.redirect_url, reason) ||
      !ReadText(index, "target_tmp_file_path", record.target_tmp_file_path, reason) ||
      !ReadInteger(index, "update_time", 0, kInt64Max, record.update_time, reason) ||
      !ReadText(index, "url", record.url, reason)) {
    return false;
  }
  // -1 (unknown size) passes; only 0 is refused.
  if (record.file_size == 0) {
    reason = "an empty file has no index";
    return false;
  }
  auto slices = index.find("slices");
  if (slices == index.end() || !slices->is_array()) {
    reason = "\"slices\" is not an array";
    return false;
  }
  for (const Json& element : *slices) {
    IndexSlice slice;
    if (!ReadSlice(element, slice, reason)) return false;
    record.slices.push_back(slice);
  }
  return CheckSlices(record, reason);
}

}  // namespace

std::string FormatIndex(const IndexRecord& record) {
  Json slices = Json::array();
  for (const IndexSlice& slice : record.slices) {
    slices.push_back(
        {{"begin", slice.begin}, {"capacity", slice.capacity}, {"end", slice.end}, {"index", slice.index}});
  }
  // The object's keys come out sorted.
  Json index = {{"content_md5", record.content_md5},
                {"file_size", record.file_size},
                {"redirect_url", record.redirect_url},
                {"slices", std::move(slices)},
                {"target_tmp_file_path", record.target_tmp_file_path},
                {"update_time", record.update_time},
                {"url", record.url}};
  // dump(-1) writes compact JSON, and error_handler_t::replace substitutes invalid UTF-8 in the
  // texts instead of throwing, so formatting does not fail on bad strings.
  return kIndexMagic + index.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Result ParseIndex(const std::string& bytes, IndexRecord& record, std::string& reason) {
  if (bytes.size() < kIndexMagicLength || bytes.compare(0, kIndexMagicLength, kIndexMagic) != 0) {
    reason = "no index magic";
    return INVALID_INDEX_FORMAT;
  }
  std::string text = bytes.substr(kIndexMagicLength);
  // Anything from the first NUL on is ignored, so trailing NUL bytes do not break parsing.
  text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
  IndexRecord read;
  try {
    // Json::parse throws on malformed text; the catch below turns that into a reason.
    if (!ReadRecord(Json::parse(text), read, reason)) return INVALID_INDEX_FORMAT;
  } catch (const std::exception& error) {
    reason = error.what();
    return INVALID_INDEX_FORMAT;
  }
  record = std::move(read);
  return SUCCESSED;
}

}  // namespace segdl
