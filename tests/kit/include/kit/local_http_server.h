// A cpp-httplib server on 127.0.0.1 (a free port) running in a thread, with a log of the requests
// it answered. Add handlers through server() before Start(). It listens from construction, with
// the system's longest backlog, and takes connections once started.
#pragma once

#include <httplib.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kit {

class TestCertificate;

struct RecordedRequest {
  std::string method;
  std::string path;
  httplib::Headers headers;
  std::string body;
  int status = 0;
};

class LocalHttpServer {
 public:
  // Plain HTTP.
  LocalHttpServer();
  // HTTPS with the certificate (its key signs the server's side of the handshake).
  explicit LocalHttpServer(const TestCertificate& certificate);
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  httplib::Server& server() { return *server_; }
  // Starts answering; returns once the server listens.
  void Start();
  void Stop();

  int port() const { return port_; }
  // "http://127.0.0.1:PORT" + path ("https://" for a TLS server).
  std::string url(const std::string& path) const;

  std::vector<RecordedRequest> requests() const;
  void ClearRequests();

 private:
  void Init();

  std::unique_ptr<httplib::Server> server_;
  std::string scheme_ = "http";
  int port_ = -1;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<RecordedRequest> requests_;
};

}  // namespace kit
