/*
 * Tests SliceManager directly, driven by an Options object the fixture fills in. The tests cover
 * cutting a file into slices by policy, writing the index beside the target, restoring from the
 * index, and rejecting an index or data file that no longer fits. They also check that the index
 * is replaced whole and that totals and hashes are verified by policy. Make registers each manager
 * so TearDown can release it. ValidIndex writes a real index through a manager and returns its
 * JSON, which a test can edit and write back behind the magic prefix.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "kit/temp_world.h"
#include "options.h"
#include "slice_manager.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The first and last byte offsets of a slice, both inclusive; an end of -1 marks a slice without a
// known end.
struct Range {
  long long begin;
  long long end;
  bool operator==(const Range& other) const { return begin == other.begin && end == other.end; }
};

// Lets gtest print a range as begin~end in failure messages.
std::ostream& operator<<(std::ostream& out, const Range& range) { return out << range.begin << "~" << range.end; }

class SegdlSliceManagerTest : public testing::Test {
 protected:
  // Each test gets a target inside its own temp world, and verbose lines are gathered into log so
  // tests can search them.
  void SetUp() override {
    options.url = "http://127.0.0.1:9/file";
    options.target_file_path = world.Path("dl/game.zip");
    options.verbose_functor = [this](const std::string& line) { log += line; };
    options.own_stop_event.unset();  // as while a run goes on
  }
  // The redirect argument becomes the manager's redirect_url. Its default equals the url, so the
  // redirect check passes unless a test changes one of them.
  std::shared_ptr<segdl::SliceManager> Make(const std::string& redirect = "http://127.0.0.1:9/file") {
    auto manager = std::make_shared<segdl::SliceManager>(&options, redirect);
    managers.push_back(manager);
    return manager;
  }
  // Releases every manager made, including the one ValidIndex already released itself, so release
  // must tolerate a second call.
  void TearDown() override {
    for (auto& manager : managers) manager->release();
  }
  // Creates slices on a fresh manager over the shared data file and returns their ranges. The
  // first slice's index is 1 when ranges are used over a known size, and 0 for a single open
  // slice.
  std::vector<Range> Cut(long long size, bool acceptRanges = true) {
    auto manager = Make();
    manager->setOriginFileSize(size);
    EXPECT_EQ(manager->createSlices(acceptRanges), segdl::SUCCESSED);
    std::vector<Range> ranges;
    for (const auto& slice : manager->slices()) ranges.push_back({slice->begin(), slice->end()});
    if (!manager->slices().empty()) {
      EXPECT_EQ(manager->slices()[0]->index(), acceptRanges && size >= 0 ? 1 : 0);
    }
    return ranges;
  }
  std::string DataPath() const { return options.target_file_path + ".segdl"; }
  std::string IndexPath() const { return options.target_file_path + ".segindex"; }

  // A valid index of a 10-byte file in two slices, the first complete (no cache: straight to disk).
  Json ValidIndex() {
    // Two FIXED_COUNT slices over 10 bytes give 0~4 and 5~9. Appending 5 bytes fills the first, so
    // the index records capacity 5 for it and 0 for the second.
    auto manager = Make();
    manager->setOriginFileSize(10);
    manager->setContentMd5("ABCDEF");
    options.slice_policy = segdl::FIXED_COUNT;
    options.slice_policy_value = 2;
    EXPECT_EQ(manager->createSlices(true), segdl::SUCCESSED);
    manager->slices()[0]->appendData("01234", 5);
    EXPECT_TRUE(manager->writeIndexFile());
    manager->release();
    std::string text = kit::ReadFile(IndexPath());
    // The JSON starts right after the magic prefix.
    return Json::parse(text.substr(segdl::kIndexMagicLength));
  }
  void WriteIndex(const Json& index) { world.WriteFile("dl/game.zip.segindex", segdl::kIndexMagic + index.dump()); }

  kit::TempWorld world;
  segdl::Options options;
  std::string log;
  std::vector<std::shared_ptr<segdl::SliceManager>> managers;
};

// AUTO keeps 15728640 bytes as one slice and splits one byte more at 10485760. FIXED_COUNT 3 on 10
// bytes gives 3, 3 and 4 bytes, the last taking the remainder, while a count of 20 over 10 bytes
// yields no slices yet still succeeds. FIXED_SIZE 4 gives 4, 4 and 2 bytes.
TEST_F(SegdlSliceManagerTest, CutsByPolicy) {
  options.slice_policy = segdl::AUTO;
  EXPECT_EQ(Cut(15728640), (std::vector<Range>{{0, 15728639}}));
  EXPECT_EQ(Cut(15728641), (std::vector<Range>{{0, 10485759}, {10485760, 15728640}}));
  options.slice_policy = segdl::FIXED_COUNT;
  options.slice_policy_value = 3;
  EXPECT_EQ(Cut(10), (std::vector<Range>{{0, 2}, {3, 5}, {6, 9}}));
  options.slice_policy_value = 20;
  EXPECT_EQ(Cut(10), std::vector<Range>{});
  options.slice_policy = segdl::FIXED_SIZE;
  options.slice_policy_value = 4;
  EXPECT_EQ(Cut(10), (std::vector<Range>{{0, 3}, {4, 7}, {8, 9}}));
  EXPECT_EQ(Cut(-1), (std::vector<Range>{{0, -1}})) << "unknown size";
  EXPECT_EQ(Cut(10, false), (std::vector<Range>{{0, -1}})) << "ranges refused";
  // Checked after the last cut: the data file was sized to the 10 bytes even though ranges were
  // refused.
  EXPECT_EQ(fs::file_size(DataPath()), 10u) << "the data file has the full size from the start";
}

// The 29-character magic is followed by JSON with sorted keys and no whitespace. update_time is
// the write time in seconds, allowed within 5 s of now, and target_tmp_file_path is the data file.
TEST_F(SegdlSliceManagerTest, IndexIsTheMagicThenCompactSortedJson) {
  Json index = ValidIndex();
  const std::string text = kit::ReadFile(IndexPath());
  ASSERT_EQ(text.substr(0, 29), "SEGDL:SEGMENTED-DOWNLOAD(2.0)");
  const long long written = index["update_time"].get<long long>();
  EXPECT_LE(std::abs(static_cast<long long>(time(nullptr)) - written), 5);
  const std::string expected =
      "{\"content_md5\":\"ABCDEF\",\"file_size\":10,\"redirect_url\":\"http://127.0.0.1:9/file\","
      "\"slices\":[{\"begin\":0,\"capacity\":5,\"end\":4,\"index\":1},{\"begin\":5,\"capacity\":0,\"end\":9,"
      "\"index\":2}],\"target_tmp_file_path\":\"" +
      DataPath() + "\",\"update_time\":" + std::to_string(written) + ",\"url\":\"http://127.0.0.1:9/file\"}";
  EXPECT_EQ(text.substr(29), expected);
}

// Restoring the index ValidIndex wrote marks the full first slice COMPLETED and the empty second
// slice PENDING. It counts the 5 stored bytes as downloaded and takes the file size from the
// index.
TEST_F(SegdlSliceManagerTest, RestoresAValidIndex) {
  ValidIndex();
  auto manager = Make();
  ASSERT_EQ(manager->restoreFromIndex(10, "abcdef"), segdl::SUCCESSED) << log;
  ASSERT_EQ(manager->slices().size(), 2u);
  EXPECT_EQ(manager->slices()[0]->status(), segdl::Slice::COMPLETED);
  EXPECT_EQ(manager->slices()[1]->status(), segdl::Slice::PENDING);
  EXPECT_EQ(manager->downloadedBytes(), 5);
  EXPECT_EQ(manager->originFileSize(), 10);
  EXPECT_NE(log.find("Load exist slice success.\n"), std::string::npos);
}

// Each case starts from a fresh valid index, breaks one thing, and expects that result with no
// slices kept. With a 60 s expiry, an update_time 61 s old counts as TMP_FILE_EXPIRED. A remote
// size of 11 against the recorded 10, or a changed MD5, gives the same result.
TEST_F(SegdlSliceManagerTest, RejectsIndexesThatDoNotFit) {
  const long long now = static_cast<long long>(time(nullptr));
  struct Case {
    const char* name;
    std::function<void(Json&)> edit;  // null: the raw text below is the whole file
    std::string raw;
    segdl::Result expected;
    // The size the server reports now; only the size-changed case differs from the index's 10.
    long long remoteSize = 10;
  };
  // The first four raw cases break the format before any field is read: the magic cut one short,
  // another version, truncated JSON, and an array. The rest reach field checks. Slices must cover
  // the file from 0 to its last byte in order, with distinct indexes that fit an int, and with
  // whole-number capacities from 0 to the slice's length.
  const std::vector<Case> cases = {
      {"28 bytes", nullptr, std::string(segdl::kIndexMagic, 28), segdl::INVALID_INDEX_FORMAT},
      {"other version", nullptr, "SEGDL:SEGMENTED-DOWNLOAD(1.0){}", segdl::INVALID_INDEX_FORMAT},
      {"bad json", nullptr, std::string(segdl::kIndexMagic) + "{\"url\":", segdl::INVALID_INDEX_FORMAT},
      {"array", nullptr, std::string(segdl::kIndexMagic) + "[1,2]", segdl::INVALID_INDEX_FORMAT},
      {"slice without capacity", [](Json& j) { j["slices"][0].erase("capacity"); }, "", segdl::INVALID_INDEX_FORMAT},
      {"index as text", [](Json& j) { j["slices"][0]["index"] = "one"; }, "", segdl::INVALID_INDEX_FORMAT},
      {"expired", [now](Json& j) { j["update_time"] = now - 61; }, "", segdl::TMP_FILE_EXPIRED},
      {"size changed", [](Json&) {}, "", segdl::TMP_FILE_EXPIRED, 11},
      {"md5 changed", [](Json& j) { j["content_md5"] = "other"; }, "", segdl::TMP_FILE_EXPIRED},
      {"data file elsewhere",
       [this](Json& j) { j["target_tmp_file_path"] = world.WriteFile("elsewhere", "0123456789"); }, "",
       segdl::INVALID_INDEX_FORMAT},
      {"url changed", [](Json& j) { j["url"] = "http://127.0.0.1:9/other"; }, "", segdl::URL_DIFFERENT},
      {"redirect changed", [](Json& j) { j["redirect_url"] = "http://mirror/file"; }, "",
       segdl::REDIRECT_URL_DIFFERENT},
      // Edits that would make the slices describe bytes outside their place.
      {"capacity past its slice", [](Json& j) { j["slices"][0]["capacity"] = 6; }, "", segdl::INVALID_INDEX_FORMAT},
      {"negative capacity", [](Json& j) { j["slices"][1]["capacity"] = -1; }, "", segdl::INVALID_INDEX_FORMAT},
      {"fractional capacity", [](Json& j) { j["slices"][1]["capacity"] = 2.5; }, "", segdl::INVALID_INDEX_FORMAT},
      {"capacity as boolean", [](Json& j) { j["slices"][1]["capacity"] = true; }, "", segdl::INVALID_INDEX_FORMAT},
      {"begin after end", [](Json& j) { j["slices"][1]["begin"] = 9, j["slices"][1]["end"] = 5; }, "",
       segdl::INVALID_INDEX_FORMAT},
      {"end past the file", [](Json& j) { j["slices"][1]["end"] = 4294967295LL; }, "", segdl::INVALID_INDEX_FORMAT},
      {"end past 64 bits", nullptr, "", segdl::INVALID_INDEX_FORMAT},
      {"gap between slices", [](Json& j) { j["slices"][1]["begin"] = 6; }, "", segdl::INVALID_INDEX_FORMAT},
      {"overlapping slices", [](Json& j) { j["slices"][1]["begin"] = 4; }, "", segdl::INVALID_INDEX_FORMAT},
      {"first slice not at the start", [](Json& j) { j["slices"][0]["begin"] = 1; }, "", segdl::INVALID_INDEX_FORMAT},
      {"last slice short of the end", [](Json& j) { j["slices"][1]["end"] = 8; }, "", segdl::INVALID_INDEX_FORMAT},
      {"slices out of order", [](Json& j) { std::swap(j["slices"][0], j["slices"][1]); }, "",
       segdl::INVALID_INDEX_FORMAT},
      {"index twice", [](Json& j) { j["slices"][1]["index"] = 1; }, "", segdl::INVALID_INDEX_FORMAT},
      {"index past int", [](Json& j) { j["slices"][1]["index"] = 4294967298LL; }, "", segdl::INVALID_INDEX_FORMAT},
      {"open slice among closed ones", [](Json& j) { j["slices"][1]["end"] = -1; }, "", segdl::INVALID_INDEX_FORMAT},
      {"no slices", [](Json& j) { j["slices"] = Json::array(); }, "", segdl::INVALID_INDEX_FORMAT},
      {"slice not an object", [](Json& j) { j["slices"][1] = 5; }, "", segdl::INVALID_INDEX_FORMAT},
      {"time before 1970 by 64 bits", [](Json& j) { j["update_time"] = std::numeric_limits<long long>::min(); }, "",
       segdl::INVALID_INDEX_FORMAT},
      {"fractional file size", [](Json& j) { j["file_size"] = 10.0; }, "", segdl::INVALID_INDEX_FORMAT},
  };
  options.tmp_file_expired_time = 60;
  options.content_md5_enabled = true;
  for (const Case& c : cases) {
    Json index = ValidIndex();
    // Edit cases rewrite the index as JSON. The one case with neither an edit nor raw text is the
    // end-past-64-bits case, handled in the branch below.
    if (c.edit) {
      c.edit(index);
      WriteIndex(index);
    } else if (c.raw.empty()) {
      // Past what a 64-bit reader holds: the text is edited, since no JSON value can say it.
      std::string text = index.dump();
      const std::string end = "\"end\":9";
      // Twenty nines exceed any 64-bit integer, so the reader must reject the number rather than
      // wrap or clamp it.
      text.replace(text.find(end), end.size(), "\"end\":99999999999999999999");
      world.WriteFile("dl/game.zip.segindex", segdl::kIndexMagic + text);
    } else {
      world.WriteFile("dl/game.zip.segindex", c.raw);
    }
    // Clearing log makes a failure print only this case's lines.
    log.clear();
    auto manager = Make();
    EXPECT_EQ(manager->restoreFromIndex(c.remoteSize, "ABCDEF"), c.expected) << c.name << "\n" << log;
    EXPECT_TRUE(manager->slices().empty()) << c.name;
  }
  // With no index file at all, the result is OPEN_INDEX_FILE_FAILED rather than a format error.
  fs::remove(IndexPath());
  EXPECT_EQ(Make()->restoreFromIndex(10, "ABCDEF"), segdl::OPEN_INDEX_FILE_FAILED);
}

// A data file one byte short of the recorded 10 gives TMP_FILE_SIZE_ERROR, and a missing data file
// gives TMP_FILE_CANNOT_RW.
TEST_F(SegdlSliceManagerTest, RejectsAnUnusableDataFile) {
  Json index = ValidIndex();
  fs::resize_file(DataPath(), 9);
  EXPECT_EQ(Make()->restoreFromIndex(10, ""), segdl::TMP_FILE_SIZE_ERROR);
  fs::remove(DataPath());
  EXPECT_EQ(Make()->restoreFromIndex(10, ""), segdl::TMP_FILE_CANNOT_RW);
}

// An index 58 s old is within the 60 s limit, and a changed MD5 and redirect pass while their
// checks are off. With an expiry of -1, even an update_time of 0 passes, and two MD5s differing
// only in case match.
TEST_F(SegdlSliceManagerTest, ChecksThatAreSwitchedOffOrWithinLimitsAccept) {
  const long long now = static_cast<long long>(time(nullptr));
  options.tmp_file_expired_time = 60;
  Json index = ValidIndex();
  index["update_time"] = now - 58;
  index["content_md5"] = "other";
  index["redirect_url"] = "http://mirror/file";
  WriteIndex(index);
  options.content_md5_enabled = false;
  options.redirected_url_check_enabled = false;
  EXPECT_EQ(Make()->restoreFromIndex(10, "ABCDEF"), segdl::SUCCESSED) << log;

  options.tmp_file_expired_time = -1;
  options.content_md5_enabled = true;
  index = ValidIndex();
  index["update_time"] = 0;
  index["content_md5"] = "abcdef";
  WriteIndex(index);
  EXPECT_EQ(Make()->restoreFromIndex(10, "ABCDEF"), segdl::SUCCESSED) << "any age; MD5 compared without case";
}

// A reader of the index (the next run, after a crash at any moment) finds the old index or the
// new one, never a file cut short by a write in progress.
TEST_F(SegdlSliceManagerTest, IndexIsReplacedWholeNeverSeenHalfWritten) {
  // The writer thread replaces the index 300 times while this thread keeps reading it.
  ValidIndex();
  auto manager = Make();
  manager->setOriginFileSize(10);
  ASSERT_EQ(manager->createSlices(true), segdl::SUCCESSED);
  std::atomic<bool> writing{true};
  std::thread writer([&] {
    for (int i = 0; i < 300; ++i) manager->writeIndexFile();
    writing = false;
  });
  int reads = 0;
  int torn = 0;
  while (writing) {
    const std::string text = kit::ReadFile(IndexPath());
    ++reads;
    // A read counts as torn when it is no longer than the magic or its JSON does not parse.
    if (text.size() <= segdl::kIndexMagicLength || !Json::accept(text.substr(segdl::kIndexMagicLength))) ++torn;
  }
  writer.join();
  EXPECT_EQ(torn, 0) << "of " << reads << " reads";
  std::vector<std::string> leftovers;
  // Afterwards only the data file and the index may stand in the folder; any file a replacement
  // wrote on the side must be gone.
  for (const auto& entry : fs::directory_iterator(fs::path(IndexPath()).parent_path())) {
    leftovers.push_back(entry.path().filename().string());
  }
  std::sort(leftovers.begin(), leftovers.end());
  EXPECT_EQ(leftovers, (std::vector<std::string>{"game.zip.segdl", "game.zip.segindex"})) << "no temporary file stays";
}

// The index path is the target plus .segindex, also for a target directly under "/", where the
// folder part is "/" itself.
TEST_F(SegdlSliceManagerTest, TheIndexStandsBesideItsTargetEvenInTheRootFolder) {
  options.target_file_path = "/game.zip";
  EXPECT_EQ(Make()->indexFilePath(), "/game.zip.segindex");
  options.target_file_path = world.Path("dl/game.zip");
  EXPECT_EQ(Make()->indexFilePath(), world.Path("dl/game.zip.segindex"));
}

// verifyResult fails with SLICE_DOWNLOAD_FAILED while bytes are missing. Once all 3 bytes are in,
// WHEN_SIZE_UNKNOWN skips the digest because the size is known. ALWAYS compares the digest only
// when verifyResult is passed true: it fails on a wrong value and passes with the MD5 of "abc"
// once flushSlices has put the bytes on disk.
TEST_F(SegdlSliceManagerTest, VerifiesTotalsAndHashesByPolicy) {
  auto manager = Make();
  manager->setOriginFileSize(3);
  ASSERT_EQ(manager->createSlices(true), segdl::SUCCESSED);
  EXPECT_EQ(manager->verifyResult(true), segdl::SLICE_DOWNLOAD_FAILED);
  manager->slices()[0]->appendData("abc", 3);

  options.hash_value = "0000";
  options.hash_verify_policy = segdl::WHEN_SIZE_UNKNOWN;
  EXPECT_EQ(manager->verifyResult(true), segdl::SUCCESSED) << "size known: no digest";
  options.hash_verify_policy = segdl::ALWAYS;
  EXPECT_EQ(manager->verifyResult(false), segdl::SUCCESSED) << "no hash asked";
  EXPECT_EQ(manager->verifyResult(true), segdl::HASH_VERIFY_NOT_PASS);
  options.hash_value = "900150983CD24FB0D6963F7D28E17F72";
  ASSERT_TRUE(manager->flushSlices());
  EXPECT_EQ(manager->verifyResult(true), segdl::SUCCESSED);

  // With no hash asked, content_md5_enabled compares the recorded lower-case content MD5 instead,
  // and the computed digest is logged in lower case.
  options.hash_value.clear();
  manager->setContentMd5("900150983cd24fb0d6963f7d28e17f72");
  options.content_md5_enabled = true;
  log.clear();
  EXPECT_EQ(manager->verifyResult(true), segdl::SUCCESSED);
  EXPECT_NE(log.find("Temp file md5: 900150983cd24fb0d6963f7d28e17f72.\n"), std::string::npos) << log;

  // With the size unknown, no expected hash and MD5 checks off, verifyResult cannot judge the file
  // and returns NOT_CLEARLY_RESULT.
  auto unknown = Make();
  unknown->setOriginFileSize(-1);
  ASSERT_EQ(unknown->createSlices(true), segdl::SUCCESSED);
  options.content_md5_enabled = false;
  EXPECT_EQ(unknown->verifyResult(true), segdl::NOT_CLEARLY_RESULT);
}

}  // namespace
