#include "collection/collection_service.h"

#include <json/reader.h>
#include <json/writer.h>

#include <chrono>

#include "kit/wait.h"

namespace report_test {
namespace {

std::string Compact(const Json::Value& value) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  return Json::writeString(builder, value);
}

Json::Value ParseOrNull(const std::string& text) {
  Json::Value value;
  Json::CharReaderBuilder builder;
  std::string errors;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  // Text that fails to parse yields a null value instead of an error, so a malformed reply becomes
  // null in the script.
  if (!reader->parse(text.data(), text.data() + text.size(), &value, &errors)) return Json::Value();
  return value;
}

}  // namespace

std::string Answer(const std::string& body, int status) {
  Json::Value reply;
  reply["status"] = status;
  reply["body"] = body;
  return Compact(reply);
}

std::string RouteScript(const std::string& method, const std::string& path, const std::vector<std::string>& replies) {
  Json::Value route;
  route["method"] = method;
  route["path"] = path;
  route["replies"] = Json::Value(Json::arrayValue);
  // Each reply is parsed back so that it sits in the script as a JSON object, not as a quoted
  // string.
  for (const auto& reply : replies) route["replies"].append(ParseOrNull(reply));
  Json::Value script;
  script["routes"].append(route);
  return Compact(script);
}

CollectionService::CollectionService(const kit::TempWorld& world, const std::vector<std::string>& replies)
    : services_(std::make_unique<kit::ServicesProcess>(world.root(), RouteScript("POST", "/collect", replies))) {}

std::vector<std::string> CollectionService::Bodies() const {
  std::vector<std::string> bodies;
  for (const auto& request : services_->requests()) bodies.push_back(request.body);
  return bodies;
}

std::vector<std::string> CollectionService::WaitForBodies(std::size_t count) const {
  // The wait's outcome is ignored: after 20 s the bodies received so far are returned, which may
  // be fewer than count.
  kit::WaitUntil([&] { return services_->requests().size() >= count; }, std::chrono::seconds(20));
  return Bodies();
}

std::vector<Json::Value> ArrayElements(const std::string& body) {
  const Json::Value array = ParseOrNull(body);
  std::vector<Json::Value> elements;
  // A body that is not a JSON array gives no elements.
  if (!array.isArray()) return elements;
  for (const auto& element : array) elements.push_back(element);
  return elements;
}

PostedBatches SplitBatches(const std::vector<std::string>& bodies,
                           const std::function<std::vector<std::string>(const std::string&)>& itemsOf) {
  PostedBatches posted;
  for (const auto& body : bodies) {
    const auto batch = itemsOf(body);
    posted.items.insert(posted.items.end(), batch.begin(), batch.end());
    // sizes keeps one entry per body: a body of two items and then one of three gives five items
    // and sizes {2, 3}.
    posted.sizes.push_back(batch.size());
  }
  return posted;
}

}  // namespace report_test
