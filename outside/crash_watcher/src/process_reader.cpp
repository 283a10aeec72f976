#include "process_reader.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "posix/unique_fd.h"

namespace crash_watcher {
namespace {

using GAMELAUNCHER::crash_wire::CpuArch;
using GAMELAUNCHER::crash_wire::CrashMessage;

struct Region {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
};

std::string ProcFile(pid_t pid, const std::string& relative) { return "/proc/" + std::to_string(pid) + "/" + relative; }

std::string FirstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

std::vector<std::uint32_t> ThreadIds(pid_t pid) {
  std::vector<std::uint32_t> ids;
  std::unique_ptr<DIR, int (*)(DIR*)> tasks(opendir(ProcFile(pid, "task").c_str()), closedir);
  if (!tasks) return ids;
  while (dirent* entry = readdir(tasks.get())) {
    char* end = nullptr;
    unsigned long id = std::strtoul(entry->d_name, &end, 10);
    if (end != entry->d_name && *end == '\0') ids.push_back(static_cast<std::uint32_t>(id));
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

// A blocked thread's /proc/<pid>/task/<tid>/syscall ends with its stack and instruction
// pointers; a running thread's says "running".
bool ReadBlockedPointers(pid_t pid, std::uint32_t thread, ThreadImage& image) {
  std::istringstream fields(FirstLine(ProcFile(pid, "task/" + std::to_string(thread) + "/syscall")));
  std::vector<std::string> words;
  for (std::string word; fields >> word;) words.push_back(word);
  if (words.size() < 3 || words[0] == "running") return false;
  image.stackPointer = std::strtoull(words[words.size() - 2].c_str(), nullptr, 16);
  image.instructionPointer = std::strtoull(words.back().c_str(), nullptr, 16);
  return true;
}

std::uint64_t RegisterNamed(const CrashMessage& crash, const char* name) {
  if (!name) return 0;
  std::uint32_t count = std::min<std::uint32_t>(crash.registerCount, GAMELAUNCHER::crash_wire::kMaxRegisters);
  for (std::uint32_t i = 0; i < count; ++i) {
    if (std::strncmp(crash.registers[i].name, name, sizeof crash.registers[i].name) == 0)
      return crash.registers[i].value;
  }
  return 0;
}

void ReadMaps(pid_t pid, std::vector<Region>& regions, std::vector<ModuleImage>& modules) {
  std::ifstream in(ProcFile(pid, "maps"));
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string range, permissions, offset, device, inode;
    if (!(fields >> range >> permissions >> offset >> device >> inode)) continue;
    std::size_t dash = range.find('-');
    if (dash == std::string::npos) continue;
    Region region{std::strtoull(range.c_str(), nullptr, 16), std::strtoull(range.c_str() + dash + 1, nullptr, 16)};
    regions.push_back(region);
    std::string path;
    std::getline(fields >> std::ws, path);
    if (path.empty() || path[0] != '/') continue;
    modules.push_back(
        ModuleImage{region.start, region.end, std::strtoull(offset.c_str(), nullptr, 16), permissions, path});
  }
}

// The bytes below the stack pointer that a leaf function may use without moving it: x86-64 has a
// red zone of 128, arm64 on Linux none.
std::uint64_t RedZoneBytes(CpuArch arch) { return arch == CpuArch::X86_64 ? 128 : 0; }

// Up to kMaxStackBytes from the red zone below the stack pointer to the end of its mapping, never
// from below the mapping's start. A stack pointer that ran past the end of its stack (an overflow)
// lies in no mapping: then the bytes come from the start of the mapping just above it, when that
// is near.
bool ReadStack(pid_t pid, int memory, const std::vector<Region>& regions, std::uint64_t redZone, ThreadImage& thread) {
  auto region =
      std::find_if(regions.begin(), regions.end(), [&](const Region& r) { return thread.stackPointer < r.end; });
  if (region == regions.end() || region->start - std::min(region->start, thread.stackPointer) >= kMaxStackBytes) {
    return true;  // nothing mapped near: nothing to read
  }
  thread.stackAddress = std::max(thread.stackPointer - std::min(redZone, thread.stackPointer), region->start);
  std::size_t size =
      static_cast<std::size_t>(std::min<std::uint64_t>(kMaxStackBytes, region->end - thread.stackAddress));
  thread.stack.assign(size, '\0');
  iovec local{thread.stack.data(), size};
  iovec remote{reinterpret_cast<void*>(thread.stackAddress), size};
  if (process_vm_readv(pid, &local, 1, &remote, 1, 0) == static_cast<ssize_t>(size)) return true;
  if (memory >= 0 &&
      pread(memory, thread.stack.data(), size, static_cast<off_t>(thread.stackAddress)) == static_cast<ssize_t>(size)) {
    return true;
  }
  thread.stack.clear();
  return false;
}

}  // namespace

ProcessImage ReadProcessImage(pid_t pid, const CrashMessage& crash) {
  ProcessImage image;
  std::vector<Region> regions;
  ReadMaps(pid, regions, image.modules);
  const auto arch = static_cast<CpuArch>(crash.arch);
  for (std::uint32_t id : ThreadIds(pid)) {
    ThreadImage thread;
    thread.threadId = id;
    thread.name = FirstLine(ProcFile(pid, "task/" + std::to_string(id) + "/comm"));
    thread.crashing = id == crash.threadId;
    if (thread.crashing) {
      // Its registers at the crash, not where it now waits in the handler.
      thread.stackPointer = RegisterNamed(crash, GAMELAUNCHER::crash_wire::StackPointerName(arch));
      thread.instructionPointer = RegisterNamed(crash, GAMELAUNCHER::crash_wire::InstructionPointerName(arch));
      thread.stackPointerKnown = thread.stackPointer != 0;
    } else {
      thread.stackPointerKnown = ReadBlockedPointers(pid, id, thread);
    }
    image.threads.push_back(std::move(thread));
  }
  std::stable_partition(image.threads.begin(), image.threads.end(), [](const ThreadImage& t) { return t.crashing; });
  posix::UniqueFd memory(open(ProcFile(pid, "mem").c_str(), O_RDONLY | O_CLOEXEC));
  for (ThreadImage& thread : image.threads) {
    if (thread.stackPointerKnown && !ReadStack(pid, memory.get(), regions, RedZoneBytes(arch), thread)) {
      image.memoryUnreadable = true;
    }
  }
  return image;
}

}  // namespace crash_watcher
