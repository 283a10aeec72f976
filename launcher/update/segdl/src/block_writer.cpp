#include "block_writer.h"

#include <new>

#include "target_file.h"

namespace segdl {

BlockWriter::BlockWriter(std::shared_ptr<TargetFile> file, int64 queueLimit)
    : file_(std::move(file)), queue_limit_(queueLimit), thread_(&BlockWriter::run, this) {}

BlockWriter::~BlockWriter() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  queued_.notify_one();
  thread_.join();
}

CacheBlock BlockWriter::takeBlock(int64 capacity) {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // An empty queue takes any block, or a block larger than the limit would wait for ever.
    written_.wait(lock, [&] { return queued_bytes_ == 0 || queued_bytes_ + capacity <= queue_limit_; });
    for (auto it = spare_.begin(); it != spare_.end(); ++it) {
      if (it->capacity != capacity) continue;
      CacheBlock block = std::move(*it);
      spare_.erase(it);
      spare_bytes_ -= capacity;
      return block;
    }
  }
  // Default-initialised: the pages are touched only when bytes arrive.
  CacheBlock block{std::unique_ptr<char[]>(new (std::nothrow) char[static_cast<size_t>(capacity)]), capacity};
  if (!block) block.capacity = 0;
  return block;
}

void BlockWriter::keep(CacheBlock block) {
  if (!block || spare_bytes_ + block.capacity > queue_limit_) return;
  spare_bytes_ += block.capacity;
  spare_.push_back(std::move(block));
}

void BlockWriter::giveBack(CacheBlock block) {
  std::lock_guard<std::mutex> lock(mutex_);
  keep(std::move(block));
}

BlockWriter::Ticket BlockWriter::submit(int64 offset, CacheBlock block, int64 size, Done done) {
  Ticket ticket = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ticket = ++last_submitted_;
    queued_bytes_ += size;
    jobs_.push_back({ticket, offset, std::move(block), size, std::move(done)});
  }
  queued_.notify_one();
  return ticket;
}

void BlockWriter::waitFor(Ticket ticket) {
  std::unique_lock<std::mutex> lock(mutex_);
  written_.wait(lock, [&] { return last_written_ >= ticket; });
}

void BlockWriter::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    queued_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    const int64 written = file_ ? file_->write(job.offset, job.block.bytes.get(), job.size) : 0;
    // The index needs these bytes on the device: going there now, while the transfers run,
    // spares the sync before the index most of its wait.
    if (file_) file_->startWriteback(job.offset, written);
    if (job.done) job.done(written);
    lock.lock();
    keep(std::move(job.block));
    queued_bytes_ -= job.size;
    last_written_ = job.ticket;
    written_.notify_all();
  }
}

}  // namespace segdl
