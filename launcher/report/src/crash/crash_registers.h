// The crashing thread's registers, from the signal's machine context.
#pragma once

#include "report/crash/crash_wire.h"

namespace GAMELAUNCHER {

// Fills arch, registerCount and registers from a ucontext_t. Async-signal-safe. An architecture
// we do not know gives CpuArch::Unknown and no registers.
void CopyRegisters(const void* signalContext, crash_wire::CrashMessage& message);

}  // namespace GAMELAUNCHER
