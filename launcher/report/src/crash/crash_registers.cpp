/*
 * Copies the general registers from a signal's machine context into the crash message on x86-64
 * and arm64. Other targets keep arch Unknown and no registers. Put appends one named value per
 * register and silently drops any beyond kMaxRegisters.
 */
#include "crash/crash_registers.h"

#include <ucontext.h>

#include <cstddef>
#include <cstdint>

namespace GAMELAUNCHER {
namespace {

using crash_wire::CpuArch;
using crash_wire::CrashMessage;

// The name is copied up to the slot's size and the rest is zero-filled. A name that fills the slot
// gets no terminator.
void Put(CrashMessage& message, const char* name, std::uint64_t value) {
  if (message.registerCount >= crash_wire::kMaxRegisters) return;
  crash_wire::RegisterValue& slot = message.registers[message.registerCount++];
  std::size_t i = 0;
  for (; i < sizeof slot.name && name[i]; ++i) slot.name[i] = name[i];
  for (; i < sizeof slot.name; ++i) slot.name[i] = '\0';
  slot.value = value;
}

}  // namespace

void CopyRegisters(const void* signalContext, CrashMessage& message) {
  // Resets first so the message never keeps registers from an earlier fill; a null context leaves
  // it empty.
  message.registerCount = 0;
  message.arch = static_cast<std::uint32_t>(CpuArch::Unknown);
  if (!signalContext) return;
  // Marked maybe_unused because on other architectures no branch reads it.
  [[maybe_unused]] const auto& machine = static_cast<const ucontext_t*>(signalContext)->uc_mcontext;
#if defined(__x86_64__)
  static constexpr struct {
    char name[8];
    int index;
  } kGeneral[] = {{"rax", REG_RAX}, {"rbx", REG_RBX}, {"rcx", REG_RCX},   {"rdx", REG_RDX}, {"rsi", REG_RSI},
                  {"rdi", REG_RDI}, {"rbp", REG_RBP}, {"rsp", REG_RSP},   {"r8", REG_R8},   {"r9", REG_R9},
                  {"r10", REG_R10}, {"r11", REG_R11}, {"r12", REG_R12},   {"r13", REG_R13}, {"r14", REG_R14},
                  {"r15", REG_R15}, {"rip", REG_RIP}, {"eflags", REG_EFL}};
  // Puts 18 entries in table order, with rip and eflags last.
  message.arch = static_cast<std::uint32_t>(CpuArch::X86_64);
  for (const auto& general : kGeneral)
    Put(message, general.name, static_cast<std::uint64_t>(machine.gregs[general.index]));
#elif defined(__aarch64__)
  static constexpr char kNames[31][8] = {"x0",  "x1",  "x2",  "x3",  "x4",  "x5",  "x6",  "x7",  "x8",  "x9",  "x10",
                                         "x11", "x12", "x13", "x14", "x15", "x16", "x17", "x18", "x19", "x20", "x21",
                                         "x22", "x23", "x24", "x25", "x26", "x27", "x28", "x29", "x30"};
  // Puts x0 to x30, then sp, pc and pstate: 34 registers in all.
  message.arch = static_cast<std::uint32_t>(CpuArch::Arm64);
  for (int i = 0; i < 31; ++i) Put(message, kNames[i], machine.regs[i]);
  Put(message, "sp", machine.sp);
  Put(message, "pc", machine.pc);
  Put(message, "pstate", machine.pstate);
#endif
}

}  // namespace GAMELAUNCHER
