/*
 * Turns the script's JSON text into a Script and matches requests against its routes. Each parse
 * helper checks one member and throws ScriptError with a dotted location such as
 * routes[1].replies[0].status, so the first fault found stops the whole parse. ParseScript catches
 * that, and the JSON library's own errors, and returns the text with no script, never a partial
 * one. Route::Takes then runs per request, checking method, path, query and the body checks in
 * that order.
 */
#include "script.h"

#include <sys/stat.h>

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

namespace services {
namespace {

using Json = nlohmann::json;

// A script that cannot be used; the text says where and why.
struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Unknown names are refused so that a misspelled member fails the load instead of being ignored;
// no member is required here.
void OnlyMembers(const Json& object, const std::string& where, const std::set<std::string>& known) {
  if (!object.is_object()) throw ScriptError(where + ": not an object");
  for (const auto& [name, value] : object.items()) {
    if (!known.count(name)) throw ScriptError(where + ": unknown member \"" + name + "\"");
  }
}

// A missing member and one of another JSON type give the same error, so this serves for members
// that must be present.
std::string Text(const Json& object, const std::string& where, const std::string& name) {
  const auto member = object.find(name);
  if (member == object.end() || !member->is_string()) throw ScriptError(where + "." + name + ": not a text");
  return member->get<std::string>();
}

// at throws the library's out_of_range when the member is absent; every caller checks contains
// first.
bool Boolean(const Json& object, const std::string& where, const std::string& name) {
  const Json& value = object.at(name);
  if (!value.is_boolean()) throw ScriptError(where + "." + name + ": not true or false");
  return value.get<bool>();
}

long long Integer(const Json& object, const std::string& where, const std::string& name, long long low,
                  long long high) {
  const Json& value = object.at(name);
  if (!value.is_number_integer()) throw ScriptError(where + "." + name + ": not an integer");
  const long long number = value.get<long long>();
  // Bounds are inclusive: with 100..599, a status of 99 fails with "not within 100..599".
  if (number < low || number > high) {
    throw ScriptError(where + "." + name + ": not within " + std::to_string(low) + ".." + std::to_string(high));
  }
  return number;
}

// A line break would end the header early and let the rest pass for more of the reply.
void NoLineBreak(const std::string& text, const std::string& where) {
  if (text.find_first_of("\r\n") != std::string::npos) throw ScriptError(where + ": holds a line break");
}

// Words are compared exactly, so "Answer" is refused.
Reply::Action ParseAction(const std::string& word, const std::string& where) {
  if (word == "answer") return Reply::Action::Answer;
  if (word == "stall") return Reply::Action::Stall;
  if (word == "close") return Reply::Action::Close;
  if (word == "reset") return Reply::Action::Reset;
  throw ScriptError(where + ".action: \"" + word + "\" is none of answer, stall, close, reset");
}

HeldUntil ParseHeldUntil(const Json& json, const std::string& where) {
  OnlyMembers(json, where, {"path", "requests"});
  // requests stays 1 when absent, so the hold waits for a single request on the path.
  HeldUntil held{Text(json, where, "path"), 1};
  if (held.path.empty() || held.path[0] != '/') throw ScriptError(where + ".path: must start with '/'");
  if (json.contains("requests")) {
    held.requests =
        static_cast<std::uint64_t>(Integer(json, where, "requests", 1, std::numeric_limits<long long>::max()));
  }
  return held;
}

// A files route's replies say only how and when its files go out.
Reply ParseReply(const Json& json, const std::string& where, bool servesFiles) {
  if (servesFiles) {
    OnlyMembers(json, where, {"action", "delayMs", "cutAfterBytes", "bytesPerSecond"});
  } else {
    OnlyMembers(json, where,
                {"action", "heldUntil", "delayMs", "status", "headers", "body", "cutAfterBytes", "fromQuery", "codeKey",
                 "repeatBody", "endlessBody", "gzipBody"});
  }
  // Members left out keep Reply's defaults: answer at once with 200, no headers and an empty body.
  Reply reply;
  if (json.contains("action")) reply.action = ParseAction(Text(json, where, "action"), where);
  if (json.contains("heldUntil")) reply.heldUntil = ParseHeldUntil(json.at("heldUntil"), where + ".heldUntil");
  if (json.contains("delayMs")) reply.delay = std::chrono::milliseconds(Integer(json, where, "delayMs", 0, 86400000));
  if (json.contains("cutAfterBytes")) {
    reply.cutAfter =
        static_cast<std::uint64_t>(Integer(json, where, "cutAfterBytes", 0, std::numeric_limits<long long>::max()));
  }
  if (json.contains("bytesPerSecond")) {
    reply.bytesPerSecond =
        static_cast<std::uint64_t>(Integer(json, where, "bytesPerSecond", 1, std::numeric_limits<long long>::max()));
  }
  if (json.contains("status")) reply.status = static_cast<int>(Integer(json, where, "status", 100, 599));
  if (json.contains("body")) reply.body = Text(json, where, "body");
  if (json.contains("fromQuery")) reply.fromQuery = Boolean(json, where, "fromQuery");
  if (json.contains("codeKey")) {
    // fromQuery is read before codeKey is checked, so the order of the two in the JSON object does
    // not matter.
    if (!reply.fromQuery) throw ScriptError(where + ".codeKey: needs \"fromQuery\": true");
    reply.codeKey = Text(json, where, "codeKey");
  }
  if (json.contains("repeatBody")) {
    reply.repeat = static_cast<std::uint64_t>(Integer(json, where, "repeatBody", 1, std::numeric_limits<int>::max()));
  }
  if (json.contains("endlessBody")) reply.endless = Boolean(json, where, "endlessBody");
  if (json.contains("gzipBody")) reply.gzip = Boolean(json, where, "gzipBody");
  // For example {"repeatBody":3} with no body is refused, and so is gzipBody together with
  // fromQuery.
  const bool generated = reply.repeat > 1 || reply.endless || reply.gzip;
  if (generated && reply.body.empty()) throw ScriptError(where + ": a repeated, endless or gzip body needs a body");
  if (generated && reply.fromQuery) throw ScriptError(where + ": fromQuery fills only a plain body");
  // cutAfter is an optional, so "cutAfterBytes": 0 counts as set and is refused here too.
  if ((reply.endless || reply.gzip) && reply.cutAfter) {
    throw ScriptError(where + ": an endless or gzip body has no length to cut");
  }
  if (json.contains("headers")) {
    const Json& headers = json.at("headers");
    if (!headers.is_object()) throw ScriptError(where + ".headers: not an object");
    for (const auto& [name, value] : headers.items()) {
      const std::string at = where + ".headers." + name;
      // An empty name or one holding ':' is refused, since a client would read the name as ending
      // at the colon.
      if (name.empty() || name.find(':') != std::string::npos) throw ScriptError(at + ": not a header name");
      if (!value.is_string()) throw ScriptError(at + ": not a text");
      NoLineBreak(name, at);
      NoLineBreak(value.get<std::string>(), at);
      reply.headers.emplace_back(name, value.get<std::string>());
    }
  }
  return reply;
}

std::map<std::string, std::string> ParseQueryMember(const Json& json, const std::string& where) {
  if (!json.is_object()) throw ScriptError(where + ": not an object");
  std::map<std::string, std::string> query;
  for (const auto& [name, value] : json.items()) {
    // Names must be non-empty and values texts; the map keeps one value per name.
    if (name.empty()) throw ScriptError(where + ": a parameter without a name");
    if (!value.is_string()) throw ScriptError(where + "." + name + ": not a text");
    query.emplace(name, value.get<std::string>());
  }
  return query;
}

// Relative to the script's folder; it must be there, so that a mistyped folder shows at once.
std::string ParseFolder(const Json& json, const std::string& where, const std::string& scriptFolder) {
  const std::string folder = Text(json, where, "files");
  if (folder.empty()) throw ScriptError(where + ".files: empty");
  const std::string path = folder[0] == '/' ? folder : scriptFolder + "/" + folder;
  struct stat status {};
  if (stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
    throw ScriptError(where + ".files: " + path + " is not a folder");
  }
  return path;
}

BodySignature ParseSignature(const Json& json, const std::string& where) {
  OnlyMembers(json, where, {"header", "key"});
  // Both header and key are required texts; the header name is later looked up among the request's
  // headers.
  BodySignature signature{Text(json, where, "header"), Text(json, where, "key")};
  if (signature.header.empty()) throw ScriptError(where + ".header: empty");
  return signature;
}

CodeCheck ParseCodeCheck(const Json& json, const std::string& where) {
  OnlyMembers(json, where, {"key"});
  return CodeCheck{Text(json, where, "key")};
}

FormSign ParseFormSign(const Json& json, const std::string& where) {
  OnlyMembers(json, where, {"key", "timed"});
  FormSign check{Text(json, where, "key")};
  // timed keeps FormSign's own default when absent and must be true or false when given.
  const auto timed = json.find("timed");
  if (timed != json.end()) {
    if (!timed->is_boolean()) throw ScriptError(where + ".timed: true or false");
    check.timed = timed->get<bool>();
  }
  return check;
}

TailSign ParseTailSign(const Json& json, const std::string& where) {
  OnlyMembers(json, where, {"key"});
  return TailSign{Text(json, where, "key")};
}

// An empty list passes; any element that is not a text fails the whole list.
std::vector<std::string> Texts(const Json& object, const std::string& where, const std::string& name) {
  const auto member = object.find(name);
  if (member == object.end() || !member->is_array()) throw ScriptError(where + "." + name + ": not a list of texts");
  std::vector<std::string> texts;
  for (const Json& item : *member) {
    if (!item.is_string()) throw ScriptError(where + "." + name + ": not a list of texts");
    texts.push_back(item.get<std::string>());
  }
  return texts;
}

ConcatSign ParseConcatSign(const Json& json, const std::string& where) {
  OnlyMembers(json, where, {"key", "fields", "lowerCase"});
  ConcatSign check{Text(json, where, "key"), Texts(json, where, "fields"), {}};
  if (json.contains("lowerCase")) {
    // lowerCase is a set, so a name listed twice counts once.
    for (const std::string& name : Texts(json, where, "lowerCase")) check.lowerCase.insert(name);
  }
  return check;
}

Route ParseRoute(const Json& json, const std::string& where, const std::string& scriptFolder) {
  OnlyMembers(json, where, {"method", "path", "prefix", "query", "bodyHmac", "codeCheck", "formSign", "concatSign", "tailSign",
                           "files",                            "replies"});
  Route route;
  // A route serves files exactly when it has a files member; that choice decides which method,
  // path and reply members are allowed.
  const bool servesFiles = json.contains("files");
  if (servesFiles) route.folder = ParseFolder(json, where, scriptFolder);
  // method is required unless the route serves files; a files route without one keeps it empty,
  // which Takes reads as GET or HEAD.
  if (json.contains("method") || !servesFiles) {
    route.method = Text(json, where, "method");
    if (route.method.empty()) throw ScriptError(where + ".method: empty");
    if (servesFiles && route.method != "GET" && route.method != "HEAD") {
      throw ScriptError(where + ".method: a files route takes GET or HEAD");
    }
  }
  // True when both or neither are given: exactly one must be.
  if (json.contains("path") == json.contains("prefix")) throw ScriptError(where + ": needs one of path and prefix");
  route.prefix = json.contains("prefix");
  route.path = Text(json, where, route.prefix ? "prefix" : "path");
  if (route.path.empty() || route.path[0] != '/') throw ScriptError(where + ": the path must start with '/'");
  // The file's name is what follows the prefix, so it never starts with '/'.
  if (servesFiles && (!route.prefix || route.path.back() != '/')) {
    throw ScriptError(where + ": a files route needs a prefix that ends with '/'");
  }
  if (json.contains("query")) route.query = ParseQueryMember(json.at("query"), where + ".query");
  if (json.contains("bodyHmac")) route.signature = ParseSignature(json.at("bodyHmac"), where + ".bodyHmac");
  if (json.contains("codeCheck")) route.codeCheck = ParseCodeCheck(json.at("codeCheck"), where + ".codeCheck");
  if (json.contains("formSign")) route.formSign = ParseFormSign(json.at("formSign"), where + ".formSign");
  if (json.contains("concatSign")) route.concatSign = ParseConcatSign(json.at("concatSign"), where + ".concatSign");
  if (json.contains("tailSign")) route.tailSign = ParseTailSign(json.at("tailSign"), where + ".tailSign");
  const auto replies = json.find("replies");
  // A files route without replies gets one default reply that answers with the file at once, so
  // replies is never empty.
  if (replies == json.end() && servesFiles) {
    route.replies.emplace_back();
    return route;
  }
  // Any other route, and a files route that lists replies, needs a non-empty array.
  if (replies == json.end() || !replies->is_array() || replies->empty()) {
    throw ScriptError(where + ".replies: not a list of at least one reply");
  }
  for (size_t i = 0; i < replies->size(); ++i) {
    route.replies.push_back(ParseReply((*replies)[i], where + ".replies[" + std::to_string(i) + "]", servesFiles));
  }
  return route;
}

}  // namespace

bool Route::Takes(const std::string& requestMethod, const std::string& requestPath, const QueryParameters& requestQuery,
                  const std::string& requestBody, const std::function<bool(const BodySignature&)>& signedWith) const {
  // A HEAD request reaches only a route whose method is empty or "HEAD"; a route with method "GET"
  // compares exactly and does not take it.
  if (method.empty() ? requestMethod != "GET" && requestMethod != "HEAD" : requestMethod != method) return false;
  // A shorter request path fails the prefix compare: prefix "/files/" takes "/files/a.txt" and
  // "/files/" but not "/files".
  if (prefix ? requestPath.compare(0, path.size(), path) != 0 : requestPath != path) return false;
  // Each required pair must be sent with exactly that value, and other parameters are ignored:
  // {"a":"1"} takes "?b=2&a=1" but not "?a=2".
  for (const auto& [name, value] : query) {
    const auto sent = std::find(requestQuery.begin(), requestQuery.end(), std::make_pair(name, value));
    if (sent == requestQuery.end()) return false;
  }
  if (codeCheck && !CodeFitsNonce(*codeCheck, requestBody)) return false;
  if (formSign && !FormSignHolds(*formSign, requestBody)) return false;
  if (concatSign && !ConcatSignHolds(*concatSign, requestBody)) return false;
  if (tailSign && !TailSignHolds(*tailSign, requestBody)) return false;
  // signedWith runs only when every other check has passed and the route has a signature; without
  // one, the route takes the request.
  return !signature || signedWith(*signature);
}

ScriptOrError ParseScript(const std::string& text, const std::string& folder) {
  try {
    // Malformed JSON throws the library's parse_error, which is reported through the
    // Json::exception handler with the library's text.
    const Json json = Json::parse(text);
    OnlyMembers(json, "script", {"routes"});
    const auto routes = json.find("routes");
    // A missing or non-array routes member is an error, but an empty array makes a script with no
    // routes, which takes no request.
    if (routes == json.end() || !routes->is_array()) return {std::nullopt, "script.routes: not a list"};
    Script script;
    for (size_t i = 0; i < routes->size(); ++i) {
      script.routes.push_back(ParseRoute((*routes)[i], "routes[" + std::to_string(i) + "]", folder));
    }
    return {std::move(script), ""};
  } catch (const ScriptError& error) {
    return {std::nullopt, error.what()};
  } catch (const Json::exception& error) {
    return {std::nullopt, error.what()};
  }
}

}  // namespace services
