/*
 * Keeps the slices of one download and the data file they fill, which stands beside the target
 * with its own suffix, plus an index file that records each slice's range and bytes on disk. A run
 * first tries restoreFromIndex; when that refuses, createSlices makes a new data file and cuts
 * fresh slices. While transfers run, splitLargestSlice can hand half of a running slice to a new
 * one. finishTransfer stops every slice, saves the index, checks the bytes and renames the data
 * file to the target. mutex_ is taken where the slice list, data file or writer is swapped and
 * where other threads read them.
 */
#include "slice_manager.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <sstream>

#include "file_utils.h"
#include "posix/ascii_case.h"
#include "support/files/file_reading.h"
#include "support/text/text_conversion.h"
#include "verbose.h"

namespace segdl {
namespace {

constexpr const char* kDataFileSuffix = ".segdl";
constexpr const char* kIndexFileSuffix = ".segindex";
// AUTO cut: a file up to this size gets one slice; a larger one gets 10 MiB slices, so 25 MiB
// becomes 10, 10 and 5 MiB.
constexpr int64 kAutoSingleSliceLimit = 15728640;  // 15 MiB
constexpr int64 kAutoSliceSize = 10485760;         // 10 MiB

// Seconds, the unit of index.update_time and tmp_file_expired_time.
int64 Now() { return static_cast<int64>(time(nullptr)); }

}  // namespace

SliceManager::SliceManager(Options* options, const std::string& redirectUrl)
    : redirect_url_(redirectUrl), options_(options) {
  // Fixed at construction; a later change of target_file_path does not move the index.
  index_file_path_ = options_->target_file_path + kIndexFileSuffix;
}

SliceManager::~SliceManager() = default;

std::string SliceManager::dataFilePath() const { return options_->target_file_path + kDataFileSuffix; }

// Example: held 100, free 1000, margin 200 gives usable 800 and ceiling 900; a size limit of 500
// lowers it to 500. When free is at most the margin, the ceiling is held itself.
int64 SliceManager::unknownSizeCeiling(int64 held) const {
  const Limits& limits = options_->limits;
  // A volume that cannot be asked counts as full.
  const std::uint64_t free = GAMELAUNCHER::GetDiskFreeBytes(GAMELAUNCHER::Utf8ToWide(GetDirectory(dataFilePath())));
  // A negative margin counts as none.
  const std::uint64_t margin = static_cast<std::uint64_t>(std::max(0LL, limits.unknown_size_free_margin));
  // Capping usable at INT64_MAX - held keeps held + usable from overflowing.
  const std::uint64_t usable = std::min<std::uint64_t>(free > margin ? free - margin : 0, INT64_MAX - held);
  int64 ceiling = held + static_cast<int64>(usable);
  // A negative limit means no limit.
  if (limits.unknown_size_limit >= 0) ceiling = std::min<int64>(ceiling, limits.unknown_size_limit);
  return ceiling;
}

// Returns a copy taken under the lock, so the caller keeps the file alive even if setDataFile
// replaces it meanwhile.
std::shared_ptr<TargetFile> SliceManager::targetFile() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return target_file_;
}

std::shared_ptr<BlockWriter> SliceManager::blockWriter() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return block_writer_;
}

void SliceManager::setDataFile(std::shared_ptr<TargetFile> file) {
  // Built before taking the lock; a null file leaves no writer, so the two are always set or
  // dropped together.
  std::shared_ptr<BlockWriter> writer =
      file ? std::make_shared<BlockWriter>(file, static_cast<int64>(options_->disk_cache_size)) : nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The old file and writer move into the locals, to be destroyed after the lock is released.
    target_file_.swap(file);
    block_writer_.swap(writer);
  }
  // The old writer ends here, outside the lock, unless a slice still holds it.
}

void SliceManager::replaceSlices(std::vector<std::shared_ptr<Slice>> slices) {
  std::vector<std::shared_ptr<Slice>> old;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The previous slices move into `old` and are destroyed when it leaves scope, after the lock
    // is gone.
    old.swap(slices_);
    slices_ = std::move(slices);
  }
}

