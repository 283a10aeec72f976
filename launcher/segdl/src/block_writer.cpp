#include "block_writer.h"

#include <new>

#include "target_file.h"

namespace segdl {

BlockWriter::BlockWriter(std::shared_ptr<TargetFile> file, int64 memoryLimit)
    : file_(std::move(file)), memory_limit_(memoryLimit), thread_(&BlockWriter::run, this) {}

BlockWriter::~BlockWriter() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  queued_.notify_one();
  thread_.join();
}

CacheBlock BlockWriter::takeSpare(int64 capacity) {
  for (auto it = spare_.begin(); it != spare_.end(); ++it) {
    if (it->capacity != capacity) continue;
    CacheBlock block = std::move(*it);
    spare_.erase(it);
    return block;
  }
  return CacheBlock();
}

CacheBlock BlockWriter::takeBlock(int64 capacity) {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      if (CacheBlock spare = takeSpare(capacity)) return spare;
      // Kept blocks of another size make room first.
      while (allocated_bytes_ + capacity > memory_limit_ && !spare_.empty()) {
        allocated_bytes_ -= spare_.back().capacity;
        spare_.pop_back();
      }
      // With nothing left to write, no block would come back: the limit gives way.
      if (allocated_bytes_ + capacity <= memory_limit_ || last_written_ == last_submitted_) break;
      written_.wait(lock);
    }
    allocated_bytes_ += capacity;
  }
  // Default-initialised: the pages are touched only when bytes arrive.
  CacheBlock block{std::unique_ptr<char[]>(new (std::nothrow) char[static_cast<size_t>(capacity)]), capacity};
  if (block) return block;
  std::lock_guard<std::mutex> lock(mutex_);
  allocated_bytes_ -= capacity;
  return CacheBlock();
}

void BlockWriter::giveBack(CacheBlock block) {
  if (!block) return;
  std::lock_guard<std::mutex> lock(mutex_);
  spare_.push_back(std::move(block));
}

BlockWriter::Ticket BlockWriter::submit(int64 offset, CacheBlock block, int64 size, Done done) {
  Ticket ticket = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ticket = ++last_submitted_;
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
    if (job.block) spare_.push_back(std::move(job.block));
    last_written_ = job.ticket;
    written_.notify_all();
  }
}

}  // namespace segdl
