#include "internal/kernel/handle_table.h"

#include <mutex>
#include <unordered_map>

#include "win32/error.h"
#include "win32/handles.h"

namespace win32_impl {
namespace {

struct Table {
  std::mutex lock;
  std::unordered_map<UINT_PTR, std::shared_ptr<HandleObject>> objects;
  // Values are never reused, so a stale handle fails instead of reaching a newer object.
  UINT_PTR next = 0x100;
};

Table& TheTable() {
  static Table* table = new Table;  // outlives static destructors that may still close handles
  return *table;
}

UINT_PTR Key(HANDLE handle) { return reinterpret_cast<UINT_PTR>(handle); }

}  // namespace

void SetInvalidHandleError() { SetLastError(ERROR_INVALID_HANDLE); }

HANDLE AddHandle(std::shared_ptr<HandleObject> object) {
  Table& table = TheTable();
  std::lock_guard<std::mutex> guard(table.lock);
  UINT_PTR value = table.next;
  table.next += 4;
  table.objects.emplace(value, std::move(object));
  return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<HandleObject> FindHandle(HANDLE handle) {
  Table& table = TheTable();
  std::lock_guard<std::mutex> guard(table.lock);
  auto it = table.objects.find(Key(handle));
  return it == table.objects.end() ? nullptr : it->second;
}

bool RemoveHandle(HANDLE handle) {
  std::shared_ptr<HandleObject> object;  // released outside the table lock
  Table& table = TheTable();
  std::lock_guard<std::mutex> guard(table.lock);
  auto it = table.objects.find(Key(handle));
  if (it == table.objects.end()) return false;
  object = std::move(it->second);
  table.objects.erase(it);
  return true;
}

}  // namespace win32_impl

BOOL CloseHandle(HANDLE handle) {
  if (!win32_impl::RemoveHandle(handle)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
