/*
 * Copies a folder tree with the Windows copy API, keeping a CopyRecord as it goes. The record
 * lists every folder and file created, every source entry copied and every existing entry moved
 * aside. A failed or stopped copy can therefore be undone, and a finished one turned into a move.
 * CopyFolder walks the source depth first, counts copied entries and reports finished chunks. It
 * checks the stop flag between entries and during each file. UndoCopy removes created entries
 * newest first and restores set-aside ones. CompleteMove deletes the set-aside entries, then the
 * copied source entries, the source folder and its parent once that is empty.
 */
#include "core/app/migration/folder_copy.h"

#include <system_error>

#include "core/app/migration/folder_relation.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace fs = std::filesystem;

namespace {

// Names tried beside an entry to set it aside under.
constexpr int kAsideNames = 100;

// Bundles the per-copy state for the recursion and for the CopyFileExW callback's data pointer. It
// holds references only, so it must not outlive CopyFolder's arguments.
struct CopyRun {
  const std::atomic<bool>& stop;
  std::atomic<int32_t>& copied;
  const std::function<void()>& chunkCopied;
  CopyRecord& record;
};

std::wstring Wide(const fs::path& path) { return Utf8ToWide(path.string()); }

// Adds to bytes and files rather than resetting them. Links count as files of no size and are not
// followed. Other kinds are skipped, and any error ends the count with false.
bool CountTree(const fs::path& folder, uint64_t& bytes, int32_t& files) {
  std::error_code error;
  fs::directory_iterator it(folder, error);
  if (error) return false;
  for (const fs::directory_entry& entry : it) {
    const fs::file_status status = entry.symlink_status(error);
    if (error) return false;
    if (fs::is_symlink(status)) {
      ++files;
    } else if (fs::is_directory(status)) {
      if (!CountTree(entry.path(), bytes, files)) return false;
    } else if (fs::is_regular_file(status)) {
      const uintmax_t size = entry.file_size(error);
      if (error) return false;
      bytes += size;
      ++files;
    }
  }
  return true;
}

// Creates the folder and its missing parents, recording each one made; an existing folder is
// used as it is, anything else in the way fails.
bool MakeFolder(const fs::path& folder, CopyRecord& record) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(folder, error);
  // A link to a folder counts as in the way, since symlink_status does not follow it.
  if (fs::is_directory(status)) return true;
  if (fs::exists(status)) return false;
  // Recursion stops at the root, where parent_path equals the path. Parents are therefore recorded
  // before their children and removed after them.
  if (folder.has_parent_path() && folder.parent_path() != folder && !MakeFolder(folder.parent_path(), record)) {
    return false;
  }
  // create_directory also returns false if the folder appeared meanwhile, and that counts as a
  // failure here.
  if (!fs::create_directory(folder, error) || error) return false;
  record.created.push_back(folder);
  return true;
}

// Moves a file or link that stands where the copy writes to a free name beside it, recording
// both names; true when the name is free now. A folder there fails.
bool SetAside(const fs::path& path, CopyRecord& record) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path, error);
  if (status.type() == fs::file_type::not_found) return true;
  if (error || fs::is_directory(status)) return false;
  const std::wstring from = Wide(path);
  for (int attempt = 0; attempt < kAsideNames; ++attempt) {
    fs::path aside = path;
    // Tries name.moved-aside, then name.moved-aside1 through name.moved-aside99. For example,
    // a.dll becomes a.dll.moved-aside when that name is free.
    aside += ".moved-aside" + (attempt == 0 ? std::string() : std::to_string(attempt));
    if (MoveFileExW(from.c_str(), Wide(aside).c_str(), 0)) {
      record.setAside.emplace_back(path, aside);
      return true;
    }
    // Any error other than the name being taken stops the search.
    if (GetLastError() != ERROR_ALREADY_EXISTS) return false;
  }
  return false;
}

// The progress routine calls chunkCopied for each finished chunk. A set stop flag returns
// PROGRESS_CANCEL, which makes CopyFileExW fail with ERROR_REQUEST_ABORTED.
DWORD CALLBACK OnChunk(LARGE_INTEGER, LARGE_INTEGER, LARGE_INTEGER, LARGE_INTEGER, DWORD, DWORD reason, HANDLE, HANDLE,
                       LPVOID data) {
  const CopyRun& run = *static_cast<const CopyRun*>(data);
  if (reason == CALLBACK_CHUNK_FINISHED && run.chunkCopied) run.chunkCopied();
  return run.stop.load() ? PROGRESS_CANCEL : PROGRESS_CONTINUE;
}

