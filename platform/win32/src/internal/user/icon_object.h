// The object behind an icon handle: the path of the file it was made from.
#pragma once

#include <memory>
#include <string>

#include "internal/kernel/handle_table.h"
#include "win32/window.h"

namespace win32_impl {

class IconObject : public HandleObject {
 public:
  explicit IconObject(std::wstring source) : source_(std::move(source)) {}
  const std::wstring& source() const { return source_; }

 private:
  std::wstring source_;
};

HICON AddIcon(std::wstring source);
// The path an icon of this process was made from; null when the handle is no icon.
std::shared_ptr<const IconObject> FindIcon(HICON icon);

}  // namespace win32_impl
