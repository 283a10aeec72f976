// Routes that serve a folder's files: the bytes of each range exactly, HEAD, 416, nothing outside
// the folder, answers cut mid-body, and scripted misbehaviour before the files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/services_process.h"
#include "kit/temp_world.h"
#include "posix/unique_fd.h"
#include "raw_connection.h"

namespace {

using services_test::ParseAnswer;
using services_test::RawAnswer;
using services_test::RawConnection;
using services_test::RawRequest;

// 200000 is 3392 bytes past three full 65536-byte blocks, so the last block read is a partial one.
constexpr size_t kPatternSize = 200000;  // more than three of the server's 64 KiB reading blocks
// Bounds how long ReadToEnd waits for the server to end a connection before giving up.
constexpr auto kClientWaits = std::chrono::seconds(10);

// Bytes that differ from their neighbours and do not repeat every 256, so a range read from the
// wrong offset shows.
std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  // Without the i / 251 term the bytes would repeat every 256. With it, i = 0 gives 0 but i = 256
  // gives (1792 + 1) & 0xff = 1, so an offset that is off by 256 still shows.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
  return bytes;
}

// world/pkgs is served under /p/; world/outside.txt must never be.
struct FilesWorld {
  kit::TempWorld world;
  // The pattern is kept in memory so that answers can be compared with what was written to
  // pattern.bin.
  std::string pattern = Pattern(kPatternSize);
  std::string folder;
  // The absolute path that WriteFile returns. It is used both as a link target and to build
  // targets that name the file directly.
  std::string outside;

  // Sets up the files the tests reach and the ones they must not reach. link-in points within the
  // folder. link-out and link-absolute point at outside.txt, one relatively and one by absolute
  // path. folder-out links the parent folder.
  FilesWorld() {
    folder = world.Path("pkgs");
    world.WriteFile("pkgs/pattern.bin", pattern);
    world.WriteFile("pkgs/ten.txt", "0123456789");
    world.WriteFile("pkgs/empty", "");
    world.WriteFile("pkgs/sub/inner.txt", "inner");
    world.WriteFile("pkgs/with space.txt", "spaced");
    outside = world.WriteFile("outside.txt", "secret");
    std::filesystem::create_symlink("ten.txt", folder + "/link-in");
    std::filesystem::create_symlink("../outside.txt", folder + "/link-out");
    std::filesystem::create_symlink(outside, folder + "/link-absolute");
    std::filesystem::create_directory_symlink("..", folder + "/folder-out");
    // Throws rather than carrying on, because the FIFO case needs the FIFO to exist.
    if (mkfifo((folder + "/fifo").c_str(), 0600) != 0) throw std::runtime_error("cannot make a FIFO");
  }

  // A non-empty routesBefore must end in a comma, since it is joined straight before the files
  // route. The files route names no method, so it answers both GET and HEAD.
  std::string Script(const std::string& routesBefore = "") const {
    return R"({"routes": [)" + routesBefore + R"({"prefix": "/p/", "files": ")" + folder + R"("}]})";
  }
};

// Sends the request and reads until the server ends the connection.
RawConnection::Received Exchange(int port, const std::string& request) {
  RawConnection connection(port);
  connection.Send(request);
  // The returned end records how the connection ended. The tests compare it through ToString with
  // "closed" or "reset".
  return connection.ReadToEnd(kClientWaits);
}

