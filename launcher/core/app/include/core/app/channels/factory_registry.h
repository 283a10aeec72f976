// A map from channel id to the factory of the channel's class. The id is compared as text ("0701"
// and " 701" are not "701"); the first factory registered under an id stays, later ones are
// dropped, so registering a whole table again changes nothing.
//
// Threads: one thread (the UI thread) fills and reads it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace GAMELAUNCHER {

template <typename Product>
class FactoryRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Product>()>;

  // An empty factory is not registered.
  void Register(const std::string& channelId, Factory factory) {
    if (factory) factories_.emplace(channelId, std::move(factory));
  }
  // A new object of the id's class; null when the id is not registered.
  std::unique_ptr<Product> New(const std::string& channelId) const {
    const auto found = factories_.find(channelId);
    return found == factories_.end() ? nullptr : found->second();
  }

 private:
  std::map<std::string, Factory> factories_;
};

}  // namespace GAMELAUNCHER