Result SliceManager::matchesThisDownload(const IndexRecord& index, int64 fileSize, const std::string& contentMd5) {
  const VerboseFunctor& log = options_->verbose_functor;
  // Both times are at least 0, so the age cannot overflow.
  if (options_->tmp_file_expired_time >= 0 && Now() - index.update_time > options_->tmp_file_expired_time) {
    return TMP_FILE_EXPIRED;
  }
  if (index.file_size != fileSize) {
    EmitVerbose(log, "File size has changed, tmp file expired: %lld -> %lld.\n",
                static_cast<long long>(index.file_size), static_cast<long long>(fileSize));
    return TMP_FILE_EXPIRED;
  }
  // Compared without regard to case, and only when the content md5 check is on.
  if (options_->content_md5_enabled && !posix::AsciiEqualNoCase(index.content_md5, contentMd5)) {
    EmitVerbose(log, "Content md5 has changed, tmp file expired: %s -> %s.\n", index.content_md5.c_str(),
                contentMd5.c_str());
    return TMP_FILE_EXPIRED;
  }
  // The data file always stands beside the target: an index naming another file is not ours.
  if (index.target_tmp_file_path != dataFilePath()) {
    EmitVerbose(log, "Index names another data file: %s.\n", index.target_tmp_file_path.c_str());
    return INVALID_INDEX_FORMAT;
  }
  return SUCCESSED;
}

// Every check runs before any state changes, so a refused index leaves the current slices and data
// file as they were.
Result SliceManager::restoreFromIndex(int64 fileSize, const std::string& contentMd5) {
  const VerboseFunctor& log = options_->verbose_functor;
  std::string bytes;
  if (!ReadSmallFile(index_file_path_, kIndexSizeLimit, bytes)) return OPEN_INDEX_FILE_FAILED;
  IndexRecord index;
  std::string reason;
  if (ParseIndex(bytes, index, reason) != SUCCESSED) {
    EmitVerbose(log, "Load exist slice exception: %s.\n", reason.c_str());
    return INVALID_INDEX_FORMAT;
  }
  if (Result matched = matchesThisDownload(index, fileSize, contentMd5); matched != SUCCESSED) return matched;
  if (!IsReadWritable(index.target_tmp_file_path)) return TMP_FILE_CANNOT_RW;
  auto data = std::make_shared<TargetFile>(index.target_tmp_file_path);
  if (!data->open()) return OPEN_TMP_FILE_FAILED;
  // createSlices creates the data file at the full remote size, so any other length means the file
  // is not this download's.
  if (data->fileSize() != fileSize) return TMP_FILE_SIZE_ERROR;
  if (index.url != options_->url) return URL_DIFFERENT;
  if (options_->redirected_url_check_enabled && index.redirect_url != redirect_url_) return REDIRECT_URL_DIFFERENT;

  std::vector<std::shared_ptr<Slice>> restored;
  auto self = shared_from_this();
  for (const IndexSlice& slice : index.slices) {
    // Each restored slice keeps its index, range and bytes on disk; a closed range already full
    // starts as COMPLETED.
    restored.push_back(std::make_shared<Slice>(slice.index, slice.begin, slice.end, slice.capacity, self));
  }
  // The data file and writer go in before the slices that will write to them.
  setDataFile(data);
  replaceSlices(std::move(restored));
  content_md5_ = contentMd5;
  origin_file_size_ = fileSize;
  EmitVerbose(log, "Load exist slice success.\n");
  logSliceStates();
  return SUCCESSED;
}

