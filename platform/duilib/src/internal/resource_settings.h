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

// '\' becomes '/'.
std::wstring ForwardSlashes(std::wstring path);
// The file's bytes; false when it cannot be opened.
bool ReadWholeFile(const std::wstring& path, std::string& bytes);

}  // namespace duilib_impl
