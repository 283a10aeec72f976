/*
 * Parses JSON text with jsoncpp and reads values out of it without letting an exception or a type
 * mismatch reach the caller: a failed parse, a missing member, an index past the end or a value of
 * the wrong type gives false or an empty result. Member and element lookups return a reference to
 * one shared null value when nothing is there, so they chain safely, as in
 * JsonElement(JsonMember(root, "a"), 0), and a typed read on that null then fails. All integer
 * reads go through one template that checks the range of the target width and, where the caller
 * allows it, also takes a real that is whole and exact.
 */
#include "support/json/outside_json.h"

#include <cmath>
#include <limits>
#include <memory>

#include <json/reader.h>

namespace GAMELAUNCHER {

namespace {

// Beyond this a double no longer tells neighbouring integers apart.
constexpr double kExactWholeLimit = 9007199254740992.0;  // 2^53

// out is written only on success. For int32_t, a uintValue of 3000000000 is above high
// (2147483647) and gives false, leaving out as it was.
template <typename Integer>
bool JsonInteger(const Json::Value& value, Integer& out, WholeReals reals) {
  constexpr auto low = std::numeric_limits<Integer>::min();
  constexpr auto high = std::numeric_limits<Integer>::max();
  // The getters below are called only on a value of their own type, where they cannot throw.
  switch (value.type()) {
    case Json::intValue: {
      const Json::LargestInt number = value.asLargestInt();
      if (number < low || number > high) return false;
      out = static_cast<Integer>(number);
      return true;
    }
    case Json::uintValue: {
      const Json::LargestUInt number = value.asLargestUInt();
      // high is never negative, so this cast keeps its value.
      if (number > static_cast<Json::LargestUInt>(high)) return false;
      out = static_cast<Integer>(number);
      return true;
    }
    case Json::realValue: {
      if (reals == WholeReals::kRefused) return false;
      const double number = value.asDouble();
      // 3.0 passes, while 3.5 fails the trunc test and NaN or infinity fail isfinite.
      if (!std::isfinite(number) || std::trunc(number) != number) return false;
      // Past 2^53 a whole double may stand for any of several integers, so 1e17 is refused even as
      // an int64.
      if (std::fabs(number) > kExactWholeLimit) return false;
      // The check above already bounds the value at 2^53, so this test only bites for narrower
      // types: for int32_t, 3e9 fails here.
      if (number < static_cast<double>(low) || number > static_cast<double>(high)) return false;
      out = static_cast<Integer>(number);
      return true;
    }
    default:
      return false;
  }
}

// A function-local static built on first use, so the references handed out stay valid for any
// caller.
const Json::Value& NullJson() {
  static const Json::Value null;
  return null;
}

}  // namespace

bool ParseJsonText(std::string_view text, Json::Value& root) {
  Json::CharReaderBuilder builder;
  // Comments are allowed, text after the first complete value is ignored, and comments are not
  // kept.
  builder["allowComments"] = true;
  builder["failIfExtra"] = false;
  builder["collectComments"] = false;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value parsed;
  std::string errors;
  try {
    if (!reader->parse(text.data(), text.data() + text.size(), &parsed, &errors)) {
      // root is reset on failure, so the caller never sees a partly parsed tree.
      root = Json::Value();
      return false;
    }
  } catch (const std::exception&) {  // jsoncpp throws past its depth limit
    root = Json::Value();
    return false;
  }
  // The parse goes into a local first, so root changes only on success.
  root = std::move(parsed);
  return true;
}

bool ParseJsonObject(std::string_view text, Json::Value& root) {
  // Valid JSON that is not an object, such as "[1]", also fails and leaves root null.
  if (ParseJsonText(text, root) && root.isObject()) return true;
  root = Json::Value();
  return false;
}

const Json::Value& JsonMember(const Json::Value& object, const char* key) {
  if (!object.isObject()) return NullJson();
  // key must be NUL-terminated; its length bounds the search.
  const Json::Value* member = object.find(key, key + std::char_traits<char>::length(key));
  return member != nullptr ? *member : NullJson();
}

const Json::Value& JsonElement(const Json::Value& array, Json::ArrayIndex index) {
  // An out-of-range index gives the shared null rather than reaching operator[].
  if (!array.isArray() || index >= array.size()) return NullJson();
  return array[index];
}

bool JsonInt32(const Json::Value& value, int32_t& out, WholeReals reals) { return JsonInteger(value, out, reals); }

bool JsonInt64(const Json::Value& value, int64_t& out, WholeReals reals) { return JsonInteger(value, out, reals); }

bool JsonNumber(const Json::Value& value, double& out) {
  // Booleans are refused explicitly, so true never reads as 1.0.
  if (!value.isNumeric() || value.isBool()) return false;
  out = value.asDouble();
  return true;
}

bool JsonBool(const Json::Value& value, bool& out) {
  if (!value.isBool()) return false;
  out = value.asBool();
  return true;
}

bool JsonText(const Json::Value& value, std::string& out) {
  if (!value.isString()) return false;
  out = value.asString();
  return true;
}

std::string JsonTextOrEmpty(const Json::Value& value) { return value.isString() ? value.asString() : std::string(); }

bool JsonIntegerOrText(const Json::Value& value, std::string& out, WholeReals reals) {
  int64_t number = 0;
  if (JsonInt64(value, number, reals)) {
    // 42 becomes "42"; a whole real such as 42.0 does too unless reals are refused, and anything
    // else falls back to a string value.
    out = std::to_string(number);
    return true;
  }
  return JsonText(value, out);
}

bool CopyJsonString(const Json::Value& object, const char* key, std::string& out) {
  return JsonText(JsonMember(object, key), out);
}

// The result is empty both when the text is not an object and when the key is missing or not a
// string.
std::string JsonObjectString(std::string_view text, const char* key) {
  Json::Value root;
  std::string value;
  if (ParseJsonObject(text, root)) CopyJsonString(root, key, value);
  return value;
}

}  // namespace GAMELAUNCHER
