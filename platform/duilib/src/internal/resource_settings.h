// The toolkit's global settings: module instance, resource kind and resource folder.
#pragma once

#include <string>

#include "duilib/types.h"

namespace duilib_impl {

void SetModuleInstance(HINSTANCE instance);
HINSTANCE ModuleInstance();
void SetResourceKind(int kind);
int ResourceKind();
// The folder as given to SetResourcePath, already made absolute and ending with '/'.
void SetResourceFolder(const std::wstring& folder);
std::wstring ResourceFolder();
// Back to no folder and the plain-folder kind.
void ResetResourceSettings();

}  // namespace duilib_impl