CopyResult CopyOneFile(const fs::path& from, const fs::path& to, CopyRun& run) {
  if (!SetAside(to, run.record)) return CopyResult::kFailed;
  // COPY_FILE_FAIL_IF_EXISTS relies on SetAside having freed the name. Anything that appears there
  // meanwhile fails the copy instead of being overwritten.
  if (!CopyFileExW(Wide(from).c_str(), Wide(to).c_str(), OnChunk, &run, nullptr, COPY_FILE_FAIL_IF_EXISTS)) {
    return GetLastError() == ERROR_REQUEST_ABORTED ? CopyResult::kStopped : CopyResult::kFailed;
  }
  return CopyResult::kCopied;
}

CopyResult CopyLink(const fs::path& from, const fs::path& to, CopyRun& run) {
  if (!SetAside(to, run.record)) return CopyResult::kFailed;
  std::error_code error;
  // The link itself is copied, not its target.
  fs::copy_symlink(from, to, error);
  return error ? CopyResult::kFailed : CopyResult::kCopied;
}

CopyResult CopyTree(const fs::path& source, const fs::path& target, CopyRun& run) {
  std::error_code error;
  fs::directory_iterator it(source, error);
  if (error) return CopyResult::kFailed;
  for (const fs::directory_entry& entry : it) {
    if (run.stop.load()) return CopyResult::kStopped;
    const fs::path to = target / entry.path().filename();
    const fs::file_status status = entry.symlink_status(error);
    if (error) return CopyResult::kFailed;
    if (fs::is_directory(status)) {
      // A folder is recorded as copied before its contents. Removing copied entries newest first
      // therefore empties each folder before removing it.
      if (!MakeFolder(to, run.record)) return CopyResult::kFailed;
      run.record.copied.push_back(entry.path());
      const CopyResult result = CopyTree(entry.path(), to, run);
      if (result != CopyResult::kCopied) return result;
      continue;
    }
    // Entries that are neither folder, file nor link are skipped and not counted.
    if (!fs::is_symlink(status) && !fs::is_regular_file(status)) continue;
    const CopyResult result =
        fs::is_symlink(status) ? CopyLink(entry.path(), to, run) : CopyOneFile(entry.path(), to, run);
    if (result != CopyResult::kCopied) return result;
    // Only fully copied entries are recorded and counted. The first failure or stop returns at
    // once, leaving the work done so far in the record.
    run.record.created.push_back(to);
    run.record.copied.push_back(entry.path());
    ++run.copied;
  }
  return CopyResult::kCopied;
}

// Reverse order removes children before the folders that hold them.
void RemoveNewestFirst(const std::vector<fs::path>& paths) {
  for (auto it = paths.rbegin(); it != paths.rend(); ++it) {
    std::error_code error;
    fs::remove(*it, error);  // a folder that is not empty stays
  }
}

}  // namespace

// A path that cannot be made absolute counts as a failure.
bool CountFiles(const std::wstring& folder, uint64_t& bytes, int32_t& files) {
  const fs::path native = NativeFolder(folder);
  return !native.empty() && CountTree(native, bytes, files);
}

CopyResult CopyFolder(const std::wstring& source, const std::wstring& target, const std::atomic<bool>& stop,
                      std::atomic<int32_t>& copied, const std::function<void()>& chunkCopied, CopyRecord& record) {
  const fs::path from = NativeFolder(source);
  const fs::path to = NativeFolder(target);
  // The target root is made and recorded first, so an undo also removes it if it was new.
  if (from.empty() || to.empty() || !MakeFolder(to, record)) return CopyResult::kFailed;
  CopyRun run{stop, copied, chunkCopied, record};
  return CopyTree(from, to, run);
}

void UndoCopy(const CopyRecord& record) {
  RemoveNewestFirst(record.created);
  // Set-aside entries are restored in reverse, after the created entries are gone, so each
  // original name is free again.
  for (auto it = record.setAside.rbegin(); it != record.setAside.rend(); ++it) {
    // Without replacing: should the name be taken again, the entry stays under its other name.
    MoveFileExW(Wide(it->second).c_str(), Wide(it->first).c_str(), 0);
  }
}

void CompleteMove(const CopyRecord& record, const std::wstring& source) {
  // Runs after a finished copy. The entries set aside in the target are discarded first.
  for (const auto& [original, aside] : record.setAside) {
    std::error_code error;
    fs::remove(aside, error);
  }
  RemoveNewestFirst(record.copied);
  const fs::path folder = NativeFolder(source);
  if (folder.empty()) return;
  std::error_code error;
  // The parent is removed only after the source folder itself was removed, and only if the parent
  // is then empty.
  if (fs::remove(folder, error) && folder.has_parent_path()) fs::remove(folder.parent_path(), error);
}

}  // namespace GAMELAUNCHER
