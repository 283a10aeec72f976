/*
 * Checks TargetFile, the file a download writes into, and the digest helpers that hash a finished
 * file. A TargetFile is created at a fixed size or opened, takes writes at absolute offsets while
 * open, reports its size, and can be moved over a target path. computeFileHash and computeFileMd5
 * work from the path whether or not the handle is open, and ComputeDigest checks the options' stop
 * events so hashing can be cancelled. Sha1Digest is also driven directly, by chunks and by file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "file_digest.h"
#include "kit/temp_world.h"
#include "options.h"
#include "sha1_digest.h"
#include "target_file.h"

namespace {

namespace fs = std::filesystem;

TEST(SegdlTargetFileTest, CreateOpensAtFullSizeOnlyOnce) {
  kit::TempWorld world;
  // The path runs through a sub directory the test never makes, and create still succeeds.
  segdl::TargetFile file(world.root() + "/sub/data.segdl");
  ASSERT_TRUE(file.create(100));
  EXPECT_EQ(file.fileSize(), 100);
  // On a handle that is already open, a second create and an open both fail and leave the size at
  // 100.
  EXPECT_FALSE(file.create(5)) << "already open";
  EXPECT_FALSE(file.open());
  EXPECT_EQ(file.fileSize(), 100);

  segdl::TargetFile negative(world.Path("negative.segdl"));
  // A negative size is accepted and yields an empty file.
  ASSERT_TRUE(negative.create(-5));
  EXPECT_EQ(negative.fileSize(), 0);
}

TEST(SegdlTargetFileTest, WritesAtPositionsAndRefusesWhatItCannotWrite) {
  kit::TempWorld world;
  const std::string path = world.Path("data.segdl");
  segdl::TargetFile file(path);
  const char bytes[] = "abcdef";
  // Before create the handle is closed, so writes are refused with 0 bytes.
  EXPECT_EQ(file.write(0, bytes, 3), 0) << "closed";
  ASSERT_TRUE(file.create(10));
  // Trace: offsets 4-6 get "abc", 7-9 "def", 0-1 "ab", and later 2-3 "xy", which gives
  // "abxyabcdef".
  EXPECT_EQ(file.write(4, bytes, 3), 3);
  EXPECT_EQ(file.write(7, bytes + 3, 3), 3);
  EXPECT_EQ(file.write(0, bytes, 2), 2);
  // A zero length, a null buffer or a negative offset each write nothing and return 0.
  EXPECT_EQ(file.write(0, bytes, 0), 0);
  EXPECT_EQ(file.write(0, nullptr, 3), 0);
  EXPECT_EQ(file.write(-1, bytes, 3), 0);
  EXPECT_EQ(file.fileSize(), 10);
  EXPECT_EQ(file.write(2, "xy", 2), 2) << "the size query left the position alone";
  file.close();
  EXPECT_EQ(kit::ReadFile(path), std::string("abxyabcdef", 10));
  // After close, fileSize reads the size from disk, and open reattaches to the existing file.
  EXPECT_EQ(file.fileSize(), 10);
  EXPECT_TRUE(file.open());
}

TEST(SegdlTargetFileTest, MoveToTargetReplacesAndKeepsTheOldPath) {
  kit::TempWorld world;
  const std::string path = world.Path("data.segdl");
  const std::string target = world.WriteFile("game.zip", "old target");
  segdl::TargetFile file(path);
  ASSERT_TRUE(file.create(3));
  file.write(0, "new", 3);
  // An existing target is replaced; filePath keeps naming the data path, and nothing remains there
  // afterwards.
  ASSERT_TRUE(file.moveToTarget(target));
  EXPECT_EQ(kit::ReadFile(target), "new");
  EXPECT_EQ(file.filePath(), path);
  EXPECT_EQ(file.fileSize(), -1) << "closed, and nothing is left at the old path";
}

struct DigestCase {
  segdl::HashType type;
  std::string content;
  std::string digest;
};

TEST(SegdlDigestTest, EveryTypeGivesItsLowerCaseText) {
  kit::TempWorld world;
  // Each case is hashed twice: once by path from a closed handle, once through an open handle, and
  // both must give the same lower-case hex.
  const std::vector<DigestCase> cases = {
      {segdl::MD5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
      {segdl::MD5, "", "d41d8cd98f00b204e9800998ecf8427e"},
      {segdl::CRC32, "abc", "352441c2"},
      {segdl::CRC32, "x31", "001685f0"},
      {segdl::CRC32, "", "00000000"},
      {segdl::SHA1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {segdl::SHA1, "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {segdl::SHA256, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {segdl::SHA256, "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
  };
  for (const DigestCase& c : cases) {
    const std::string path = world.WriteFile("in.bin", c.content);
    segdl::Options options;
    // Options start with their own stop event set, which cancels hashing, so it is cleared first.
    options.own_stop_event.unset();
    options.hash_type = c.type;
    segdl::TargetFile closed(path);
    std::string text;
    EXPECT_EQ(closed.computeFileHash(&options, text), segdl::SUCCESSED);
    EXPECT_EQ(text, c.digest) << c.type << " of '" << c.content << "'";

    segdl::TargetFile open(path);
    ASSERT_TRUE(open.open());
    text.clear();
    EXPECT_EQ(open.computeFileHash(&options, text), segdl::SUCCESSED);
    EXPECT_EQ(text, c.digest) << "through the open handle";
  }
}

TEST(SegdlDigestTest, Md5WhateverTheTypeUnknownTypeAndMissingFile) {
  kit::TempWorld world;
  const std::string path = world.WriteFile("in.bin", "abc");
  segdl::Options options;
  options.own_stop_event.unset();
  options.hash_type = segdl::SHA256;
  segdl::TargetFile file(path);
  std::string text = "unchanged";
  // computeFileMd5 gives MD5 even though hash_type asks for SHA256.
  EXPECT_EQ(file.computeFileMd5(&options, text), segdl::SUCCESSED);
  EXPECT_EQ(text, "900150983cd24fb0d6963f7d28e17f72");

  text = "unchanged";
  // The cast value 4 fails with CALCULATE_HASH_FAILED, as does a missing file, and on failure text
  // keeps its old value.
  options.hash_type = static_cast<segdl::HashType>(4);
  EXPECT_EQ(file.computeFileHash(&options, text), segdl::CALCULATE_HASH_FAILED);
  segdl::TargetFile missing(world.Path("missing.bin"));
  options.hash_type = segdl::MD5;
  EXPECT_EQ(missing.computeFileHash(&options, text), segdl::CALCULATE_HASH_FAILED);
  EXPECT_EQ(text, "unchanged");
}

TEST(SegdlDigestTest, StopEventsCancelBeforeTheNextChunk) {
  kit::TempWorld world;
  const std::string path = world.WriteFile("big.bin", std::string(10000, 'z'));
  std::string text = "unchanged";

  segdl::Options stopped;  // its own stop event starts set: no run owns it
  // With its own stop event still set, ComputeDigest cancels before hashing anything.
  EXPECT_EQ(segdl::ComputeDigest(path, segdl::MD5, &stopped, text), segdl::CANCELED);

  segdl::Options withCaller;
  withCaller.own_stop_event.unset();
  // A set caller stop event cancels too, even with the own event cleared.
  segdl::Event callerStop(true);
  withCaller.caller_stop_event = &callerStop;
  EXPECT_EQ(segdl::ComputeDigest(path, segdl::SHA1, &withCaller, text), segdl::CANCELED);
  EXPECT_EQ(text, "unchanged");

  EXPECT_EQ(segdl::ComputeDigest(path, segdl::MD5, nullptr, text), segdl::SUCCESSED) << "no options, no stop";
}

TEST(SegdlSha1DigestTest, ReportsHexAndDecimalAndHashesFiles) {
  kit::TempWorld world;
  segdl::Sha1Digest digest;
  digest.update(reinterpret_cast<const unsigned char*>("ab"), 2);
  digest.update(reinterpret_cast<const unsigned char*>("c"), 1);
  digest.final();
  EXPECT_EQ(digest.report(segdl::Sha1Digest::REPORT_HEX), "a9993e364706816aba3e25717850c26c9cd0d89d");
  // REPORT_DIGIT prints each of the 20 bytes in decimal, run together: the first byte 0xa9 becomes
  // "169".
  EXPECT_EQ(digest.report(segdl::Sha1Digest::REPORT_DIGIT), "1691536254716129106186623711312080194108156208216157");
  unsigned char raw[20];
  // After final, getHash copies out the 20 raw digest bytes.
  ASSERT_TRUE(digest.getHash(raw));
  EXPECT_EQ(raw[0], 0xa9);

  const std::string path = world.WriteFile("abc.txt", "abc");
  segdl::Sha1Digest fromFile;
  ASSERT_TRUE(fromFile.hashFile(path));
  EXPECT_EQ(fromFile.report(), "a9993e364706816aba3e25717850c26c9cd0d89d");
  // hashFile returns false when the file cannot be read.
  EXPECT_FALSE(fromFile.hashFile(world.Path("missing")));
}

}  // namespace
