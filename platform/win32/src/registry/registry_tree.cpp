/*
 * Writes a tree of registry keys and values as line-based text and parses that text back into a
 * tree. The text starts with a header line and may have a "boot" line with an id as its second
 * line. After that comes one "key" line per node, in depth-first order, carrying the node's
 * backslash path from the root, and each key line is followed by "value" lines for that node.
 * Parsing walks each key path from the root and creates any missing nodes, and every value line
 * belongs to the key line above it. Children stay sorted by case-insensitive ASCII order, and all
 * name lookups ignore case.
 */
#include "internal/registry/registry_tree.h"

#include <algorithm>

#include "internal/text/utf.h"
#include "posix/ascii_case.h"
#include "win32/registry.h"

namespace win32_impl {
namespace {

// ParseTree rejects the store unless its first line is exactly this text.
constexpr const char* kHeader = "dvwin32-registry 1";
constexpr const char* kHexDigits = "0123456789abcdef";

// Names compare as FoldCase does, without building folded copies: every store access parses
// the whole file, so these run often.
bool SameName(const std::wstring& a, const std::wstring& b) { return posix::AsciiEqualNoCase(a, b); }

// Ordering used by AddChild to keep children sorted: both sides are lowercased character by
// character, so "abc" sorts before "ABD" and "Key" equals "key".
bool NameBefore(const std::wstring& a, const std::wstring& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](wchar_t x, wchar_t y) { return posix::AsciiLower(x) < posix::AsciiLower(y); });
}

// Names and texts may hold any character; blanks, quotes, controls and '%' are written as %XX so
// that every field stays one quoted word on one line.
void AppendEscaped(std::string& out, const std::string& bytes) {
  for (unsigned char c : bytes) {
    // Bytes from 0x80 up, such as UTF-8 sequences, pass through unchanged; a space becomes "%20"
    // and a quote "%22", so no raw quote can end the field early.
    if (c <= 0x20 || c == '"' || c == '%' || c == 0x7F) {
      out += '%';
      out += kHexDigits[c >> 4];
      out += kHexDigits[c & 0xF];
    } else {
      out += static_cast<char>(c);
    }
  }
}

void AppendQuoted(std::string& out, const std::string& bytes) {
  out += '"';
  AppendEscaped(out, bytes);
  out += '"';
}

// Binary data is two lowercase hex digits per byte, so nothing needs escaping; an empty vector
// gives "".
void AppendHexQuoted(std::string& out, const std::vector<BYTE>& bytes) {
  out += '"';
  for (BYTE b : bytes) {
    out += kHexDigits[b >> 4];
    out += kHexDigits[b & 0xF];
  }
  out += '"';
}

