#include "internal/resource_settings.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <mutex>

#include "internal/utf.h"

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

void ResetResourceSettings() {
  std::lock_guard<std::mutex> guard(Global().lock);
  Global().kind = DuiLib::UILIB_FILE;
  Global().folder.clear();
}

std::wstring ForwardSlashes(std::wstring path) {
  std::replace(path.begin(), path.end(), L'\\', L'/');
  return path;
}

bool ReadWholeFile(const std::wstring& path, std::string& bytes) {
  std::ifstream in(WideToUtf8(path), std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace duilib_impl