TEST(ServicesFiles, EachRangeGivesExactlyItsBytes) {
  struct Case {
    const char* name;
    std::string file;
    std::string range;  // the Range header's value; empty: none sent
    int status;
    std::string contentRange;  // empty: none expected
    size_t first;              // the body: the file's bytes from first, count of them
    size_t count;
  };
  const std::vector<Case> cases = {
      {"no range: the whole file", "pattern.bin", "", 200, "", 0, kPatternSize},
      {"a closed range", "pattern.bin", "bytes=10-19", 206, "bytes 10-19/200000", 10, 10},
      {"a range across reading blocks", "pattern.bin", "bytes=65530-131080", 206, "bytes 65530-131080/200000", 65530,
       65551},
      {"one byte", "pattern.bin", "bytes=0-0", 206, "bytes 0-0/200000", 0, 1},
      {"the last byte", "pattern.bin", "bytes=199999-199999", 206, "bytes 199999-199999/200000", 199999, 1},
      {"from a byte to the end", "pattern.bin", "bytes=199990-", 206, "bytes 199990-199999/200000", 199990, 10},
      {"a resume from the middle", "pattern.bin", "bytes=70000-", 206, "bytes 70000-199999/200000", 70000, 130000},
      {"the last n bytes", "pattern.bin", "bytes=-10", 206, "bytes 199990-199999/200000", 199990, 10},
      {"more last bytes than the file has", "pattern.bin", "bytes=-300000", 206, "bytes 0-199999/200000", 0,
       kPatternSize},
      {"a last byte past the end", "pattern.bin", "bytes=199995-300000", 206, "bytes 199995-199999/200000", 199995, 5},
      {"several ranges are ignored", "ten.txt", "bytes=0-1,5-6", 200, "", 0, 10},
      {"the first byte at the end", "pattern.bin", "bytes=200000-", 416, "bytes */200000", 0, 0},
      {"a range past the end", "pattern.bin", "bytes=300000-300010", 416, "bytes */200000", 0, 0},
      {"no last bytes", "ten.txt", "bytes=-0", 416, "bytes */10", 0, 0},
      {"an empty file whole", "empty", "", 200, "", 0, 0},
      {"a range of an empty file", "empty", "bytes=0-", 416, "bytes */0", 0, 0},
      {"the last bytes of an empty file", "empty", "bytes=-5", 416, "bytes */0", 0, 0},
  };
  FilesWorld files;
  kit::ServicesProcess services(files.world.root(), files.Script());
  httplib::Client client(services.url());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    httplib::Headers headers;
    if (!c.range.empty()) headers.emplace("Range", c.range);
    const httplib::Result result = client.Get(("/p/" + c.file).c_str(), headers);
    ASSERT_TRUE(result) << httplib::to_string(result.error());
    EXPECT_EQ(result->status, c.status);
    // get_header_value returns an empty string for an absent header, so an empty contentRange
    // checks that none was sent.
    EXPECT_EQ(result->get_header_value("Content-Range"), c.contentRange);
    // Expected on every answer, including 200 and 416.
    EXPECT_EQ(result->get_header_value("Accept-Ranges"), "bytes");
    // For a 416 the count is 0, so substr(0, 0) expects an empty body.
    const std::string content = kit::ReadFile(files.folder + "/" + c.file);
    // Compared as a whole and by size, so that a mismatch in 200000 bytes does not print them.
    EXPECT_EQ(result->body.size(), c.count);
    EXPECT_TRUE(result->body == content.substr(c.first, c.count));
  }
}

TEST(ServicesFiles, HeadTellsTheLengthAGetWouldHaveWithoutTheBody) {
  struct Case {
    const char* name;
    std::string target;
    std::string range;
    int status;
    std::string contentLength;
    std::string contentRange;
  };
  // Content-Length is the length of the body a GET would send: 100 for bytes=100-199, and 0 for a
  // range past the end.
  const std::vector<Case> cases = {
      {"the whole file", "/p/pattern.bin", "", 200, "200000", ""},
      {"a range", "/p/pattern.bin", "bytes=100-199", 206, "100", "bytes 100-199/200000"},
      {"an empty file", "/p/empty", "", 200, "0", ""},
      {"a range past the end", "/p/ten.txt", "bytes=10-", 416, "0", "bytes */10"},
  };
  FilesWorld files;
  kit::ServicesProcess services(files.world.root(), files.Script());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Connection: close makes the server end the connection after the answer, so Exchange returns
    // without waiting out kClientWaits.
    std::vector<std::string> lines = {"Connection: close"};
    if (!c.range.empty()) lines.push_back("Range: " + c.range);
    const RawConnection::Received received = Exchange(services.port(), RawRequest("HEAD", c.target, lines));
    // Asserted before parsing, so that an answer cut off by the wait running out is not parsed as
    // if it were whole.
    ASSERT_EQ(ToString(received.end), "closed");
    const RawAnswer answer = ParseAnswer(received.bytes);
    EXPECT_EQ(answer.status, c.status);
    EXPECT_EQ(answer.header("Content-Length"), c.contentLength);
    EXPECT_EQ(answer.header("Content-Range"), c.contentRange);
    EXPECT_EQ(answer.header("Accept-Ranges"), "bytes");
    // No body follows, even when Content-Length announces 200000.
    EXPECT_EQ(answer.body, "");
  }
}

