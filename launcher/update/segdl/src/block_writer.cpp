#include "block_writer.h"

#include "target_file.h"

namespace segdl {

BlockWriter::BlockWriter(std::shared_ptr<TargetFile> file) : file_(std::move(file)), thread_(&BlockWriter::run, this) {}

BlockWriter::~BlockWriter() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  queued_.notify_one();
  thread_.join();
}

BlockWriter::Ticket BlockWriter::submit(int64 offset, const char* data, int64 size, Done done) {
  Ticket ticket = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ticket = ++last_submitted_;
    blocks_.push_back({ticket, offset, data, size, std::move(done)});
  }
  queued_.notify_one();
  return ticket;
}

void BlockWriter::waitFor(Ticket ticket) {
  std::unique_lock<std::mutex> lock(mutex_);
  written_.wait(lock, [&] { return last_written_ >= ticket; });
}

bool BlockWriter::written(Ticket ticket) {
  std::lock_guard<std::mutex> lock(mutex_);
  return last_written_ >= ticket;
}

void BlockWriter::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    queued_.wait(lock, [&] { return stopping_ || !blocks_.empty(); });
    if (blocks_.empty()) return;
    Block block = std::move(blocks_.front());
    blocks_.pop_front();
    lock.unlock();
    const int64 written = file_ ? file_->write(block.offset, block.data, block.size) : 0;
    // The index needs these bytes on the device: going there now, while the transfers run,
    // spares the sync before the index most of its wait.
    if (file_) file_->startWriteback(block.offset, written);
    if (block.done) block.done(written);
    lock.lock();
    last_written_ = block.ticket;
    written_.notify_all();
  }
}

}  // namespace segdl