std::vector<std::shared_ptr<Slice>> SliceManager::cutSlices(bool acceptRanges) {
  std::vector<std::shared_ptr<Slice>> cut;
  auto self = shared_from_this();
  const int64 size = origin_file_size_;
  // Unknown size or no range support: one open slice, index 0, from byte 0.
  if (size < 0 || !acceptRanges) {
    cut.push_back(std::make_shared<Slice>(0, 0, -1, 0, self));
    return cut;
  }
  int64 sliceSize = 0;
  int64 count = 0;
  switch (options_->slice_policy) {
    case FIXED_SIZE:
      sliceSize = options_->slice_policy_value;
      break;
    case FIXED_COUNT:
      count = options_->slice_policy_value;
      // Integer division; the last slice takes the remainder. Size 10 cut into 3 gives 0-2, 3-5
      // and 6-9.
      if (count > 0) sliceSize = size / count;
      break;
    case AUTO:
      sliceSize = static_cast<float>(size) <= static_cast<float>(kAutoSingleSliceLimit) ? size : kAutoSliceSize;
      break;
  }
  // A policy value of 0 or less, or more slices than bytes, gives sliceSize 0 and an empty list.
  if (sliceSize <= 0) return cut;
  int64 begin = 0;
  for (int index = 1;; ++index) {
    // Clamped so the last slice ends on the file's last byte.
    int64 end = std::min(begin + sliceSize - 1, size - 1);
    bool last = end == size - 1;
    if (options_->slice_policy == FIXED_COUNT && index == count) {
      end = size - 1;
      last = true;
    }
    // Cut slices are numbered from 1.
    cut.push_back(std::make_shared<Slice>(index, begin, end, 0, self));
    if (last) break;
    begin = end + 1;
  }
  return cut;
}

Result SliceManager::createSlices(bool acceptRanges) {
  // The old slices go first, then the old data file, before a new file is created at the same
  // path.
  replaceSlices({});
  auto data = std::make_shared<TargetFile>(dataFilePath());
  setDataFile(nullptr);
  // On failure neither slices nor a data file remain.
  if (!data->create(origin_file_size_)) {
    EmitVerbose(options_->verbose_functor, "Create target file failed, GLE: %d.\n", errno);
    return CREATE_TARGET_FILE_FAILED;
  }
  setDataFile(data);
  replaceSlices(cutSlices(acceptRanges));
  logSliceStates();
  return SUCCESSED;
}

Result SliceManager::restartAsSingleSlice(CURLM* multi) {
  // Stop results are ignored: everything is cut again from nothing.
  for (const auto& slice : slices_) slice->stop(multi);
  // cutSlices(false) yields one open slice even when the size is known.
  return createSlices(false);
}

// Example: a running slice ends at 999 with 600 bytes to come and minBytes 100; 600 is at least
// 200, so the new slice takes 700-999 and the running one now ends at 699.
std::shared_ptr<Slice> SliceManager::splitLargestSlice(int64 minBytes) {
  auto largest = slices_.end();
  int64 most = 0;
  int lastIndex = 0;
  for (auto it = slices_.begin(); it != slices_.end(); ++it) {
    lastIndex = std::max(lastIndex, (*it)->index());
    // Only TRANSFERRING slices count; an open range reports 0 bytes to come and is never picked.
    if ((*it)->status() == Slice::TRANSFERRING && (*it)->bytesToCome() > most) {
      most = (*it)->bytesToCome();
      largest = it;
    }
  }
  // max(minBytes, 1) makes two bytes the least that can be split.
  if (largest == slices_.end() || most < 2 * std::max<int64>(minBytes, 1)) return nullptr;
  const std::shared_ptr<Slice> running = *largest;
  const int64 tail = most / 2;
  // The new slice gets an index above every existing one, so indices stay unique.
  auto piece = std::make_shared<Slice>(lastIndex + 1, running->end() - tail + 1, running->end(), 0, shared_from_this());
  // Shortened after the piece is built, since the piece reads the old end.
  running->shortenTo(running->end() - tail);
  // In file order, as the index keeps its slices.
  std::lock_guard<std::mutex> lock(mutex_);
  slices_.insert(largest + 1, piece);
  return piece;
}