// Sizes and offsets past 32 bits, on a sparse file whose last bytes are known.
TEST(ServicesFiles, AFilePastFourGiBIsServedByItsOffsets) {
  // 5 GiB plus 10 is 5368709130 bytes, past 2^32 = 4294967296.
  constexpr std::uint64_t kSize = (std::uint64_t{5} << 30) + 10;
  FilesWorld files;
  {
    posix::UniqueFd large(open((files.folder + "/large.bin").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    ASSERT_TRUE(large);
    // Writing the last ten bytes at offset kSize − 10 sets the file's length to kSize. The bytes
    // before them are a hole that reads as zeros, so 5 GiB never has to be written.
    ASSERT_EQ(pwrite(large.get(), "0123456789", 10, static_cast<off_t>(kSize - 10)), 10);
  }
  kit::ServicesProcess services(files.world.root(), files.Script());
  const RawAnswer head =
      ParseAnswer(Exchange(services.port(), RawRequest("HEAD", "/p/large.bin", {"Connection: close"})).bytes);
  EXPECT_EQ(head.header("Content-Length"), std::to_string(kSize));
  httplib::Client client(services.url());
  // The range starts 12 bytes before the end, so the body is two zero bytes from the hole followed
  // by the ten written digits.
  const httplib::Result tail = client.Get("/p/large.bin", {{"Range", "bytes=" + std::to_string(kSize - 12) + "-"}});
  ASSERT_TRUE(tail) << httplib::to_string(tail.error());
  EXPECT_EQ(tail->status, 206);
  EXPECT_EQ(tail->get_header_value("Content-Range"),
            "bytes " + std::to_string(kSize - 12) + "-" + std::to_string(kSize - 1) + "/" + std::to_string(kSize));
  EXPECT_EQ(tail->body, std::string(2, '\0') + "0123456789");
}

TEST(ServicesFiles, NamesOnlyReachFilesInsideTheFolder) {
  struct Case {
    const char* name;
    std::string target;  // sent as it is
    int status;
    std::string body;  // when 200
  };
  FilesWorld files;
  // Escaped characters are decoded before the name is checked, so %2e%2e counts as "..". A "."
  // segment is refused even though it would stay inside the folder. Links are followed and judged
  // by where they lead. A folder, the bare prefix and a FIFO all give 404.
  const std::vector<Case> cases = {
      {"a file in a subfolder", "/p/sub/inner.txt", 200, "inner"},
      {"an escaped space", "/p/with%20space.txt", 200, "spaced"},
      {"a link within the folder", "/p/link-in", 200, "0123456789"},
      {"a missing file", "/p/none.zip", 404, ""},
      {"a folder", "/p/sub", 404, ""},
      {"the prefix alone", "/p/", 404, ""},
      {"a FIFO, which would wait for a writer", "/p/fifo", 404, ""},
      {"a dot-dot segment", "/p/../outside.txt", 404, ""},
      {"dot-dot segments from a subfolder", "/p/sub/../../outside.txt", 404, ""},
      {"an escaped dot-dot segment", "/p/%2e%2e/outside.txt", 404, ""},
      {"an escaped dot-dot and slash", "/p/%2E%2E%2Foutside.txt", 404, ""},
      {"a dot segment", "/p/./ten.txt", 404, ""},
      {"an absolute path", "/p/" + files.outside, 404, ""},
      {"an escaped absolute path", "/p/%2F" + files.outside.substr(1), 404, ""},
      {"a NUL", "/p/ten.txt%00.zip", 404, ""},
      {"an escape that is not one", "/p/ten%zz.txt", 404, ""},
      {"a link out of the folder", "/p/link-out", 404, ""},
      {"an absolute link out of the folder", "/p/link-absolute", 404, ""},
      {"a linked folder out of the folder", "/p/folder-out/outside.txt", 404, ""},
  };
  kit::ServicesProcess services(files.world.root(), files.Script());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RawConnection::Received received =
        Exchange(services.port(), RawRequest("GET", c.target, {"Connection: close"}));
    const RawAnswer answer = ParseAnswer(received.bytes);
    EXPECT_EQ(answer.status, c.status);
    // Only 200 answers have their body checked; the body of a 404 is not specified.
    if (c.status == 200) {
      EXPECT_EQ(answer.body, c.body);
    }
    // Checked on every answer, whatever its status: "secret" is the content of outside.txt, and it
    // must never appear.
    EXPECT_EQ(received.bytes.find("secret"), std::string::npos);
  }
}

// Content-Length announces the whole body; the connection ends after the scripted number of body
// bytes, though the client keeps it alive.
TEST(ServicesFiles, AnAnswerCutAfterNBodyBytesEndsTheConnectionThere) {
  struct Case {
    const char* name;
    std::string route;
    std::string request;
    int status;
    std::string contentLength;
    std::string body;
  };
  // The same bytes as files.pattern. The local copy is used to build the expected bodies of the
  // cases.
  const std::string pattern = Pattern(kPatternSize);
  FilesWorld files;
  // Left open after "replies": so that each case appends its own replies array and the closing
  // brace.
  const std::string filesRoute =
      R"({"method": "GET", "prefix": "/c/", "files": ")" + files.folder + R"(", "replies": )";
  // Content-Length still announces the whole body, 199000 for bytes=1000-. A cut of 0 sends the
  // headers only. A cut equal to the body's length cuts nothing, so that case sends Connection:
  // close to make the connection end.
  const std::vector<Case> cases = {
      {"a scripted body",
       R"({"method": "GET", "path": "/cut", "replies": [{"body": "0123456789", "cutAfterBytes": 4}]})",
       RawRequest("GET", "/cut"), 200, "10", "0123"},
      {"a file, across reading blocks", filesRoute + R"([{"cutAfterBytes": 100000}]})",
       RawRequest("GET", "/c/pattern.bin"), 200, "200000", pattern.substr(0, 100000)},
      {"a range of a file", filesRoute + R"([{"cutAfterBytes": 500}]})",
       RawRequest("GET", "/c/pattern.bin", {"Range: bytes=1000-"}), 206, "199000", pattern.substr(1000, 500)},
      {"before the first byte", filesRoute + R"([{"cutAfterBytes": 0}]})", RawRequest("GET", "/c/ten.txt"), 200, "10",
       ""},
      {"at the end of the body: nothing to cut",
       R"({"method": "GET", "path": "/cut", "replies": [{"body": "abc", "cutAfterBytes": 3}]})",
       RawRequest("GET", "/cut", {"Connection: close"}), 200, "3", "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new program is started for each case because each case has its own script.
    kit::ServicesProcess services(files.world.root(), R"({"routes": [)" + c.route + "]}");
    const RawConnection::Received received = Exchange(services.port(), c.request);
    // Most of these requests keep the connection alive, so an end of "closed" shows that the cut
    // is what ended it.
    EXPECT_EQ(ToString(received.end), "closed");
    const RawAnswer answer = ParseAnswer(received.bytes);
    EXPECT_EQ(answer.status, c.status);
    EXPECT_EQ(answer.header("Content-Length"), c.contentLength);
    // The size is compared on its own so that a mismatch prints numbers rather than the bytes.
    EXPECT_EQ(answer.body.size(), c.body.size());
    EXPECT_TRUE(answer.body == c.body);
  }
}

// A file served at a pace comes whole, and no sooner than its bytes at that pace allow (after the
// first block): the demo shows a download a person can follow this way.
TEST(ServicesFiles, APacedFileComesWholeNoFasterThanItsPace) {
  struct Case {
    const char* name;
    std::string range;  // empty: the whole file
    std::string body;
    std::chrono::milliseconds atLeast;
  };
  FilesWorld files;
  const std::vector<Case> cases = {
      // 200000 bytes at 400000 a second: the last block leaves 0.5 s after the first, less a block.
      {"the whole file", "", files.pattern, std::chrono::milliseconds(400)},
      {"a range", "bytes=100000-", files.pattern.substr(100000), std::chrono::milliseconds(200)},
      {"a file smaller than a block goes at once", "bytes=0-9", files.pattern.substr(0, 10),
       std::chrono::milliseconds(0)},
  };
  // The pace is set in the files route's reply, and the one listed reply paces the ranged request
  // too.
  kit::ServicesProcess services(files.world.root(), R"({"routes": [{"prefix": "/p/", "files": ")" + files.folder +
                                                        R"(", "replies": [{"bytesPerSecond": 400000}]}]})");
  httplib::Client client(services.url());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    httplib::Headers headers;
    if (!c.range.empty()) headers.emplace("Range", c.range);
    // steady_clock is not moved by changes to the wall clock, so the measured time is only the
    // request's.
    const auto start = std::chrono::steady_clock::now();
    const httplib::Result result = client.Get("/p/pattern.bin", headers);
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(result) << httplib::to_string(result.error());
    EXPECT_EQ(result->body.size(), c.body.size());
    EXPECT_TRUE(result->body == c.body);
    // Only a lower bound is checked, so a slow machine does not fail the test.
    EXPECT_GE(took, c.atLeast);
  }
}

