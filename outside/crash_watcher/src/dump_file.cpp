/*
 * Encodes a crash as a little-endian binary dump and writes it to disk. Writer collects the bytes.
 * Each Put helper opens a section with BeginSection, appends its fields and closes it with
 * EndSection, which patches the section's size in place, so sections cannot nest. EncodeDump
 * writes the crash and registers sections, one section per thread and per module, and the entries
 * section only for a registered client. Finish then puts the magic, the version and the section
 * count in front. WriteDumpFile stores the result through a temporary file.
 */
#include "dump_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <type_traits>

#include "posix/unique_fd.h"

namespace crash_watcher {
namespace {

using GAMELAUNCHER::crash_wire::CrashMessage;
using GAMELAUNCHER::crash_wire::kMaxRegisters;

class Writer {
 public:
  template <typename Number>
  void Put(Number value) {
    // Only integers are accepted. Each byte is taken by shifting, so the byte order does not
    // depend on the host.
    static_assert(std::is_integral_v<Number>);
    for (std::size_t i = 0; i < sizeof(Number); ++i) {
      // The value is widened to 64 bits first. A negative signed value sign-extends, and only its
      // low sizeof(Number) bytes are kept; for example, int16 -2 gives FE FF.
      bytes_ += static_cast<char>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xFF);  // little-endian
    }
  }
  // text in a field of `size` bytes, NUL-padded (and cut to fit)
  void PutField(const std::string& text, std::size_t size) {
    // Longer text is cut and shorter text is padded, so PutField("ab", 4) gives a, b, NUL, NUL.
    // Text that fills the field leaves no NUL.
    std::string field = text.substr(0, size);
    field.resize(size, '\0');
    bytes_ += field;
  }
  void PutBytes(const std::string& bytes) { bytes_ += bytes; }

