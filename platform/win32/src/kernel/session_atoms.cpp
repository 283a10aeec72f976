/*
 * Maps case-folded names to session-wide atom numbers, starting at kFirstSessionAtom, through a
 * table file shared by every process in the window session folder. The file holds a count followed
 * by the names in order, and a name's index gives its atom. Because entries are only ever added to
 * the end, each process caches what it has read per folder. It reads the shared file again only
 * when a lookup misses or an atom lies beyond the cache.
 */
#include "internal/kernel/session_atoms.h"

#include <map>
#include <mutex>
#include <vector>

#include "internal/kernel/shared_file.h"
#include "internal/text/byte_codec.h"
#include "internal/text/utf.h"
#include "internal/user/window_session.h"
#include "win32/error.h"

namespace win32_impl {
namespace {

constexpr std::size_t kMaxName = 255;
// One slot for each atom value from kFirstSessionAtom up to 0xFFFF.
constexpr std::size_t kCapacity = 0x10000 - kFirstSessionAtom;
constexpr const char* kTableFile = "/atoms";

// A count above capacity or any unreadable name discards the whole table and returns an empty
// list.
std::vector<std::string> Decode(const std::string& bytes) {
  std::vector<std::string> names;
  ByteReader in(bytes);
  std::uint32_t count = 0;
  if (!in.U32(count) || count > kCapacity) return names;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string name;
    // Names are at most kMaxName UTF-16 units, and each one encodes to at most four UTF-8 bytes.
    if (!in.Text(name, kMaxName * 4)) return {};
    names.push_back(std::move(name));
  }
  return names;
}

std::string Encode(const std::vector<std::string>& names) {
  ByteWriter out;
  out.U32(static_cast<std::uint32_t>(names.size()));
  for (const std::string& name : names) out.Text(name);
  return out.bytes();
}

// What this process has seen of each session's table; entries never change once written.
struct KnownTables {
  std::mutex lock;
  std::map<std::string, std::vector<std::string>> byFolder;
};

KnownTables& Known() {
  static KnownTables* known = new KnownTables;  // used until the process ends
  return *known;
}

// Returns 0 when the name is absent; index 0 maps to kFirstSessionAtom.
ATOM Find(const std::vector<std::string>& names, const std::string& name) {
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<ATOM>(kFirstSessionAtom + i);
  }
  return 0;
}

}  // namespace

ATOM SessionAtom(const std::wstring& name) {
  if (name.empty() || name.size() > kMaxName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string folded = ToUtf8(FoldCase(name));
  std::string folder = WindowSessionFolder();
  KnownTables& known = Known();
  {
    std::lock_guard<std::mutex> guard(known.lock);
    if (ATOM atom = Find(known.byFolder[folder], folded)) return atom;
  }
  std::vector<std::string> names;
  bool written = ChangeSharedFile(folder + kTableFile, [&](std::string& bytes) {
    names = Decode(bytes);
    // Returning false leaves the file untouched while ChangeSharedFile still reports success, so
    // names holds the current table and a name already present is found below.
    if (Find(names, folded) || names.size() >= kCapacity) return false;
    names.push_back(folded);
    bytes = Encode(names);
    return true;
  });
  ATOM atom = written ? Find(names, folded) : 0;
  // A full table ends up here too, since the name was never added to names.
  if (!atom) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  std::lock_guard<std::mutex> guard(known.lock);
  known.byFolder[folder] = std::move(names);
  return atom;
}

std::wstring SessionAtomName(ATOM atom) {
  if (atom < kFirstSessionAtom) return {};
  size_t index = atom - kFirstSessionAtom;
  std::string folder = WindowSessionFolder();
  KnownTables& known = Known();
  std::lock_guard<std::mutex> guard(known.lock);
  std::vector<std::string>& names = known.byFolder[folder];
  // Entries never change, so the file is read again only for an index past the cached list.
  if (index >= names.size()) names = Decode(ReadSharedFile(folder + kTableFile));
  return index < names.size() ? FromUtf8(names[index]) : std::wstring();
}

}  // namespace win32_impl
