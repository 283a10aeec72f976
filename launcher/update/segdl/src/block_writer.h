// Writes the slices' full cache blocks into the data file on a thread of its own, so that the
// transfers go on receiving while the disk takes the bytes. Blocks are written one at a time, in
// the order they were handed over.
//
// Threads: submit() and waitFor() are for the download's task thread. The writer thread tells each
// block's done functor how many bytes reached the file, with no lock held, before the block counts
// as written. The destructor writes what is still queued, then stops and joins the thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "segdl/types.h"

namespace segdl {

class TargetFile;

class BlockWriter {
 public:
  // Numbers the handed-over blocks from 1; 0 stands for no block.
  using Ticket = std::uint64_t;
  using Done = std::function<void(int64 written)>;

  explicit BlockWriter(std::shared_ptr<TargetFile> file);
  ~BlockWriter();
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  // Queues `size` bytes for `offset` of the data file. They must stay untouched until waitFor()
  // of the returned ticket has returned.
  Ticket submit(int64 offset, const char* data, int64 size, Done done);
  // Returns once the block of the ticket and every block before it are written.
  void waitFor(Ticket ticket);
  // Whether waitFor() would return at once.
  bool written(Ticket ticket);

 private:
  struct Block {
    Ticket ticket;
    int64 offset;
    const char* data;
    int64 size;
    Done done;
  };

  void run();

  const std::shared_ptr<TargetFile> file_;
  std::mutex mutex_;
  std::condition_variable queued_;
  std::condition_variable written_;
  std::deque<Block> blocks_;
  Ticket last_submitted_ = 0;
  Ticket last_written_ = 0;
  bool stopping_ = false;
  // Last, so that it starts once the fields above exist.
  std::thread thread_;
};

}  // namespace segdl
