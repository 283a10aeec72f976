// The names of the kernel objects that the launchers of one game share.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// "sdk_&&<word>&&<sguid>&&<instance name>".
std::wstring MakeKernelObjectName(const std::wstring& word, const std::wstring& sguid,
                                  const std::wstring& instanceName);

// Its existence marks a running launcher of the game.
std::wstring OnlyInstanceMutexName(const std::wstring& sguid, const std::wstring& instanceName);
// The 4-byte count of running launchers, outside the "sdk_&&" frame.
std::wstring InstanceCounterName(const std::wstring& sguid);
// One mutex per launcher the game allows at once, owned by the launcher that runs in it.
std::wstring InstanceSlotName(const std::wstring& sguid, const std::wstring& instanceName, int slot);
std::wstring RecordMappingName(const std::wstring& sguid, const std::wstring& instanceName);
std::wstring RecordMutexName(const std::wstring& sguid, const std::wstring& instanceName);
std::wstring RecordEventName(const std::wstring& sguid, const std::wstring& instanceName);
std::wstring ActivateEventName(const std::wstring& sguid, const std::wstring& instanceName);

}  // namespace GAMELAUNCHER
