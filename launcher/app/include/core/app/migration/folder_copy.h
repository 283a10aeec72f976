// Copying a game folder entry by entry, keeping a record of what the copy did, so that undoing
// it removes only what it created and gives back what it replaced, and finishing it removes only
// what it copied.
//
// Symbolic links are never followed: a link is copied as a link and counted as a file, a linked
// folder is not walked. Other special files (pipes, sockets, devices) are left out. A file or link
// that already exists in the target is overwritten: it is first set aside under a free name beside
// it, so that undoing the copy puts it back; finishing the move removes it.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace GAMELAUNCHER {

struct CopyRecord {
  // Every folder, file and link the copy created in the target, in creation order.
  std::vector<std::filesystem::path> created;
  // Every source folder entered and every source file and link copied, in copy order; a folder
  // comes before what it holds.
  std::vector<std::filesystem::path> copied;
  // Each entry of the target that the copy replaced, with the name it was set aside under.
  std::vector<std::pair<std::filesystem::path, std::filesystem::path>> setAside;
};

enum class CopyResult { kCopied, kFailed, kStopped };

// Sums the sizes and counts the files (links count as files of no size); false when a folder
// cannot be listed.
bool CountFiles(const std::wstring& folder, uint64_t& bytes, int32_t& files);
// Copies source into target (created with its missing parents), adding 1 to copied per file.
// Looks at stop before each entry and after each chunk of a file, and calls chunkCopied (when
// set) after each chunk.
CopyResult CopyFolder(const std::wstring& source, const std::wstring& target, const std::atomic<bool>& stop,
                      std::atomic<int32_t>& copied, const std::function<void()>& chunkCopied, CopyRecord& record);
// Removes what the copy created, newest first (a folder that is no longer empty stays), then puts
// back what it set aside.
void UndoCopy(const CopyRecord& record);
// Removes what the copy set aside and the copied source entries, newest first, then the source
// folder and its parent when they are left empty.
void CompleteMove(const CopyRecord& record, const std::wstring& source);

}  // namespace GAMELAUNCHER
