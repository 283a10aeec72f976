// The collection service for the reporters' tests: a real services process whose one route,
// POST /collect, gives scripted replies in turn (the last one repeats).
#pragma once

#include <json/value.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/services_process.h"
#include "kit/temp_world.h"

namespace report_test {

// Reply objects of the script.
std::string Answer(const std::string& body, int status = 200);
inline const std::string kStall = R"({"action":"stall"})";
inline const std::string kClose = R"({"action":"close"})";

// A script whose route for method and path gives the replies in turn.
std::string RouteScript(const std::string& method, const std::string& path, const std::vector<std::string>& replies);

class CollectionService {
 public:
  CollectionService(const kit::TempWorld& world, const std::vector<std::string>& replies);

  std::string url() const { return services_->url("/collect"); }
  kit::ServicesProcess& services() { return *services_; }
  // The bodies posted so far, in order.
  std::vector<std::string> Bodies() const;
  // Waits (with a deadline) until at least count bodies arrived; the bodies then.
  std::vector<std::string> WaitForBodies(std::size_t count) const;

 private:
  std::unique_ptr<kit::ServicesProcess> services_;
};

// The elements of a posted JSON array; empty when the body is not one.
std::vector<Json::Value> ArrayElements(const std::string& body);

// What a series of posted batches carried: every item in order, and how many each batch held.
struct PostedBatches {
  std::vector<std::string> items;
  std::vector<std::size_t> sizes;
};
PostedBatches SplitBatches(const std::vector<std::string>& bodies,
                           const std::function<std::vector<std::string>(const std::string&)>& itemsOf);

}  // namespace report_test
