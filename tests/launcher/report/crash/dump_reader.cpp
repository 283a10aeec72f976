/*
 * Parses crash dump bytes into a Dump for tests. A dump is a 16-byte file header followed by
 * sections, each with its own 16-byte header of type, padding and size. ParseDump walks the
 * section headers and gives each section body a Reader bounded to that body. ReadSection then
 * decodes the known types into the one shared Dump, so threads, modules, registers and entries add
 * up across sections. Reader is a little-endian cursor whose failure flag is sticky, so a run of
 * reads can be checked once at the end.
 */
#include "crash/dump_reader.h"

#include <cstring>

namespace crash_test {
namespace {

class Reader {
 public:
  // The end is exclusive, and only a reference to the bytes is kept, so they must outlive the
  // reader.
  Reader(const std::string& bytes, std::size_t begin, std::size_t end) : bytes_(bytes), at_(begin), end_(end) {}

  bool ok() const { return ok_; }
  bool AtEnd() const { return at_ == end_; }

  template <typename Number>
  Number Get() {
    std::uint64_t value = 0;
    if (!Has(sizeof(Number))) return 0;
    for (std::size_t i = 0; i < sizeof(Number); ++i) {
      value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
    }
    at_ += sizeof(Number);
    return static_cast<Number>(value);
  }
  std::string Bytes(std::uint64_t size) {
    // A short read returns empty and does not move the cursor, but it marks the reader failed.
    if (!Has(size)) return {};
    std::string taken = bytes_.substr(at_, static_cast<std::size_t>(size));
    at_ += static_cast<std::size_t>(size);
    return taken;
  }
  // A NUL-padded field, without its padding.
  std::string Field(std::size_t size) {
    std::string field = Bytes(size);
    // Cuts at the first NUL, or keeps the whole field if there is none; for example, an 8-byte
    // field holding rip and five NULs gives rip.
    return field.substr(0, strnlen(field.c_str(), field.size()));
  }
  // A UTF-16LE field of `units` units, up to its first NUL.
  std::u16string Utf16Field(std::size_t units) {
    std::u16string text;
    bool ended = false;
    // Every unit is read, even after the NUL, so the cursor always moves the field's full width of
    // 2*units bytes; for example, 3 units a, 0, b give a and consume 6 bytes.
    for (std::size_t i = 0; i < units; ++i) {
      auto unit = static_cast<char16_t>(Get<std::uint16_t>());
      ended = ended || unit == 0;
      if (!ended) text += unit;
    }
    return text;
  }

 private:
  bool Has(std::uint64_t size) {
    // at_ never passes end_, so the subtraction cannot wrap; once ok_ is false it stays false.
    ok_ = ok_ && size <= end_ - at_;
    return ok_;
  }

  const std::string& bytes_;
  std::size_t at_;
  std::size_t end_;
  bool ok_ = true;
};

bool ReadSection(std::uint32_t type, Reader& in, Dump& dump) {
  switch (type) {
    case 1: {
      DumpCrash crash;
      crash.processId = in.Get<std::uint32_t>();
      crash.threadId = in.Get<std::uint32_t>();
      crash.signal = in.Get<std::int32_t>();
      crash.code = in.Get<std::int32_t>();
      crash.faultAddress = in.Get<std::uint64_t>();
      crash.cause = in.Get<std::uint32_t>();
      crash.arch = in.Get<std::uint32_t>();
      crash.time = in.Get<std::int64_t>();
      crash.flags = in.Get<std::uint32_t>();
      // Trailing padding of the crash record, read so that the section is used up exactly.
      in.Get<std::uint32_t>();
      dump.crash = crash;
      break;
    }
    case 2: {
      auto count = in.Get<std::uint32_t>();
      // Padding after the count.
      in.Get<std::uint32_t>();
      // Stops as soon as a read fails, so a huge count in a short section ends quickly.
      for (std::uint32_t i = 0; i < count && in.ok(); ++i) {
        std::string name = in.Field(8);
        dump.registers[name] = in.Get<std::uint64_t>();
      }
      break;
    }
    case 3: {
      DumpThread thread;
      thread.threadId = in.Get<std::uint32_t>();
      thread.flags = in.Get<std::uint32_t>();
      thread.name = in.Field(16);
      thread.stackPointer = in.Get<std::uint64_t>();
      thread.instructionPointer = in.Get<std::uint64_t>();
      thread.stackAddress = in.Get<std::uint64_t>();
      // The stack has a 64-bit length in front of it; a length past the section end fails the
      // reader and leaves the stack empty.
      thread.stack = in.Bytes(in.Get<std::uint64_t>());
      dump.threads.push_back(thread);
      break;
    }
    case 4: {
      DumpModule module;
      module.start = in.Get<std::uint64_t>();
      module.end = in.Get<std::uint64_t>();
      module.offset = in.Get<std::uint64_t>();
      module.permissions = in.Field(4);
      module.path = in.Bytes(in.Get<std::uint32_t>());
      dump.modules.push_back(module);
      break;
    }
    case 5: {
      auto count = in.Get<std::uint32_t>();
      in.Get<std::uint32_t>();
      for (std::uint32_t i = 0; i < count && in.ok(); ++i) {
        DumpEntry entry;
        entry.name = in.Utf16Field(64);
        entry.value = in.Utf16Field(1024);
        dump.entries.push_back(entry);
      }
      break;
    }
    default:
      return true;  // unknown sections are skipped by their size
  }
  // A known section must be read with no shortfall and must end exactly at its declared size, so
  // leftover bytes inside it reject the dump.
  return in.ok() && in.AtEnd();
}

}  // namespace

std::optional<Dump> ParseDump(const std::string& bytes) {
  Reader header(bytes, 0, bytes.size());
  // Eight magic bytes, then version 1. On short input Bytes returns empty, which fails the
  // comparison.
  if (header.Bytes(8) != "DVCRDUMP" || header.Get<std::uint32_t>() != 1) return std::nullopt;
  auto sections = header.Get<std::uint32_t>();
  // The header is 8 + 4 + 4 bytes.
  std::size_t at = 16;
  Dump dump;
  for (std::uint32_t i = 0; i < sections; ++i) {
    Reader sectionHeader(bytes, at, bytes.size());
    auto type = sectionHeader.Get<std::uint32_t>();
    sectionHeader.Get<std::uint32_t>();
    auto size = sectionHeader.Get<std::uint64_t>();
    // The ok check comes first. If fewer than 16 bytes remain, the header read fails, and the
    // subtraction, which would wrap, is never reached.
    if (!sectionHeader.ok() || size > bytes.size() - at - 16) return std::nullopt;
    Reader section(bytes, at + 16, at + 16 + static_cast<std::size_t>(size));
    if (!ReadSection(type, section, dump)) return std::nullopt;
    // Unknown types also end up here: the position moves by the declared size, whatever the body
    // held.
    at += 16 + static_cast<std::size_t>(size);
  }
  // Rejects a header cut short before its section count, and any bytes after the last section.
  if (!header.ok() || at != bytes.size()) return std::nullopt;
  return dump;
}

}  // namespace crash_test
