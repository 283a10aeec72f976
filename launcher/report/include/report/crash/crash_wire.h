// The messages between the launcher's crash handler and its crash server (crash_watcher.exe).
//
// One SOCK_SEQPACKET connection per client, so every message arrives whole. Both ends run on the
// same machine: fields are in its byte order (little-endian on the machines we build for) and
// laid out as declared here. Texts of the entries are UTF-16 (char16_t), since the entry layout of
// 64 + 1024 units is what crosses between the processes.
//
//   client                              server
//   Register (entries)          ->
//                               <-      Registered (server's process id)
//   ... the client runs ...
//   Crash (thread, signal, registers) ->
//                                       reads the client's threads, stacks and modules,
//                                       writes <dump folder>/<id>.dmp
//                               <-      DumpDone (written or not, id)
//
// The server believes no process id or user id a client sends: it asks the socket (SO_PEERCRED),
// and it drops a client of another user without a word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "report/crash/custom_info_entry.h"

namespace GAMELAUNCHER {
namespace crash_wire {

constexpr std::uint32_t kMagic = 0x52435644;  // "DVCR" in memory
constexpr std::uint16_t kVersion = 1;

enum class MessageType : std::uint16_t { Register = 1, Registered = 2, Crash = 3, DumpDone = 4 };

struct Header {
  std::uint32_t magic;
  std::uint16_t version;
  std::uint16_t type;
};

struct RegisterMessage {
  Header header;
  std::uint32_t entryCount;  // kCustomInfoCount
  std::uint32_t reserved;
  CustomInfoEntry entries[kCustomInfoCount];
};

struct RegisteredMessage {
  Header header;
  std::uint32_t serverProcessId;
  std::uint32_t reserved;
};

enum class CrashCause : std::uint32_t { Signal = 0, Terminate = 1 };
enum class CpuArch : std::uint32_t { Unknown = 0, X86_64 = 1, Arm64 = 2 };

// A register by its usual lower-case name ("rip", "x29"), NUL-padded.
struct RegisterValue {
  char name[8];
  std::uint64_t value;
};

constexpr std::size_t kMaxRegisters = 40;

struct CrashMessage {
  Header header;
  std::uint32_t threadId;  // the crashing thread (gettid)
  std::int32_t signal;
  std::int32_t code;           // siginfo's si_code
  std::uint32_t cause;         // CrashCause
  std::uint64_t faultAddress;  // siginfo's si_addr
  std::uint32_t arch;          // CpuArch
  std::uint32_t registerCount;
  RegisterValue registers[kMaxRegisters];
};

// A dump id is a GUID text of 36 characters, NUL-terminated.
constexpr std::size_t kDumpIdSize = 40;

struct DumpDoneMessage {
  Header header;
  std::uint32_t written;  // 1 when <id>.dmp is in the dump folder
  std::uint32_t reserved;
  char dumpId[kDumpIdSize];
};

// The registers that hold the stack pointer and the instruction pointer, by architecture; null for
// an unknown one.
constexpr const char* StackPointerName(CpuArch arch) {
  return arch == CpuArch::X86_64 ? "rsp" : arch == CpuArch::Arm64 ? "sp" : nullptr;
}
constexpr const char* InstructionPointerName(CpuArch arch) {
  return arch == CpuArch::X86_64 ? "rip" : arch == CpuArch::Arm64 ? "pc" : nullptr;
}

constexpr Header MakeHeader(MessageType type) { return Header{kMagic, kVersion, static_cast<std::uint16_t>(type)}; }

inline bool IsMessage(const Header& header, MessageType type) {
  return header.magic == kMagic && header.version == kVersion && header.type == static_cast<std::uint16_t>(type);
}

static_assert(std::is_trivially_copyable_v<RegisterMessage> && std::is_trivially_copyable_v<CrashMessage> &&
              std::is_trivially_copyable_v<DumpDoneMessage>);
static_assert(sizeof(CustomInfoEntry) == (kCustomInfoNameLength + kCustomInfoValueLength) * 2);

}  // namespace crash_wire
}  // namespace GAMELAUNCHER