// Writes the key line, then the node's values, then recurses into each child in stored (sorted)
// order; the root itself is written with the empty path.
void WriteNode(std::string& out, const RegistryNode& node, const std::wstring& path) {
  out += "key ";
  AppendQuoted(out, ToUtf8(path));
  if (node.isVolatile) out += " volatile";
  out += '\n';
  for (const RegistryValue& value : node.values) {
    out += "value " + std::to_string(value.type) + ' ';
    AppendQuoted(out, ToUtf8(value.name));
    out += ' ';
    if (IsRegistryText(value.type)) {
      AppendQuoted(out, ToUtf8(value.text));
    } else {
      AppendHexQuoted(out, value.bytes);
    }
    out += '\n';
  }
  for (const RegistryNode& child : node.children) {
    // Children of the root get their bare name as path; deeper nodes join with a backslash, e.g.
    // "A" then "A\B".
    WriteNode(out, child, path.empty() ? child.name : path + L'\\' + child.name);
  }
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads the fields of one line; every read is false on malformed input.
class LineReader {
 public:
  // Only a reference to the line is kept, so the line must outlive the reader; reading starts at
  // position 0.
  explicit LineReader(const std::string& line) : line_(line) {}

  // Reads up to the next space or the end of the line without consuming the space; fails on an
  // empty word, e.g. at the end or at a second space.
  bool Word(std::string& word) {
    size_t end = line_.find(' ', pos_);
    if (end == std::string::npos) end = line_.size();
    if (end == pos_) return false;
    word = line_.substr(pos_, end - pos_);
    pos_ = end;
    return true;
  }

  bool Blank() {
    if (pos_ >= line_.size() || line_[pos_] != ' ') return false;
    ++pos_;
    return true;
  }

  // The closing quote is simply the next '"', which works because AppendEscaped never writes a raw
  // quote; %XX sequences are decoded and the position moves past the closing quote.
  bool Quoted(std::string& bytes) {
    if (pos_ >= line_.size() || line_[pos_] != '"') return false;
    size_t end = line_.find('"', pos_ + 1);
    if (end == std::string::npos) return false;
    bytes.clear();
    for (size_t i = pos_ + 1; i < end; ++i) {
      if (line_[i] != '%') {
        bytes += line_[i];
        continue;
      }
      // A '%' needs two more characters before the closing quote, so "%4" at the end of a field
      // fails.
      if (i + 2 >= end) return false;
      int high = HexValue(line_[i + 1]);
      int low = HexValue(line_[i + 2]);
      if (high < 0 || low < 0) return false;
      bytes += static_cast<char>(high * 16 + low);
      i += 2;
    }
    pos_ = end + 1;
    return true;
  }

  // Callers use this to reject any trailing text after the last field.
  bool AtEnd() const { return pos_ == line_.size(); }

 private:
  const std::string& line_;
  size_t pos_ = 0;
};

// Decimal only; at most 10 digits keeps the 64-bit sum exact, and the range check then rejects
// e.g. "4294967296".
bool ParseType(const std::string& word, DWORD& type) {
  if (word.empty() || word.size() > 10) return false;
  unsigned long long value = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (value > 0xFFFFFFFFULL) return false;
  type = static_cast<DWORD>(value);
  return true;
}

// Odd-length input fails; both uppercase and lowercase hex digits are accepted.
bool ParseHex(const std::string& hex, std::vector<BYTE>& bytes) {
  if (hex.size() % 2 != 0) return false;
  bytes.clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    int high = HexValue(hex[i]);
    int low = HexValue(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes.push_back(static_cast<BYTE>(high * 16 + low));
  }
  return true;
}

// Splits a stored key path; the root is the empty path, and no step may be empty.
bool SplitStoredPath(const std::wstring& path, std::vector<std::wstring>& steps) {
  steps.clear();
  if (path.empty()) return true;
  size_t start = 0;
  while (true) {
    size_t end = path.find(L'\\', start);
    std::wstring step = path.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
    if (step.empty()) return false;
    steps.push_back(step);
    if (end == std::wstring::npos) return true;
    start = end + 1;
  }
}

// Missing nodes on the path are created as non-volatile, so a deep key line also creates its
// ancestors, and a repeated key line reaches the same node again.
bool ParseKeyLine(LineReader& reader, RegistryNode& root, RegistryNode*& current) {
  std::string path;
  if (!reader.Blank() || !reader.Quoted(path)) return false;
  bool isVolatile = false;
  if (!reader.AtEnd()) {
    std::string flag;
    if (!reader.Blank() || !reader.Word(flag) || flag != "volatile" || !reader.AtEnd()) return false;
    isVolatile = true;
  }
  std::vector<std::wstring> steps;
  if (!SplitStoredPath(FromUtf8(path), steps)) return false;
  RegistryNode* node = &root;
  for (const std::wstring& step : steps) {
    RegistryNode* child = node->FindChild(step);
    node = child ? child : &node->AddChild(step, false);
  }
  // The flag is only ever added: a node that some key line marked volatile stays volatile.
  node->isVolatile = node->isVolatile || isVolatile;
  current = node;
  return true;
}

// A value line before any key line fails because current is still null; a value whose name matches
// an existing one, ignoring case, replaces it through SetValue.
bool ParseValueLine(LineReader& reader, RegistryNode* current) {
  std::string typeWord;
  std::string name;
  std::string data;
  RegistryValue value;
  if (!current || !reader.Blank() || !reader.Word(typeWord) || !ParseType(typeWord, value.type)) return false;
  if (!reader.Blank() || !reader.Quoted(name) || !reader.Blank() || !reader.Quoted(data) || !reader.AtEnd()) {
    return false;
  }
  value.name = FromUtf8(name);
  // Text types keep their data as decoded UTF-8 text; every other type must carry hex bytes.
  if (IsRegistryText(value.type)) {
    value.text = FromUtf8(data);
  } else if (!ParseHex(data, value.bytes)) {
    return false;
  }
  current->SetValue(std::move(value));
  return true;
}

}  // namespace

