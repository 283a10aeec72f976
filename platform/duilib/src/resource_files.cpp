#include "internal/resource_files.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "internal/utf.h"

namespace duilib_impl {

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