bool SliceManager::matchesExpected(const std::string& computed, const std::string& expected) {
  if (posix::AsciiEqualNoCase(computed, expected)) {
    EmitVerbose(options_->verbose_functor, "Hash check passed.\n");
    return true;
  }
  EmitVerbose(options_->verbose_functor, "Hash check not pass.\n");
  return false;
}

Result SliceManager::verifyResult(bool withHash) {
  const VerboseFunctor& log = options_->verbose_functor;
  const int64 size = origin_file_size_;
  const HashVerifyPolicy policy = options_->hash_verify_policy;
  // Hashing happens only when asked, the policy calls for it, and there is an explicit hash or an
  // enabled content md5 to compare with.
  const bool verify = withHash && (policy == ALWAYS || (policy == WHEN_SIZE_UNKNOWN && size < 0)) &&
                      (!options_->hash_value.empty() || (!content_md5_.empty() && options_->content_md5_enabled));
  if (size >= 0) {
    const int64 total = downloadedBytes();
    // Total held bytes must equal the remote size exactly; a short or long total fails.
    if (total != size) {
      EmitVerbose(log, "Slices total size(%lld) not qualified(%lld).\n", static_cast<long long>(total),
                  static_cast<long long>(size));
      return SLICE_DOWNLOAD_FAILED;
    }
    std::shared_ptr<TargetFile> data = targetFile();
    if (data && data->fileSize() != size) {
      EmitVerbose(log, "Data file size(%lld) not qualified(%lld).\n", static_cast<long long>(data->fileSize()),
                  static_cast<long long>(size));
      return SLICE_DOWNLOAD_FAILED;
    }
    if (!verify) return SUCCESSED;
  } else if (!verify) {
    return NOT_CLEARLY_RESULT;
  }
  std::shared_ptr<TargetFile> data = targetFile();
  std::string digest;
  // An explicit hash value takes precedence over the content md5.
  if (!options_->hash_value.empty()) {
    if (!data) return NOT_CLEARLY_RESULT;
    EmitVerbose(log, "Start calculate temp file hash.\n");
    Result computed = data->computeFileHash(options_, digest);
    if (computed != SUCCESSED) {
      EmitVerbose(log, "Calculate temp file hash failed.\n");
      return CALCULATE_HASH_FAILED;
    }
    EmitVerbose(log, "Temp file hash: %s.\n", digest.c_str());
    return matchesExpected(digest, options_->hash_value) ? SUCCESSED : HASH_VERIFY_NOT_PASS;
  }
  if (!data) return NOT_CLEARLY_RESULT;
  EmitVerbose(log, "Start calculate temp file md5.\n");
  if (data->computeFileMd5(options_, digest) != SUCCESSED) {
    EmitVerbose(log, "Calculate temp file md5 failed.\n");
    return CALCULATE_HASH_FAILED;
  }
  EmitVerbose(log, "Temp file md5: %s.\n", digest.c_str());
  return matchesExpected(digest, content_md5_) ? SUCCESSED : HASH_VERIFY_NOT_PASS;
}

