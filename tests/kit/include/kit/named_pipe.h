// A named pipe (FIFO) in a test's folder, standing where code expects a file it reads. Opening one
// to read waits for a writer, so code that does so would hang its test: the call is run on a
// thread of its own, and when it has not returned by the deadline the pipe's write end is opened
// and closed until it does, so that the test fails instead of hanging.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace kit {

class NamedPipe {
 public:
  // Makes the pipe at path; a test fails when it cannot.
  explicit NamedPipe(std::string path);
  ~NamedPipe();
  NamedPipe(const NamedPipe&) = delete;
  NamedPipe& operator=(const NamedPipe&) = delete;

  const std::string& path() const { return path_; }

  // True when the call returned within the deadline, without a writer ever opening the pipe.
  bool ReturnsWithoutAWriter(const std::function<void()>& call,
                             std::chrono::milliseconds deadline = std::chrono::seconds(10)) const;

 private:
  std::string path_;
};

}  // namespace kit
