// The INI parser: whatever the bytes, parsing never fails, gives back the same bytes, lists only
// keys it can read, and an edit reads back the same before and after a rewrite.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "internal/profile/ini_document.h"
#include "internal/text/utf.h"

using fuzz::Require;
using win32_impl::FoldCase;
using win32_impl::IniDocument;

namespace {

const std::wstring kKey = L"FuzzKey";
const std::wstring kValue = L"fuzz value";

void CheckListedKeysRead(const IniDocument& document) {
  for (const std::wstring& section : document.SectionNames()) {
    for (const std::wstring& key : document.KeyNames(section)) {
      Require(document.Value(section, key).has_value(), "a listed key has a value");
    }
  }
}

bool HasSection(const IniDocument& document, const std::wstring& section) {
  std::vector<std::wstring> names = document.SectionNames();
  return std::any_of(names.begin(), names.end(),
                     [&](const std::wstring& name) { return FoldCase(name) == FoldCase(section); });
}

// Sets, rereads, deletes a key and then the section, in a section the file has or a new one.
void CheckEdits(IniDocument document, const std::wstring& section) {
  document.Set(section, kKey, kValue);
  Require(document.Value(section, kKey) == kValue, "a set value reads back");
  IniDocument reread = IniDocument::Parse(document.Bytes());
  Require(reread.Value(section, kKey) == kValue, "a set value reads back after a rewrite");
  Require(reread.SectionNames() == document.SectionNames(), "a rewrite keeps the sections");

  document.DeleteKey(section, kKey);
  Require(!document.Value(section, kKey), "a deleted key is gone");
  document.DeleteSection(section);
  Require(!HasSection(document, section), "a deleted section is gone");
  reread = IniDocument::Parse(document.Bytes());
  Require(reread.SectionNames() == document.SectionNames(), "a rewrite after deletes keeps the sections");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  IniDocument document = IniDocument::Parse(bytes);
  Require(document.Bytes() == bytes, "an unedited document keeps its bytes");
  CheckListedKeysRead(document);

  std::vector<std::wstring> sections = document.SectionNames();
  if (!sections.empty()) CheckEdits(document, sections.front());
  CheckEdits(document, L"Fuzz Section");
  return 0;
}
