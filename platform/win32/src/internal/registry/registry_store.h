// The registry's files: one per hive under StandInFolder("registry"), read and replaced under a
// file lock so that processes writing at once lose nothing.
#pragma once

#include <string>

#include "internal/kernel/posix_io.h"
#include "internal/registry/registry_tree.h"
#include "win32/types.h"

namespace win32_impl {

enum class Hive { CurrentUser, LocalMachine };

// One pass over the store under its lock (shared to read, exclusive to write). Hives are loaded
// on first use; Commit writes back the ones marked changed, each by an atomic replace.
class RegistrySession {
 public:
  enum class Mode { Read, Write };

  explicit RegistrySession(Mode mode);
  ~RegistrySession();
  RegistrySession(const RegistrySession&) = delete;
  RegistrySession& operator=(const RegistrySession&) = delete;

  // The hive's root key; null with ERROR_BADDB (not a store file), ERROR_CANTREAD or
  // ERROR_CANTOPEN (no store folder) in error.
  RegistryNode* Root(Hive hive, LONG& error);
  void MarkChanged(Hive hive);
  // ERROR_SUCCESS, or ERROR_CANTWRITE when a hive could not be replaced.
  LONG Commit();
  // Forces the hive files, as written so far, to disk.
  LONG Flush();

 private:
  struct LoadedHive {
    bool loaded = false;
    bool changed = false;
    LONG error = 0;
    RegistryNode root;
  };

  LoadedHive& Slot(Hive hive) { return hives_[hive == Hive::CurrentUser ? 0 : 1]; }
  void Load(Hive hive, LoadedHive& slot);

  Mode mode_;
  std::string folder_;
  UniqueFd lock_;  // held (shared or exclusive) for the session's life
  LoadedHive hives_[2];
};

// The current boot's id; volatile keys stored under another one are gone.
const std::string& CurrentBootId();

// A tree read from or written to a file of its own (RegSaveKeyW, RegRestoreKeyW).
LONG ReadTreeFile(const std::string& path, RegistryNode& root);
LONG WriteNewTreeFile(const std::string& path, const RegistryNode& root);

}  // namespace win32_impl
