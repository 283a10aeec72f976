/*
 * Holds process-wide resource settings: the module instance, the resource kind and the resource
 * folder. Each is read and written under one mutex, and the getters return copies.
 */
#include "internal/resource_settings.h"

#include <mutex>

namespace duilib_impl {
namespace {

struct Settings {
  std::mutex lock;
  HINSTANCE instance = nullptr;
  int kind = DuiLib::UILIB_FILE;
  std::wstring folder;
};

Settings& Global() {
  static Settings settings;
  return settings;
}

}  // namespace

void SetModuleInstance(HINSTANCE instance) {
  std::lock_guard<std::mutex> guard(Global().lock);
  Global().instance = instance;
}

HINSTANCE ModuleInstance() {
  std::lock_guard<std::mutex> guard(Global().lock);
  return Global().instance;
}

void SetResourceKind(int kind) {
  std::lock_guard<std::mutex> guard(Global().lock);
  Global().kind = kind;
}

int ResourceKind() {
  std::lock_guard<std::mutex> guard(Global().lock);
  return Global().kind;
}

void SetResourceFolder(const std::wstring& folder) {
  std::lock_guard<std::mutex> guard(Global().lock);
  Global().folder = folder;
}

std::wstring ResourceFolder() {
  std::lock_guard<std::mutex> guard(Global().lock);
  return Global().folder;
}

// The module instance is kept. Only the kind, which goes back to UILIB_FILE, and the folder are
// reset.
void ResetResourceSettings() {
  std::lock_guard<std::mutex> guard(Global().lock);
  Global().kind = DuiLib::UILIB_FILE;
  Global().folder.clear();
}

}  // namespace duilib_impl
