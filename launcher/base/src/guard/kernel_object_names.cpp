/*
 * Builds the names of the kernel objects that instances of one program share across processes: the
 * only-instance mutex, the slot mutexes, the counter mapping, and the record mapping, mutex and
 * events. Most names join a word, the sguid and the instance name with "&&" after an "sdk_"
 * prefix, so the objects differ per sguid and instance name.
 */
#include "core/base/guard/kernel_object_names.h"

#include "support/text/format.h"

namespace GAMELAUNCHER {

std::wstring MakeKernelObjectName(const std::wstring& word, const std::wstring& sguid,
                                  const std::wstring& instanceName) {
  // For example, word "QLKITAppSlot2", sguid "abc" and instance "x" give
  // "sdk_&&QLKITAppSlot2&&abc&&x".
  return FormatW(L"sdk_&&%s&&%s&&%s", word.c_str(), sguid.c_str(), instanceName.c_str());
}

std::wstring OnlyInstanceMutexName(const std::wstring& sguid, const std::wstring& instanceName) {
  // The instance name appears twice: once in front of the word and once in its own field.
  return MakeKernelObjectName(instanceName + L"qlkit_only_mut", sguid, instanceName);
}

// Depends on the sguid alone, so one count spans every instance name, while the slot mutexes are
// separate per instance name.
std::wstring InstanceCounterName(const std::wstring& sguid) { return L"QLKITFILEMAP_APPNUM_" + sguid; }

std::wstring InstanceSlotName(const std::wstring& sguid, const std::wstring& instanceName, int slot) {
  return MakeKernelObjectName(L"QLKITAppSlot" + std::to_wstring(slot), sguid, instanceName);
}

std::wstring RecordMappingName(const std::wstring& sguid, const std::wstring& instanceName) {
  return MakeKernelObjectName(L"QLKITaMapFileApp", sguid, instanceName);
}

std::wstring RecordMutexName(const std::wstring& sguid, const std::wstring& instanceName) {
  return MakeKernelObjectName(L"QLKITParMutApp", sguid, instanceName);
}

std::wstring RecordEventName(const std::wstring& sguid, const std::wstring& instanceName) {
  return MakeKernelObjectName(L"QLKITParEvName", sguid, instanceName);
}

std::wstring ActivateEventName(const std::wstring& sguid, const std::wstring& instanceName) {
  return MakeKernelObjectName(L"QLKITActEvName", sguid, instanceName);
}

}  // namespace GAMELAUNCHER