// What a downloader meets when a connection drops mid-package: the first GET cut, then a ranged
// GET for the rest.
TEST(ServicesFiles, AGetCutMidFileIsResumedWhereItStopped) {
  FilesWorld files;
  // The GET files route placed first cuts its first answer after 70000 bytes and serves its second
  // answer whole. The trailing comma joins it to the plain files route that follows.
  kit::ServicesProcess services(files.world.root(),
                                files.Script(R"({"method": "GET", "prefix": "/p/", "files": ")" + files.folder +
                                             R"(", "replies": [{"cutAfterBytes": 70000}, {}]},)"));
  // No Connection: close is sent, so it is the cut that ends the connection.
  const RawConnection::Received cut = Exchange(services.port(), RawRequest("GET", "/p/pattern.bin"));
  EXPECT_EQ(ToString(cut.end), "closed");
  const std::string head = ParseAnswer(cut.bytes).body;
  ASSERT_EQ(head.size(), 70000u);
  httplib::Client client(services.url());
  // The range starts at head.size(), which is 70000, the first byte the cut answer left out.
  const httplib::Result rest = client.Get("/p/pattern.bin", {{"Range", "bytes=" + std::to_string(head.size()) + "-"}});
  ASSERT_TRUE(rest) << httplib::to_string(rest.error());
  EXPECT_EQ(rest->status, 206);
  // The two parts joined must equal the file exactly, with no byte lost or repeated where they
  // meet.
  EXPECT_TRUE(head + rest->body == files.pattern);
}

