// The Dravon PC hall's frames cut out of whatever reads the link gives: put back together when TCP
// splits or joins them, taken as they came when the length says more than the hall sent, and read
// afresh after bytes that make no frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "channels/home/dravonpc/dravonpc_frame_reader.h"
#include "channels/home/dravonpc/dravonpc_frames.h"

namespace GAMELAUNCHER {
namespace {

constexpr char kReaderKey[] = "0123456789abcdef";
const std::string kInit = R"({"msg_id":1,"error_code":0,"datastr":"0123456789abcdef"})";
const std::string kTicket = R"({"msg_id":2,"user_account":"u1","user_ticketdata":"T-77"})";
const std::string kClose = R"({"msg_id":3})";

// The frame with its length field raised by extra.
std::string LengthRaisedBy(std::string frame, unsigned extra) {
  frame[8] = static_cast<char>(static_cast<unsigned char>(frame[8]) + extra);
  return frame;
}

// The texts the reads give, with the key taken from the init answer as the channel does.
std::vector<std::string> TextsOf(const std::vector<std::string>& reads) {
  DravonPcFrameReader reader;
  std::string key;
  std::vector<std::string> texts;
  for (const std::string& read : reads) {
    reader.Feed(read, key, [&](const DravonPcFrame& frame) {
      texts.push_back(frame.text);
      if (frame.text == kInit) key = kReaderKey;
    });
  }
  return texts;
}

TEST(DravonPcFrameReader, GivesTheHallsMessagesOutOfAnyReads) {
  const std::string init = EncodeDravonPcFrame(kInit, 1, "");
  const std::string ticket = EncodeDravonPcFrame(kTicket, kDravonPcEnciphered, kReaderKey);
  const std::string close = EncodeDravonPcFrame(kClose, 1, "");
  const std::string junk = "\x07\x00\xff\x10\x33";
  struct ReadsCase {
    const char* name;
    std::vector<std::string> reads;
    std::vector<std::string> texts;
  };
  const ReadsCase cases[] = {
      {"a frame a read", {init, ticket}, {kInit, kTicket}},
      {"joined in one read, the key of the first for the second", {init + ticket}, {kInit, kTicket}},
      {"the enciphered body split", {init, ticket.substr(0, 20), ticket.substr(20)}, {kInit, kTicket}},
      {"a plain body split", {close.substr(0, 18), close.substr(18)}, {kClose}},
      {"the header split", {init.substr(0, 5), init.substr(5)}, {kInit}},
      {"junk, then the init answer", {junk, init}, {kInit}},
      {"a trailing byte after a frame, then the ticket", {init + "x", ticket}, {kInit, kTicket}},
      {"a length larger than what came", {LengthRaisedBy(init, 10), ticket}, {kInit, kTicket}},
      {"bytes past the length are no part of the frame", {close + "zz", close}, {kClose, kClose}},
      {"junk in front of a frame in one read: the read goes", {junk + init, close}, {kClose}},
      {"a length past the bound",
       {std::string("\xe8\x03\x00\x00\x01\x00\x00\x00\x01\x00\xa0\x00", 12) + "{}", close},
       {kClose}},
      {"a header alone is an empty message",
       {std::string("\xe8\x03\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00", 12)},
       {""}},
  };
  for (const ReadsCase& c : cases) {
    EXPECT_EQ(TextsOf(c.reads), c.texts) << c.name;
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
