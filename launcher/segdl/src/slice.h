// One byte range of the remote file: its libcurl transfer, its memory cache and its place in the
// data file. A slice never writes outside its range: an answer that brings other bytes, or more
// than the range holds, fails that transfer.
//
// Threads: everything runs on the download's task thread, except that the block writer counts the
// written bytes on its own thread, and the reporting threads read the byte counters.
#pragma once

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>

#include "block_writer.h"
#include "segdl/result.h"
#include "segdl/types.h"
#include "support/net/curl_handles.h"

namespace segdl {

class SliceManager;

class Slice {
 public:
  enum Status : int { PENDING = 0, STARTING = 1, TRANSFERRING = 2, FAILED = 3, COMPLETED = 4, ENDED_OPEN = 5 };
  using Clock = std::chrono::steady_clock;

  // end -1 is an open range. A closed range whose kept bytes fill it is COMPLETED at once.
  Slice(int index, int64 begin, int64 end, int64 capacity, std::shared_ptr<SliceManager> manager);
  virtual ~Slice();
  Slice(const Slice&) = delete;
  Slice& operator=(const Slice&) = delete;

  // Creates the transfer of the bytes not yet on disk and adds it to the multi handle. Its share
  // diskCacheSize of the cache sets the size of its blocks: half of it, at most 1 MiB, so that one
  // fills while the block writer writes another.
  Result start(CURLM* multi, int64 diskCacheSize, int64 maxSpeed);
  // Ends the transfer; keeps or drops the bytes by status and save policy; gives the cache back.
  // A slice whose range is complete hands its last block over without waiting for the disk; the
  // next stop waits for it and settles the count of kept bytes.
  Result stop(CURLM* multi);
  // Writes the memory cache to the data file and waits until every byte of it is there.
  bool flush();
  // Returns once the blocks handed to the writer are written (the block being filled stays).
  void waitForWrites();
  // Takes received bytes: cached, or written when the cache is full or absent. False, keeping
  // nothing of them, when they would pass the end of the range, unless the range was shortened
  // while its request ran: then the bytes up to the new end are kept and the transfer ends.
  bool appendData(const void* data, int64 size);
  // Checks the reply before its first body byte is kept: a range must come back as that range,
  // no longer than the slice.
  bool acceptResponse();
  // Notes the reply headers a range check needs.
  void noteHeaderLine(const char* line, size_t length);
  // A started transfer that has received nothing for longer than the limit.
  bool stalled(Clock::time_point now, std::chrono::milliseconds limit) const;
  // Starts the silence anew, after a pause that held the transfer on purpose.
  void restartStallClock() { last_received_ = Clock::now(); }

  bool isCompleted() const;
  int64 size() const { return end_ - begin_ + 1; }
  // Bytes of a closed range still to come; 0 for an open range.
  int64 bytesToCome() const { return end_ == -1 ? 0 : size() - held_; }
  // Gives the bytes after `last` to another slice; the running request ends once it reaches it.
  void shortenTo(int64 last) { end_ = last; }
  // The transfer ended because it had filled its shortened range, not because it failed.
  bool endedAtShortenedEnd() const { return ended_at_shortened_end_; }
  // The server answered this slice's range with the whole file.
  bool rangeRefused() const { return range_refused_; }

  int index() const { return index_; }
  int64 begin() const { return begin_; }
  int64 end() const { return end_; }
  int64 capacity() const { return capacity_; }
  // Bytes received and kept, whether on disk, being written or cached; safe from any thread.
  int64 heldBytes() const { return held_; }
  int64 cachedByteCount() const { return held_ - capacity_; }
  CURL* curlHandle() const { return curl_.get(); }
  Status status() const { return status_; }
  void setStatus(Status status) { status_ = status; }
  int failureCount() const { return failure_count_; }
  void addFailure() { ++failure_count_; }
  // The server sent more than a download of unknown size may hold: the slice is not tried again.
  bool pastSizeLimit() const { return past_size_limit_; }

 private:
  // The bytes the slice holds when complete: its range, or for an open range the rest of a file of
  // known size, or up to the ceiling of a file of unknown size.
  int64 room() const;
  // Gives the block being filled back to the writer; the tickets stay to be waited for.
  void releaseCache();
  void freeTransfer(CURLM* multi);
  // Writes at once, after the blocks in the writer; only the task thread moves `capacity_` then.
  int64 writeAt(const void* data, int64 size);
  bool store(const void* data, int64 size);
  // Gives the filled bytes to the writer.
  void handOverBlock();
  // Runs on the writer thread. Bytes after a short write do not count, so those on disk stay
  // one run from the range's start.
  void blockWritten(int64 requested, int64 written);
  Result failStart(Result code);

  int index_;
  int64 begin_;
  int64 end_;
  // Bytes on disk, one run from begin_.
  std::atomic<int64> capacity_;
  // Bytes on disk, in the writer and in the cache: where the next received byte belongs.
  std::atomic<int64> held_;
  GAMELAUNCHER::CurlEasy curl_;
  GAMELAUNCHER::CurlHeaderList header_chunk_;
  // The cache: the block being filled; those handed over belong to the writer.
  int64 cache_capacity_ = 0;  // of each block; 0 without a cache
  CacheBlock cache_;
  int64 cache_used_ = 0;
  // The last block handed over; its writer outlives the transfer until it is written.
  BlockWriter::Ticket last_ticket_ = 0;
  std::shared_ptr<BlockWriter> writer_;
  Status status_ = PENDING;
  int failure_count_ = 0;
  std::atomic<bool> past_size_limit_{false};
  // For a file of unknown size, the offset its bytes may not pass (set as the transfer starts).
  int64 size_ceiling_ = -1;
  std::shared_ptr<SliceManager> slice_manager_;
  std::mutex mutex_;
  // A write lost received bytes; the transfer must end as failed. Set by the writer thread.
  std::atomic<bool> write_failed_{false};
  // The short write, for the log; read once the writer is done.
  int64 short_written_ = 0;
  int64 short_requested_ = 0;

  // The reply check of the running transfer.
  struct ContentRange {
    int64 first = -1;
    int64 last = -1;
    int64 total = -1;  // -1 for "*"
  };
  int64 request_offset_ = 0;
  int64 request_last_ = -1;
  bool ended_at_shortened_end_ = false;
  bool response_checked_ = false;
  ContentRange content_range_;
  std::atomic<bool> range_refused_{false};
  Clock::time_point last_received_;
};

}  // namespace segdl