// A route before the files route takes the requests it names; the files route's own replies go in
// turn; a request no earlier route takes reaches the files.
TEST(ServicesFiles, ScriptedMisbehaviourBeforeTheFilesWins) {
  struct Sent {
    std::string method;
    std::string target;
    std::string outcome;  // the status, or how the connection ended without a byte
  };
  struct Case {
    const char* name;
    std::string routesBefore;
    std::vector<Sent> sent;
  };
  FilesWorld files;
  // Case 1: only HEAD of pattern.bin is closed, while GET of it and HEAD of ten.txt reach the
  // files. Case 2: the GET route resets its first answer and serves its second, and HEAD passes it
  // by. Case 3 mirrors case 2 for HEAD, with a 50 ms delay before the close.
  const std::vector<Case> cases = {
      {"a HEAD route for one file",
       R"({"method": "HEAD", "path": "/p/pattern.bin", "replies": [{"action": "close"}]},)",
       {{"HEAD", "/p/pattern.bin", "closed"}, {"GET", "/p/pattern.bin", "200"}, {"HEAD", "/p/ten.txt", "200"}}},
      {"a files route for GET with replies in turn",
       R"({"method": "GET", "prefix": "/p/", "files": ")" + files.folder +
           R"(", "replies": [{"action": "reset"}, {}]},)",
       {{"HEAD", "/p/ten.txt", "200"}, {"GET", "/p/ten.txt", "reset"}, {"GET", "/p/ten.txt", "200"}}},
      {"a files route for HEAD that closes once",
       R"({"method": "HEAD", "prefix": "/p/", "files": ")" + files.folder +
           R"(", "replies": [{"action": "close", "delayMs": 50}, {}]},)",
       {{"GET", "/p/ten.txt", "200"}, {"HEAD", "/p/ten.txt", "closed"}, {"HEAD", "/p/ten.txt", "200"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh program for each case, so each route's replies start again from the first.
    kit::ServicesProcess services(files.world.root(), files.Script(c.routesBefore));
    for (const Sent& sent : c.sent) {
      SCOPED_TRACE(sent.method + " " + sent.target);
      const RawConnection::Received received =
          Exchange(services.port(), RawRequest(sent.method, sent.target, {"Connection: close"}));
      const std::string outcome =
          received.bytes.empty() ? ToString(received.end) : std::to_string(ParseAnswer(received.bytes).status);
      EXPECT_EQ(outcome, sent.outcome);
    }
  }
}

TEST(ServicesFiles, TheFolderIsReadFromTheScriptsFolderOrWhole) {
  struct Case {
    const char* name;
    std::string folder;
  };
  FilesWorld files;
  // kit::ServicesProcess keeps the script in a folder of its own in the world.
  const std::vector<Case> cases = {{"relative", "../pkgs"}, {"absolute", files.folder}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::ServicesProcess services(files.world.root(),
                                  R"({"routes": [{"prefix": "/p/", "files": ")" + c.folder + R"("}]})");
    httplib::Client client(services.url());
    const httplib::Result result = client.Get("/p/ten.txt");
    ASSERT_TRUE(result) << httplib::to_string(result.error());
    EXPECT_EQ(result->body, "0123456789");
  }
}

}  // namespace