// Exactly these three types are written and read as text; every other type is treated as raw
// bytes.
bool IsRegistryText(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

// Returns the first value whose name matches, ignoring ASCII case, or null.
RegistryValue* RegistryNode::FindValue(const std::wstring& valueName) {
  auto it =
      std::find_if(values.begin(), values.end(), [&](const RegistryValue& v) { return SameName(v.name, valueName); });
  return it == values.end() ? nullptr : &*it;
}

RegistryNode* RegistryNode::FindChild(const std::wstring& childName) {
  auto it = std::find_if(children.begin(), children.end(),
                         [&](const RegistryNode& c) { return SameName(c.name, childName); });
  return it == children.end() ? nullptr : &*it;
}

const RegistryNode* RegistryNode::FindChild(const std::wstring& childName) const {
  // The const overload reuses the non-const search; it does not modify the node.
  return const_cast<RegistryNode*>(this)->FindChild(childName);
}

// A value with a matching name, ignoring case, is overwritten in place, keeping its position;
// otherwise the value is appended at the end.
void RegistryNode::SetValue(RegistryValue value) {
  if (RegistryValue* existing = FindValue(value.name)) {
    value.name = existing->name;  // the first spelling of the name stays
    *existing = std::move(value);
  } else {
    values.push_back(std::move(value));
  }
}

bool RegistryNode::RemoveValue(const std::wstring& valueName) {
  RegistryValue* value = FindValue(valueName);
  if (!value) return false;
  // The pointer's offset from data() gives the element index for erase.
  values.erase(values.begin() + (value - values.data()));
  return true;
}

// Inserts before the first child that sorts after the new name, which keeps the order. It does not
// look for an existing child of that name, so ParseKeyLine calls FindChild first.
RegistryNode& RegistryNode::AddChild(const std::wstring& childName, bool childIsVolatile) {
  auto at = std::find_if(children.begin(), children.end(),
                         [&](const RegistryNode& c) { return NameBefore(childName, c.name); });
  RegistryNode child;
  child.name = childName;
  child.isVolatile = childIsVolatile;
  // The returned reference points into children and is invalidated by any later insertion into the
  // same vector.
  return *children.insert(at, std::move(child));
}

bool RegistryNode::RemoveChild(const std::wstring& childName) {
  RegistryNode* child = FindChild(childName);
  if (!child) return false;
  children.erase(children.begin() + (child - children.data()));
  return true;
}

// Removes volatile children together with their whole subtrees, then recurses into the remaining
// ones; the node it is called on is never removed.
void RegistryNode::DropVolatile() {
  children.erase(std::remove_if(children.begin(), children.end(), [](const RegistryNode& c) { return c.isVolatile; }),
                 children.end());
  for (RegistryNode& child : children) child.DropVolatile();
}

// An empty path yields the root; the first missing step yields null.
RegistryNode* FindPath(RegistryNode& root, const std::vector<std::wstring>& path) {
  RegistryNode* node = &root;
  for (const std::wstring& step : path) {
    node = node->FindChild(step);
    if (!node) return nullptr;
  }
  return node;
}

std::string SerializeTree(const RegistryNode& root, const std::string& bootId) {
  std::string out = std::string(kHeader) + '\n';
  out += "boot ";
  AppendQuoted(out, bootId);
  out += '\n';
  WriteNode(out, root, L"");
  return out;
}

// root and bootId are reset first, so after a failure they hold whatever was parsed up to the bad
// line.
bool ParseTree(const std::string& text, RegistryNode& root, std::string& bootId) {
  root = RegistryNode();
  bootId.clear();
  size_t pos = 0;
  size_t lineNumber = 0;
  RegistryNode* current = nullptr;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) return false;  // a whole store ends with a line break
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    if (lineNumber == 1) {
      if (line != kHeader) return false;
      continue;
    }
    LineReader reader(line);
    std::string keyword;
    if (!reader.Word(keyword)) return false;
    bool ok = false;
    // "boot" is only recognised as the second line; anywhere else it counts as an unknown keyword
    // and fails.
    if (keyword == "boot" && lineNumber == 2) {
      ok = reader.Blank() && reader.Quoted(bootId) && reader.AtEnd();
    } else if (keyword == "key") {
      ok = ParseKeyLine(reader, root, current);
    } else if (keyword == "value") {
      ok = ParseValueLine(reader, current);
    }
    if (!ok) return false;
  }
  // Empty text has no lines and is rejected, because the header is required.
  return lineNumber >= 1;
}

}  // namespace win32_impl
