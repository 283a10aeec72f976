// A library of a partner (a browser engine, the game-start library, a partner's SDK) loaded by
// its full path, never by a bare name: a bare name is also looked for in the current folder and
// on the search path, where a planted copy would run inside the launcher. Callers name a file in
// the executable's folder (GetExeDir() + name). Loading checks every export the caller needs, so
// a library of the wrong version fails at once and never half works.
//
// Threads: a library is loaded, used and freed by its owner; exports may be called on any thread
// the library allows.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>

#include "windows.h"

namespace GAMELAUNCHER {

struct PartnerLibraryFailure {
  enum class Kind {
    kNotFullPath,    // the path names no folder from the root
    kFileMissing,    // no file at the path
    kNotLoadable,    // the file is there but does not load (systemError says why)
    kExportMissing,  // the library lacks exportName
  };
  Kind kind;
  std::string exportName;  // kExportMissing: the first missing export
  DWORD systemError = 0;   // kNotLoadable: the system's error code
};

class PartnerLibrary {
 public:
  PartnerLibrary() = default;
  // Frees the library.
  ~PartnerLibrary();
  PartnerLibrary(PartnerLibrary&& other) noexcept;
  PartnerLibrary& operator=(PartnerLibrary&& other) noexcept;
  PartnerLibrary(const PartnerLibrary&) = delete;
  PartnerLibrary& operator=(const PartnerLibrary&) = delete;

  // Frees a library held before, then loads the one at fullPath and checks that it has every
  // export named. Nothing on success; otherwise the failure, and nothing stays loaded.
  std::optional<PartnerLibraryFailure> Load(const std::wstring& fullPath, std::initializer_list<const char*> exports);
  // An export as a function of type Fn; null when nothing is loaded or the library lacks it
  // (exports that Load checked are always there).
  template <typename Fn>
  Fn Export(const char* name) const {
    return module_ ? reinterpret_cast<Fn>(GetProcAddress(module_, name)) : nullptr;
  }
  bool loaded() const { return module_ != nullptr; }
  // Frees the library; its exports must not be called afterwards.
  void Free();

 private:
  HMODULE module_ = nullptr;
};

}  // namespace GAMELAUNCHER
