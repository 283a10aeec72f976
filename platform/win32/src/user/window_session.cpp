/*
 * Keeps the shared record of windows, foreground, focus and input attachments in one file per
 * folder, as a byte stream that opens with a magic number and a version. ReadSession decodes that
 * file, and ChangeSession rewrites it through ChangeSharedFile. Both first drop every window and
 * attachment whose owning process is no longer alive, and a Liveness object asks about each
 * process only once per call. ChangeSession also unlinks socket and temporary files that are named
 * after dead processes. For top-level windows, the order of SessionState's window vector is the
 * z-order, and the topmost band comes first; Insert, ToFront, ToBack, PlaceBehind and SetTopmost
 * move records while keeping that band ahead of the others.
 */
#include "internal/user/window_session.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "internal/kernel/shared_file.h"
#include "internal/kernel/standin_root.h"
#include "internal/text/byte_codec.h"
#include "internal/text/utf.h"
#include "win32/window.h"

namespace win32_impl {
namespace {

constexpr std::uint32_t kMagic = 0x52575644;  // "DVWR"
constexpr std::uint32_t kVersion = 1;
// Limit passed to ByteReader::Text for every class name and title read back by ReadWindow.
constexpr std::size_t kMaxText = 1 << 20;
// Appended to the folder, so the session file is "<folder>/registry".
constexpr const char* kSessionFile = "/registry";
// Listener sockets carry this suffix; ListenerPath adds it and SweepFiles looks for it.
constexpr const char* kSocketSuffix = ".sock";

// An identity is written as the pid and then the start time; ReadIdentity must read the fields in
// the same order.
void WriteIdentity(ByteWriter& out, const ProcessIdentity& process) {
  out.I32(process.pid);
  out.U64(process.startTime);
}

// The pid goes through an int32 local because the field's type is pid_t. On failure the record may
// hold a partly read identity, but ReadWindow and Decode then discard the whole record.
bool ReadIdentity(ByteReader& in, ProcessIdentity& process) {
  std::int32_t pid = 0;
  if (!in.I32(pid) || !in.U64(process.startTime)) return false;
  process.pid = pid;
  return true;
}

// The layout is a header (magic, version, nextHandle, foreground, focus), then the window count
// and each window, then the attachment count and each attachment. ReadWindow and Decode must read
// these fields in exactly this order. A file written with another kVersion decodes as an empty
// session.
std::string Encode(const SessionState& state) {
  ByteWriter out;
  out.U32(kMagic);
  out.U32(kVersion);
  out.U32(state.nextHandle);
  out.U32(state.foreground);
  out.U32(state.focus);
  out.U32(static_cast<std::uint32_t>(state.windows.size()));
  for (const WindowRecord& window : state.windows) {
    out.U32(window.handle);
    WriteIdentity(out, window.process);
    out.U32(window.threadId);
    out.U8(static_cast<std::uint8_t>(window.kind));
    out.U32(window.parent);
    out.U32(window.owner);
    out.U32(window.style);
    out.U32(window.exStyle);
    out.I32(window.rect.left);
    out.I32(window.rect.top);
    out.I32(window.rect.right);
    out.I32(window.rect.bottom);
    // Text is stored as UTF-8; ReadWindow converts it back with FromUtf8.
    out.Text(ToUtf8(window.className));
    out.Text(ToUtf8(window.title));
  }
  out.U32(static_cast<std::uint32_t>(state.attachments.size()));
  for (const InputAttachment& attachment : state.attachments) {
    out.U32(attachment.threadA);
    WriteIdentity(out, attachment.processA);
    out.U32(attachment.threadB);
    WriteIdentity(out, attachment.processB);
  }
  return out.bytes();
}

// Any short read or any text over kMaxText fails the record. So does a kind byte above the value
// of WindowKind::kMessageOnly, which is the highest kind this code accepts.
bool ReadWindow(ByteReader& in, WindowRecord& window) {
  std::uint8_t kind = 0;
  std::string className;
  std::string title;
  if (!in.U32(window.handle) || !ReadIdentity(in, window.process) || !in.U32(window.threadId) || !in.U8(kind) ||
      !in.U32(window.parent) || !in.U32(window.owner) || !in.U32(window.style) || !in.U32(window.exStyle) ||
      !in.I32(window.rect.left) || !in.I32(window.rect.top) || !in.I32(window.rect.right) ||
      !in.I32(window.rect.bottom) || !in.Text(className, kMaxText) || !in.Text(title, kMaxText) ||
      kind > static_cast<std::uint8_t>(WindowKind::kMessageOnly)) {
    return false;
  }
  // The kind is cast only after the range check above, so every stored value is a valid
  // enumerator.
  window.kind = static_cast<WindowKind>(kind);
  window.className = FromUtf8(className);
  window.title = FromUtf8(title);
  return true;
}

// A damaged file counts as an empty session: its windows are lost, the file is rewritten whole.
SessionState Decode(const std::string& bytes) {
  // Parsing goes into read, and state stays default-constructed, so a failure at any point returns
  // nothing of the partly parsed data.
  SessionState state;
  // An empty byte string yields a session with default fields and no windows.
  if (bytes.empty()) return state;
  ByteReader in(bytes);
  std::uint32_t magic = 0;
  std::uint32_t version = 0;
  std::uint32_t count = 0;
  SessionState read;
  if (!in.U32(magic) || magic != kMagic || !in.U32(version) || version != kVersion || !in.U32(read.nextHandle) ||
      !in.U32(read.foreground) || !in.U32(read.focus) || !in.U32(count)) {
    return state;
  }
  // The count comes from the file unchecked; the loop ends at the first window that cannot be
  // read.
  for (std::uint32_t i = 0; i < count; ++i) {
    WindowRecord window;
    if (!ReadWindow(in, window)) return state;
    read.windows.push_back(std::move(window));
  }
  if (!in.U32(count)) return state;
  for (std::uint32_t i = 0; i < count; ++i) {
    InputAttachment attachment;
    if (!in.U32(attachment.threadA) || !ReadIdentity(in, attachment.processA) || !in.U32(attachment.threadB) ||
        !ReadIdentity(in, attachment.processB)) {
      return state;
    }
    read.attachments.push_back(attachment);
  }
  // Trailing bytes after the last attachment also make the whole file count as damaged.
  return in.AtEnd() ? read : state;
}

// Liveness of each process asked about once per look at the session.
class Liveness {
 public:
  // The current process is always alive without asking. Other processes are cached by (pid, start
  // time), so a process that owns several windows and attachments is checked with IsAlive only
  // once.
  bool Alive(const ProcessIdentity& process) {
    if (process == CurrentProcessIdentity()) return true;
    auto key = std::make_pair(process.pid, process.startTime);
    auto known = known_.find(key);
    if (known != known_.end()) return known->second;
    bool alive = IsAlive(process);
    known_.emplace(key, alive);
    return alive;
  }

