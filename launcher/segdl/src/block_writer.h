// Writes the slices' full cache blocks into the data file on a thread of its own, so that the
// transfers go on receiving while the disk takes the bytes. Blocks are written one at a time, in
// the order they were handed over. The writer keeps the memory of the blocks it has written and
// hands it out again: a slice that ends leaves its blocks being written while the next one
// receives, and neither waits for the disk nor for fresh memory in between.
//
// Threads: takeBlock(), giveBack(), submit() and waitFor() are for the download's task thread. The
// writer thread tells each block's done functor how many bytes reached the file, with no lock
// held, before the block counts as written. The destructor writes what is still queued, then stops
// and joins the thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "segdl/types.h"

namespace segdl {

class TargetFile;

// The memory of one cache block.
struct CacheBlock {
  std::unique_ptr<char[]> bytes;
  int64 capacity = 0;

  explicit operator bool() const { return bytes != nullptr; }
};

class BlockWriter {
 public:
  // Numbers the handed-over blocks from 1; 0 stands for no block.
  using Ticket = std::uint64_t;
  using Done = std::function<void(int64 written)>;

  // memoryLimit: the bytes of all blocks, being filled, queued or kept for reuse; beyond it
  // takeBlock() waits for the disk.
  BlockWriter(std::shared_ptr<TargetFile> file, int64 memoryLimit);
  ~BlockWriter();
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  // A block of `capacity` bytes to fill: a written one, or else a new one; empty when memory runs
  // out. Waits while the limit allows no new block and the writer is still at work.
  CacheBlock takeBlock(int64 capacity);
  // Keeps a block that was not handed over for reuse.
  void giveBack(CacheBlock block);
  // Queues the block's first `size` bytes for `offset` of the data file.
  Ticket submit(int64 offset, CacheBlock block, int64 size, Done done);
  // Returns once the block of the ticket and every block before it are written.
  void waitFor(Ticket ticket);

 private:
  struct Job {
    Ticket ticket;
    int64 offset;
    CacheBlock block;
    int64 size;
    Done done;
  };

  void run();
  // A kept block of that capacity; empty when there is none.
  CacheBlock takeSpare(int64 capacity);

  const std::shared_ptr<TargetFile> file_;
  const int64 memory_limit_;
  std::mutex mutex_;
  std::condition_variable queued_;
  std::condition_variable written_;
  std::deque<Job> jobs_;
  std::vector<CacheBlock> spare_;
  // Bytes of every block handed out and not freed.
  int64 allocated_bytes_ = 0;
  Ticket last_submitted_ = 0;
  Ticket last_written_ = 0;
  bool stopping_ = false;
  // Last, so that it starts once the fields above exist.
  std::thread thread_;
};

}  // namespace segdl
