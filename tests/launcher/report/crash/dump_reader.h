// Reads crash dumps by the format outside/crash_watcher/README.md describes, independently of the
// server's writer.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace crash_test {

struct DumpCrash {
  std::uint32_t processId = 0;
  std::uint32_t threadId = 0;
  std::int32_t signal = 0;
  std::int32_t code = 0;
  std::uint64_t faultAddress = 0;
  std::uint32_t cause = 0;
  std::uint32_t arch = 0;
  std::int64_t time = 0;
  std::uint32_t flags = 0;
};

struct DumpThread {
  std::uint32_t threadId = 0;
  std::uint32_t flags = 0;
  std::string name;
  std::uint64_t stackPointer = 0;
  std::uint64_t instructionPointer = 0;
  std::uint64_t stackAddress = 0;
  std::string stack;
};

struct DumpModule {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  std::uint64_t offset = 0;
  std::string permissions;
  std::string path;
};

struct DumpEntry {
  std::u16string name;
  std::u16string value;
};

struct Dump {
  std::optional<DumpCrash> crash;
  std::map<std::string, std::uint64_t> registers;
  std::vector<DumpThread> threads;
  std::vector<DumpModule> modules;
  std::vector<DumpEntry> entries;
};

// Nothing unless the bytes are exactly a version 1 dump: header, then whole sections.
std::optional<Dump> ParseDump(const std::string& bytes);

}  // namespace crash_test
