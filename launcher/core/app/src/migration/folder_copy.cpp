/*
 * Counts, copies and undoes copies of a folder tree. CopyFolder creates the target, then walks the
 * source depth-first. It copies links as links, creates sub-folders and copies files without
 * overwriting. Every path it creates goes into record.created, and every source item it handles
 * goes into record.copied, in the order handled. RemoveCreated undoes a partial copy.
 * RemoveCopiedSource deletes the source once a move has succeeded. Both remove entries newest
 * first, so contents go before the folders holding them.
 */
#include "core/app/migration/folder_copy.h"

#include <system_error>

#include "core/app/migration/folder_relation.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace fs = std::filesystem;

namespace {

// The state shared down the recursion: the caller's stop flag, the caller's file counter and the
// record being filled.
struct CopyRun {
  const std::atomic<bool>& stop;
  std::atomic<int32_t>& copied;
  CopyRecord& record;
};

std::wstring Wide(const fs::path& path) { return Utf8ToWide(path.string()); }

// Adds the sizes of regular files to bytes and counts files and links, without following links or
// counting folders. Example: a.txt of 10 bytes, sub/b.txt of 5 bytes and one link give bytes += 15
// and files += 3. The totals are added to, not reset. Any error returns false and leaves partial
// totals.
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
  if (fs::is_directory(status)) return true;
  if (fs::exists(status)) return false;
  if (folder.has_parent_path() && folder.parent_path() != folder && !MakeFolder(folder.parent_path(), record)) {
    return false;
  }
  // A folder that appears between the check and this call makes create_directory return false,
  // which counts as failure.
  if (!fs::create_directory(folder, error) || error) return false;
  record.created.push_back(folder);
  return true;
}

// Returns at the first stop or error, leaving the partial copy for the caller to undo through the
// record.
CopyResult CopyTree(const fs::path& source, const fs::path& target, CopyRun& run) {
  std::error_code error;
  fs::directory_iterator it(source, error);
  if (error) return CopyResult::kFailed;
  for (const fs::directory_entry& entry : it) {
    // The flag is read between entries only, so a file already being copied runs to its end.
    if (run.stop.load()) return CopyResult::kStopped;
    const fs::path to = target / entry.path().filename();
    const fs::file_status status = entry.symlink_status(error);
    if (error) return CopyResult::kFailed;
    if (fs::is_symlink(status)) {
      // The link itself is copied, not its target, and it counts as one copied item.
      fs::copy_symlink(entry.path(), to, error);
      if (error) return CopyResult::kFailed;
      run.record.created.push_back(to);
      run.record.copied.push_back(entry.path());
      ++run.copied;
    } else if (fs::is_directory(status)) {
      // A folder that already existed is not in record.created, so undoing leaves it. The source
      // folder goes into record.copied before its contents, so a newest-first removal deletes it
      // after them.
      if (!MakeFolder(to, run.record)) return CopyResult::kFailed;
      run.record.copied.push_back(entry.path());
      const CopyResult result = CopyTree(entry.path(), to, run);
      if (result != CopyResult::kCopied) return result;
    } else if (fs::is_regular_file(status)) {
      // With TRUE, CopyFileW fails when the target file already exists, so the copy never
      // overwrites anything.
      if (!CopyFileW(Wide(entry.path()).c_str(), Wide(to).c_str(), TRUE)) return CopyResult::kFailed;
      run.record.created.push_back(to);
      run.record.copied.push_back(entry.path());
      ++run.copied;
    }
  }
  return CopyResult::kCopied;
}

// Errors are ignored so one entry that cannot be removed does not stop the rest.
void RemoveNewestFirst(const std::vector<fs::path>& paths) {
  for (auto it = paths.rbegin(); it != paths.rend(); ++it) {
    std::error_code error;
    fs::remove(*it, error);  // a folder that is not empty stays
  }
}

}  // namespace

// An empty native path gives false; otherwise the counts are added to bytes and files.
bool CountFiles(const std::wstring& folder, uint64_t& bytes, int32_t& files) {
  const fs::path native = NativeFolder(folder);
  return !native.empty() && CountTree(native, bytes, files);
}

CopyResult CopyFolder(const std::wstring& source, const std::wstring& target, const std::atomic<bool>& stop,
                      std::atomic<int32_t>& copied, CopyRecord& record) {
  const fs::path from = NativeFolder(source);
  const fs::path to = NativeFolder(target);
  // The target and any missing parents are recorded, so RemoveCreated also removes the folders
  // this copy made.
  if (from.empty() || to.empty() || !MakeFolder(to, record)) return CopyResult::kFailed;
  CopyRun run{stop, copied, record};
  return CopyTree(from, to, run);
}

void RemoveCreated(const CopyRecord& record) { RemoveNewestFirst(record.created); }

void RemoveCopiedSource(const CopyRecord& record, const std::wstring& source) {
  RemoveNewestFirst(record.copied);
  const fs::path folder = NativeFolder(source);
  if (folder.empty()) return;
  std::error_code error;
  // The parent is tried only if the source folder itself was removed; fs::remove deletes a folder
  // only when it is empty.
  if (fs::remove(folder, error) && folder.has_parent_path()) fs::remove(folder.parent_path(), error);
}

}  // namespace GAMELAUNCHER
