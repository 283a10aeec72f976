// The registry store's file text: a file that parses writes back to a text that parses to the
// same tree, so a store read and rewritten never changes or loses what it holds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "internal/registry/registry_tree.h"

using fuzz::Require;
using win32_impl::ParseTree;
using win32_impl::RegistryNode;
using win32_impl::SerializeTree;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  RegistryNode root;
  std::string bootId;
  if (!ParseTree(text, root, bootId)) return 0;

  const std::string written = SerializeTree(root, bootId);
  RegistryNode reread;
  std::string rereadBootId;
  Require(ParseTree(written, reread, rereadBootId), "a written store parses");
  Require(rereadBootId == bootId, "a written store keeps its boot id");
  Require(SerializeTree(reread, rereadBootId) == written, "a written store reads back the same tree");

  // What a reader of another boot does next.
  root.DropVolatile();
  SerializeTree(root, bootId);
  return 0;
}
