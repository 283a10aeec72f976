#include "collection/trickling_service.h"

#include <chrono>

namespace report_test {
namespace {

constexpr std::size_t kTrickledBytes = 300;
constexpr std::chrono::milliseconds kByteInterval{100};

// The next byte after a pause, or the end once enough have gone or the service closes.
bool Trickle(kit::Gate& closing, std::size_t offset, httplib::DataSink& sink) {
  if (offset >= kTrickledBytes || closing.Wait(kByteInterval)) {
    sink.done();
    return true;
  }
  return sink.write(" ", 1);
}

}  // namespace

TricklingService::TricklingService() {
  server_.server().Post("/collect", [closing = closing_](const httplib::Request&, httplib::Response& response) {
    // Not a text type, so the server sends the bytes as they come instead of compressing them.
    response.set_chunked_content_provider(
        "application/octet-stream",
        [closing](std::size_t offset, httplib::DataSink& sink) { return Trickle(*closing, offset, sink); });
  });
  server_.Start();
}

TricklingService::~TricklingService() {
  closing_->Open();
  server_.Stop();
}

}  // namespace report_test
