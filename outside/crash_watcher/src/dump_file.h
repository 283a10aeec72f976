// Writing a dump file in our own format (see README.md): the header, then the crash, registers,
// thread, module and entries sections.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <string>

#include "process_reader.h"
#include "report/crash/crash_wire.h"
#include "report/crash/custom_info_entry.h"

namespace crash_watcher {

constexpr char kDumpMagic[8] = {'D', 'V', 'C', 'R', 'D', 'U', 'M', 'P'};
constexpr std::uint32_t kDumpVersion = 1;

enum class SectionType : std::uint32_t { Crash = 1, Registers = 2, Thread = 3, Module = 4, Entries = 5 };

struct DumpContent {
  pid_t processId = 0;
  std::time_t time = 0;
  const GAMELAUNCHER::crash_wire::CrashMessage* crash = nullptr;
  const ProcessImage* image = nullptr;
  const GAMELAUNCHER::CustomInfoEntries* entries = nullptr;  // null when the client never registered
};

// The dump's bytes.
std::string EncodeDump(const DumpContent& content);

// Writes <folder>/<id>.dmp (folders made as needed) through a temporary file in the same folder,
// synced and renamed, so a reader never sees half a dump. Only our user may read it: it holds
// the client's memory.
bool WriteDumpFile(const std::string& folder, const std::string& id, const std::string& bytes);

}  // namespace crash_watcher