  // A section: its header now, its size filled in by EndSection.
  void BeginSection(SectionType type) {
    // The section header is the type (4 bytes), a zero (4 bytes), then an 8-byte size placeholder
    // whose offset is remembered.
    Put(static_cast<std::uint32_t>(type));
    Put(std::uint32_t{0});
    sizeAt_ = bytes_.size();
    Put(std::uint64_t{0});
    ++sections_;
  }
  void EndSection() {
    // The size counts only the bytes after the size field. sizeAt_ holds a single offset, so a
    // nested BeginSection would overwrite it.
    std::uint64_t size = bytes_.size() - sizeAt_ - sizeof(std::uint64_t);
    for (std::size_t i = 0; i < sizeof size; ++i) bytes_[sizeAt_ + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
  }

  std::string Finish() {
    // The 8 magic bytes are written without a NUL, then the version and the section count at 32
    // bits each, giving 16 bytes before the first section.
    std::string header(kDumpMagic, sizeof kDumpMagic);
    Writer numbers;
    numbers.Put(kDumpVersion);
    numbers.Put(sections_);
    return header + numbers.bytes_ + bytes_;
  }

 private:
  std::string bytes_;
  std::size_t sizeAt_ = 0;
  std::uint32_t sections_ = 0;
};

void PutCrash(Writer& out, const DumpContent& content, bool memoryUnreadable) {
  const CrashMessage& crash = *content.crash;
  out.BeginSection(SectionType::Crash);
  // The pid is written as 32 bits and the time as signed 64 bits, followed by the
  // memory-unreadable flag and a zero.
  out.Put(static_cast<std::uint32_t>(content.processId));
  out.Put(crash.threadId);
  out.Put(crash.signal);
  out.Put(crash.code);
  out.Put(crash.faultAddress);
  out.Put(crash.cause);
  out.Put(crash.arch);
  out.Put(static_cast<std::int64_t>(content.time));
  out.Put(std::uint32_t{memoryUnreadable ? 1u : 0u});
  out.Put(std::uint32_t{0});
  out.EndSection();
}

void PutRegisters(Writer& out, const CrashMessage& crash) {
  // The client's registerCount is capped at kMaxRegisters, so a larger count never indexes past
  // the registers array.
  std::uint32_t count = std::min<std::uint32_t>(crash.registerCount, kMaxRegisters);
  out.BeginSection(SectionType::Registers);
  out.Put(count);
  out.Put(std::uint32_t{0});
  for (std::uint32_t i = 0; i < count; ++i) {
    // Each name is read up to its first NUL within its field, then written back into a field of
    // the same size.
    out.PutField(std::string(crash.registers[i].name, strnlen(crash.registers[i].name, sizeof crash.registers[i].name)),
                 sizeof crash.registers[i].name);
    out.Put(crash.registers[i].value);
  }
  out.EndSection();
}

void PutThread(Writer& out, const ThreadImage& thread) {
  out.BeginSection(SectionType::Thread);
  out.Put(thread.threadId);
  // The flags are bit 0 for the crashing thread and bit 1 for a known stack pointer; both together
  // give 3.
  out.Put(std::uint32_t{(thread.crashing ? 1u : 0u) | (thread.stackPointerKnown ? 2u : 0u)});
  out.PutField(thread.name, 16);
  out.Put(thread.stackPointer);
  out.Put(thread.instructionPointer);
  out.Put(thread.stackAddress);
  // The stack's length comes before its bytes so that a reader can find where the next section
  // starts. Module paths do the same with a 32-bit length.
  out.Put(static_cast<std::uint64_t>(thread.stack.size()));
  out.PutBytes(thread.stack);
  out.EndSection();
}

void PutModule(Writer& out, const ModuleImage& module) {
  out.BeginSection(SectionType::Module);
  out.Put(module.start);
  out.Put(module.end);
  out.Put(module.offset);
  out.PutField(module.permissions, 4);
  out.Put(static_cast<std::uint32_t>(module.path.size()));
  out.PutBytes(module.path);
  out.EndSection();
}

void PutEntries(Writer& out, const GAMELAUNCHER::CustomInfoEntries& entries) {
  out.BeginSection(SectionType::Entries);
  out.Put(static_cast<std::uint32_t>(entries.size()));
  out.Put(std::uint32_t{0});
  for (const GAMELAUNCHER::CustomInfoEntry& entry : entries) {
    // Every unit of an entry's name and value is written as a 16-bit number, with no length
    // prefix.
    for (char16_t unit : entry.name) out.Put(static_cast<std::uint16_t>(unit));
    for (char16_t unit : entry.value) out.Put(static_cast<std::uint16_t>(unit));
  }
  out.EndSection();
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    // A signal causes a retry; any other error, or a write of zero bytes, fails the whole write.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

std::string EncodeDump(const DumpContent& content) {
  Writer out;
  PutCrash(out, content, content.image->memoryUnreadable);
  PutRegisters(out, *content.crash);
  for (const ThreadImage& thread : content.image->threads) PutThread(out, thread);
  for (const ModuleImage& module : content.image->modules) PutModule(out, module);
  if (content.entries) PutEntries(out, *content.entries);
  return out.Finish();
}

bool WriteDumpFile(const std::string& folder, const std::string& id, const std::string& bytes) {
  std::error_code error;
  // A failure here is not reported; it shows up as the open below failing.
  std::filesystem::create_directories(folder, error);
  const std::string target = folder + "/" + id + ".dmp";
  const std::string temporary = target + ".tmp";
  // O_EXCL with O_NOFOLLOW refuses an existing file or link at the temporary path, and mode 0600
  // gives access to the owner only.
  posix::UniqueFd file(open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!file) return false;
  // The data is synced before the rename, so the final name never refers to unsynced content. On
  // any failure the temporary file is removed and no .dmp file appears.
  bool written = WriteAll(file.get(), bytes) && fsync(file.get()) == 0 && file.close() &&
                 rename(temporary.c_str(), target.c_str()) == 0;
  if (!written) {
    unlink(temporary.c_str());
    return false;
  }
  posix::UniqueFd parent(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (parent) fsync(parent.get());  // the rename itself
  return true;
}

}  // namespace crash_watcher