 private:
  std::map<std::pair<pid_t, std::uint64_t>, bool> known_;
};

// Leaves out what belongs to dead processes; true when something was left out.
bool DropDead(SessionState& state, Liveness& liveness) {
  // The sizes are taken before any removal, so the final comparison reports whether anything was
  // dropped.
  size_t windows = state.windows.size();
  size_t attachments = state.attachments.size();
  // Handles are gathered first because Remove erases from windows, which would break the loop over
  // that same vector. Remove also clears foreground and focus when they name a removed window.
  std::vector<std::uint32_t> dead;
  for (const WindowRecord& window : state.windows) {
    if (!liveness.Alive(window.process)) dead.push_back(window.handle);
  }
  for (std::uint32_t handle : dead) state.Remove(handle);
  // An attachment is dropped when either of its two processes is dead.
  state.attachments.erase(std::remove_if(state.attachments.begin(), state.attachments.end(),
                                         [&](const InputAttachment& attachment) {
                                           return !liveness.Alive(attachment.processA) ||
                                                  !liveness.Alive(attachment.processB);
                                         }),
                          state.attachments.end());
  return windows != state.windows.size() || attachments != state.attachments.size();
}

// "<pid>-<start time>..." as the listener sockets and temporary files are named.
bool ParseOwner(const std::string& name, ProcessIdentity& process) {
  // Example: "1234-5678.sock" gives pid 1234 and start time 5678, because strtoull stops at the
  // '.'. The name is rejected when it has no leading digits, no dash after them, a pid of zero or
  // less, or no digits after the dash.
  char* end = nullptr;
  long pid = std::strtol(name.c_str(), &end, 10);
  if (end == name.c_str() || *end != '-' || pid <= 0) return false;
  const char* start = end + 1;
  unsigned long long startTime = std::strtoull(start, &end, 10);
  if (end == start) return false;
  process.pid = static_cast<pid_t>(pid);
  process.startTime = startTime;
  return true;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Errors from opening the folder go into error and leave the loop empty.
void SweepFiles(const std::string& folder, Liveness& liveness) {
  namespace fs = std::filesystem;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    std::string name = entry.path().filename().string();
    // Only socket and temporary files are candidates, so the session file itself is never touched
    // here.
    if (!EndsWith(name, kSocketSuffix) && !EndsWith(name, kTemporarySuffix)) continue;
    ProcessIdentity owner;
    // A file is unlinked only when its name parses and its owner is dead. Names that do not parse
    // are kept, and the result of unlink is ignored.
    if (ParseOwner(name, owner) && !liveness.Alive(owner)) unlink(entry.path().c_str());
  }
}

bool IsTopLevel(const WindowRecord& window) { return window.kind == WindowKind::kTopLevel; }

}  // namespace

// Only top-level windows form the topmost band; a child or message-only window with WS_EX_TOPMOST
// set is not in it.
bool WindowRecord::InTopmostBand() const { return IsTopLevel(*this) && (exStyle & WS_EX_TOPMOST) != 0; }

// Linear search. The returned pointer points into windows and stops being valid after any insert
// or erase on that vector.
WindowRecord* SessionState::Find(std::uint32_t handle) {
  for (WindowRecord& window : windows) {
    if (window.handle == handle) return &window;
  }
  return nullptr;
}

// Reuses the non-const overload; Find itself changes nothing, so casting away const is harmless
// here.
const WindowRecord* SessionState::Find(std::uint32_t handle) const {
  return const_cast<SessionState*>(this)->Find(handle);
}

// Starts at nextHandle, wraps to kFirstWindowHandle whenever the candidate leaves the handle
// range, and steps by two. It skips handles already in the session and those for which taken
// returns true. Example: if nextHandle N is in use and N+2 is free, it returns N+2 and sets
// nextHandle to N+4.
std::uint32_t SessionState::NewHandle(const std::function<bool(std::uint32_t)>& taken) {
  std::uint32_t candidate = nextHandle;
  for (;;) {
    if (candidate < kFirstWindowHandle || candidate > kLastWindowHandle) candidate = kFirstWindowHandle;
    if (!Find(candidate) && !taken(candidate)) break;
    candidate += 2;
  }
  // nextHandle may end up past kLastWindowHandle; the next call wraps it.
  nextHandle = candidate + 2;
  return candidate;
}

void SessionState::Insert(WindowRecord record) {
  // A new top-level window comes to the front of its band; a new child goes behind its siblings,
  // so children keep the order they were made in.
  if (!IsTopLevel(record)) {
    windows.push_back(std::move(record));
    return;
  }
  // A topmost window goes to position 0. Any other top-level window goes right after the last
  // topmost record. Example: in [T1 topmost, child, T2 topmost, W] the position is 3, giving [T1,
  // child, T2, new, W].
  size_t position = 0;
  if (!record.InTopmostBand()) {
    for (size_t i = 0; i < windows.size(); ++i) {
      if (windows[i].InTopmostBand()) position = i + 1;
    }
  }
  windows.insert(windows.begin() + static_cast<std::ptrdiff_t>(position), std::move(record));
}

// Erases every record with this handle. Records with other handles stay, including those whose
// parent or owner is the removed window.
void SessionState::Remove(std::uint32_t handle) {
  windows.erase(std::remove_if(windows.begin(), windows.end(),
                               [&](const WindowRecord& window) { return window.handle == handle; }),
                windows.end());
  // Clearing foreground and focus here stops them from naming a window that no longer has a
  // record.
  if (foreground == handle) foreground = 0;
  if (focus == handle) focus = 0;
}

void SessionState::ToFront(std::uint32_t handle) {
  WindowRecord* window = Find(handle);
  if (!window) return;
  // The record is moved out before the erase, which invalidates window. Insert then re-places it
  // by its band, so a window that is not topmost only reaches the front of the non-topmost band.
  WindowRecord moved = std::move(*window);
  windows.erase(windows.begin() + (window - windows.data()));
  Insert(std::move(moved));
}

void SessionState::ToBack(std::uint32_t handle) {
  WindowRecord* window = Find(handle);
  if (!window) return;
  WindowRecord moved = std::move(*window);
  // Clearing the topmost bit lets the record sit at the very end while the topmost band stays
  // ahead of it.
  moved.exStyle &= ~WS_EX_TOPMOST;
  windows.erase(windows.begin() + (window - windows.data()));
  windows.push_back(std::move(moved));
}

void SessionState::PlaceBehind(std::uint32_t handle, std::uint32_t other) {
  WindowRecord* window = Find(handle);
  const WindowRecord* anchor = Find(other);
  // A missing window or anchor, or a request to place a window behind itself, leaves the order
  // unchanged.
  if (!window || !anchor || handle == other) return;
  // The anchor's band is read before the erase, because the erase invalidates anchor; the insert
  // position is then found again by handle.
  WindowRecord moved = *window;
  // The moved window takes the anchor's band. Example: placing a topmost window behind a normal
  // one clears its WS_EX_TOPMOST bit.
  moved.exStyle = anchor->InTopmostBand() ? (moved.exStyle | WS_EX_TOPMOST) : (moved.exStyle & ~WS_EX_TOPMOST);
  windows.erase(windows.begin() + (window - windows.data()));
  auto position =
      std::find_if(windows.begin(), windows.end(), [&](const WindowRecord& record) { return record.handle == other; });
  windows.insert(position + 1, std::move(moved));
}

void SessionState::SetTopmost(std::uint32_t handle, bool topmost) {
  WindowRecord* window = Find(handle);
  if (!window) return;
  // After the bit changes, ToFront re-inserts the record so that it lands at the front of its new
  // band.
  window->exStyle = topmost ? (window->exStyle | WS_EX_TOPMOST) : (window->exStyle & ~WS_EX_TOPMOST);
  ToFront(handle);
}

// Folder holding the session file and the listener sockets, as given by StandInFolder for
// "session/windows".
std::string WindowSessionFolder() { return StandInFolder("session/windows"); }

// Returns the locally pruned copy. When dead entries were found, an empty change through
// ChangeSession rewrites the file so that they are dropped there too.
SessionState ReadSession(const std::string& folder) {
  SessionState state = Decode(ReadSharedFile(folder + kSessionFile));
  Liveness liveness;
  if (DropDead(state, liveness)) ChangeSession(folder, [](SessionState&) {});
  return state;
}

// Decode, prune, apply the caller's change and re-encode all happen inside the ChangeSharedFile
// callback. The same Liveness serves both the pruning and SweepFiles, so each process is checked
// at most once per call. The sweep runs whatever ChangeSharedFile returned, and that result is
// passed back.
bool ChangeSession(const std::string& folder, const std::function<void(SessionState&)>& change) {
  Liveness liveness;
  bool changed = ChangeSharedFile(folder + kSessionFile, [&](std::string& bytes) {
    SessionState state = Decode(bytes);
    DropDead(state, liveness);
    change(state);
    bytes = Encode(state);
    return true;
  });
  SweepFiles(folder, liveness);
  return changed;
}

// Builds "<folder>/<pid>-<start time>.sock", the form that ParseOwner reads back in SweepFiles.
std::string ListenerPath(const std::string& folder, const ProcessIdentity& process) {
  return folder + "/" + std::to_string(process.pid) + "-" + std::to_string(process.startTime) + kSocketSuffix;
}

}  // namespace win32_impl