Result SliceManager::finishTransfer(bool verifyAtEnd, CURLM* multi) {
  const VerboseFunctor& log = options_->verbose_functor;
  EmitVerbose(log, "Start flushing cache to disk.\n");
  Result result = SUCCESSED;
  // Every slice is stopped even after one fails; the last failure is the one returned.
  for (const auto& slice : slices_) {
    Result stopped = slice->stop(multi);
    if (stopped != SUCCESSED) result = stopped;
  }
  if (std::any_of(slices_.begin(), slices_.end(), [](const auto& slice) { return slice->pastSizeLimit(); })) {
    // Bytes that can never become the file: the room they take goes back at once.
    EmitVerbose(log, "The file of unknown size is too large, its data file is removed.\n");
    release();
    RemoveFile(dataFilePath());
    RemoveFile(index_file_path_);
    return SLICE_DOWNLOAD_FAILED;
  }
  // Saved before the result is judged, so bytes kept by failed slices can be reused on the next
  // attempt; a failed save is only logged.
  if (!writeIndexFile()) EmitVerbose(log, "Flush index file failed.\n");
  if (result != SUCCESSED) return result;
  if (verifyAtEnd) {
    result = verifyResult(true);
    if (result == HASH_VERIFY_NOT_PASS) {
      // These bytes are known to be wrong: the next attempt must fetch them again, not reuse them.
      RemoveFile(index_file_path_);
    }
    if (result != SUCCESSED) return result;
  }
  std::shared_ptr<TargetFile> data = targetFile();
  // No data file falls through to the rename failure.
  if (data && data->moveToTarget(options_->target_file_path)) {
    if (!RemoveFile(index_file_path_)) EmitVerbose(log, "Remove index file failed.\n");
    EmitVerbose(log, "Flush cache to disk successful.\n");
    return SUCCESSED;
  }
  EmitVerbose(log, "Rename file failed, GLE: %u, %s => %s.\n", static_cast<unsigned>(errno), dataFilePath().c_str(),
              options_->target_file_path.c_str());
  return RENAME_TMP_FILE_FAILED;
}

bool SliceManager::flushSlices() {
  bool flushed = true;
  // The flush comes first in the && so every slice flushes even after one fails.
  for (const auto& slice : slices_) flushed = slice->flush() && flushed;
  return flushed;
}

bool SliceManager::writeIndexFile() {
  std::shared_ptr<TargetFile> data = targetFile();
  if (!data) return false;
  IndexRecord index;
  index.content_md5 = content_md5_;
  index.file_size = origin_file_size_;
  index.redirect_url = redirect_url_;
  for (const auto& slice : slices_) {
    // Entries follow the list order, which splitLargestSlice keeps in file order.
    index.slices.push_back({slice->index(), slice->begin(), slice->end(), slice->capacity()});
  }
  // An index may only claim bytes the device holds: after a power cut the next run trusts it. The
  // counts are taken before the sync, since the writer may still be writing behind them.
  if (!data->sync()) return false;
  index.target_tmp_file_path = data->filePath();
  index.update_time = Now();
  index.url = options_->url;
  return ReplaceFileDurably(index_file_path_, FormatIndex(index));
}

void SliceManager::logSliceStates() {
  std::ostringstream text;
  for (const auto& slice : slices_) {
    text << "<" << slice->index() << "> [" << slice->begin() << "~" << slice->end();
    if (slice->end() == -1) {
      text << "] (*), Disk: ";
    } else {
      text << "] (" << slice->size() << "), Disk: ";
    }
    // Buffer is held minus capacity: bytes in the writer and in the cache.
    text << slice->capacity() << ", Buffer: " << slice->cachedByteCount() << "\r\n";
  }
  EmitVerbose(options_->verbose_functor, "%s", text.str().c_str());
}

// The first match in list order, or null.
std::shared_ptr<Slice> SliceManager::findSlice(Slice::Status status) {
  for (const auto& slice : slices_) {
    if (slice->status() == status) return slice;
  }
  return nullptr;
}

std::shared_ptr<Slice> SliceManager::findSlice(CURL* curl) {
  for (const auto& slice : slices_) {
    if (slice->curlHandle() == curl) return slice;
  }
  return nullptr;
}

int SliceManager::pendingSliceCount() {
  int count = 0;
  for (const auto& slice : slices_) {
    // A restored slice whose range is already full is not waiting for a transfer.
    if (slice->status() == Slice::PENDING && !slice->isCompleted()) ++count;
  }
  return count;
}

int64 SliceManager::downloadedBytes() {
  // The lock keeps the list from being replaced while the reporting threads sum it; each count is
  // atomic.
  std::lock_guard<std::mutex> lock(mutex_);
  int64 total = 0;
  for (const auto& slice : slices_) total += slice->heldBytes();
  return total;
}

void SliceManager::release() {
  // The slices go before the data file and its writer.
  replaceSlices({});
  setDataFile(nullptr);
}

}  // namespace segdl
