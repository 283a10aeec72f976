// The slices of one download and their data file: reuse of an earlier index or a new cut, the
// split of a running slice for an idle connection, the totals the reporting threads read, the
// index file, and the finish (flush, checks, rename). It owns the block writer of the data file.
#pragma once

#include <curl/curl.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "block_writer.h"
#include "index_format.h"
#include "options.h"
#include "segdl/result.h"
#include "segdl/types.h"
#include "slice.h"
#include "target_file.h"

namespace segdl {

class SliceManager : public std::enable_shared_from_this<SliceManager> {
 public:
  SliceManager(Options* options, const std::string& redirectUrl);
  virtual ~SliceManager();
  SliceManager(const SliceManager&) = delete;
  SliceManager& operator=(const SliceManager&) = delete;

  // Continues an earlier download when its index allows it; otherwise the reason.
  Result restoreFromIndex(int64 fileSize, const std::string& contentMd5);
  // Creates the data file at the remote size and cuts new slices by the slice policy.
  Result createSlices(bool acceptRanges);
  // Ends every transfer and starts over with one slice over the whole file, for a server that
  // answers ranges with the whole file.
  Result restartAsSingleSlice(CURLM* multi);
  // Hands half of what the running slice with the most bytes to come still awaits to a new
  // slice, placed after it. Null when no running slice awaits at least twice minBytes.
  std::shared_ptr<Slice> splitLargestSlice(int64 minBytes);
  // Judges the downloaded bytes: their total against the size, and the hash when asked.
  Result verifyResult(bool withHash);
  // Stops the slices, saves the index, checks and renames the data file to the target.
  Result finishTransfer(bool verifyAtEnd, CURLM* multi);
  bool flushSlices();
  // Records the slices' kept bytes in the index, once the data file holds them on the device.
  bool writeIndexFile();
  void logSliceStates();

  std::shared_ptr<Slice> findSlice(Slice::Status status);
  std::shared_ptr<Slice> findSlice(CURL* curl);
  const std::vector<std::shared_ptr<Slice>>& slices() const { return slices_; }
  int pendingSliceCount();
  // Bytes on disk and in the caches; safe from any thread.
  int64 downloadedBytes();
  int64 originFileSize() const { return origin_file_size_; }
  void setOriginFileSize(int64 size) { origin_file_size_ = size; }
  void setContentMd5(const std::string& contentMd5) { content_md5_ = contentMd5; }
  std::string redirectUrl() const { return redirect_url_; }
  Options* options() const { return options_; }
  std::shared_ptr<TargetFile> targetFile() const;
  std::shared_ptr<BlockWriter> blockWriter() const;
  std::string dataFilePath() const;
  // The file offset that a download of unknown size may not pass, for a data file now holding
  // `held` bytes: those plus the volume's free space less the margin, at most the size limit.
  int64 unknownSizeCeiling(int64 held) const;
  std::string indexFilePath() const { return index_file_path_; }
  // Drops the slices and the data file.
  void release();

 private:
  void replaceSlices(std::vector<std::shared_ptr<Slice>> slices);
  // The data file and its writer; null drops both.
  void setDataFile(std::shared_ptr<TargetFile> file);
  // The checks an index must pass besides its format; SUCCESSED when the download may go on.
  Result matchesThisDownload(const IndexRecord& index, int64 fileSize, const std::string& contentMd5);
  std::vector<std::shared_ptr<Slice>> cutSlices(bool acceptRanges);
  bool matchesExpected(const std::string& computed, const std::string& expected);

  std::string redirect_url_;
  std::atomic<int64> origin_file_size_{-1};
  std::string content_md5_;
  std::string index_file_path_;
  std::vector<std::shared_ptr<Slice>> slices_;
  std::shared_ptr<TargetFile> target_file_;
  std::shared_ptr<BlockWriter> block_writer_;
  Options* options_;
  // Guards the slice list and the data file against the reporting threads while they change.
  mutable std::mutex mutex_;
};

}  // namespace segdl
