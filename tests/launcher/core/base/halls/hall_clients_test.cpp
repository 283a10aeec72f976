// The two hall clients against real local servers; the test thread connects them and pumps
// their callbacks.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/base/halls/game_ws_client.h"
#include "core/base/halls/qq_game_ws_client.h"
#include "core/base/tasks/thread_timer.h"
#include "kit/local_tcp_server.h"
#include "kit/local_websocket_server.h"
#include "kit/message_pump.h"
#include "kit/temp_world.h"
#include "kit/wait.h"
#include "support/log/launcher_log.h"

namespace GAMELAUNCHER {
namespace {

using kit::PumpUntil;
using std::chrono::milliseconds;

// What the callbacks saw, in order. Callbacks run on the test thread, so no lock is needed; the
// thread each ran on is kept to prove it.
struct Recorder {
  // One callback as it arrived; the thread id lets each test prove that delivery happened on the
  // pumping thread and not on a worker.
  struct Seen {
    std::string kind;  // "connected", "message", "closed"
    std::string data;  // the message; "true"/"false" for connected
    DWORD thread;
  };
  // Appended in callback order; Has, Kinds, Messages and AllMessageBytes all scan it from the
  // front.
  std::vector<Seen> seen;
  // Runs after a message is recorded, inside the callback.
  std::function<void()> afterMessage;

  // Each lambda captures this, so the Recorder must outlive every client that holds its callbacks;
  // the tests declare it before, or outside, the client for that reason.
  std::function<void(bool)> OnConnected() {
    return [this](bool ok) { seen.push_back({"connected", ok ? "true" : "false", GetCurrentThreadId()}); };
  }
  std::function<void(const std::string&)> OnMessage() {
    return [this](const std::string& message) {
      seen.push_back({"message", message, GetCurrentThreadId()});
      if (afterMessage) afterMessage();
    };
  }
  std::function<void()> OnClosed() {
    return [this] { seen.push_back({"closed", "", GetCurrentThreadId()}); };
  }

  // Linear scan, used as the stop condition of PumpUntil, so it is re-evaluated on every pump
  // round.
  bool Has(const std::string& kind) const {
    for (const Seen& s : seen) {
      if (s.kind == kind) return true;
    }
    return false;
  }
  std::vector<std::string> Kinds() const {
    std::vector<std::string> kinds;
    for (const Seen& s : seen) kinds.push_back(s.kind);
    return kinds;
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> messages;
    for (const Seen& s : seen) {
      if (s.kind == "message") messages.push_back(s.data);
    }
    return messages;
  }
  // Concatenation of every message, for the TCP client, where one send may arrive as any number of
  // reads.
  std::string AllMessageBytes() const {
    std::string all;
    for (const std::string& message : Messages()) all += message;
    return all;
  }
};

// Either client behind one face, so that the cases both must pass run on both.
struct AnyClient {
  // Lets the loops over kHallKinds run one body against either client; the Recorder is passed at
  // Connect, so one client object serves one recorder.
  virtual ~AnyClient() = default;
  virtual bool Connect(int port, Recorder& recorder) = 0;
  virtual bool Send(const std::string& text) = 0;
  virtual bool Close() = 0;
};

struct TcpClient : AnyClient {
  // An empty first argument and the port as a wide decimal string; the TCP client needs no hall
  // path.
  bool Connect(int port, Recorder& r) override {
    return client.Connect(L"", std::to_wstring(port), r.OnConnected(), r.OnMessage(), r.OnClosed());
  }
  // The whole text is sent: the length given is exactly its size.
  bool Send(const std::string& text) override { return client.Send(text, static_cast<unsigned>(text.size())); }
  bool Close() override { return client.Close(); }
  GameWsClient client;
};

struct WsClient : AnyClient {
  bool Connect(int port, Recorder& r) override {
    // "abc" becomes the path /websocket/abc of the upgrade request, as the WebSocket test checks.
    return client.Connect(L"abc", std::to_wstring(port), r.OnConnected(), r.OnMessage(), r.OnClosed());
  }
  bool Send(const std::string& text) override { return client.Send(text); }
  bool Close() override { return client.Close(); }
  QQGameWsClient client;
};

// The hall's end: accepts the client (a WebSocket one after its upgrade) and sends it messages.
struct AnyHall {
  // Each hall owns its server, so its port is fixed from construction and valid before any client
  // connects.
  virtual ~AnyHall() = default;
  virtual std::unique_ptr<AnyClient> NewClient() const = 0;
  virtual int port() = 0;
  virtual bool Accept() = 0;
  virtual bool SendMessage(const std::string& text) = 0;
  // The client's next message, when it is exactly text.
  virtual bool ReceivedMessage(const std::string& text) = 0;
  // The client ended the link in order (a WebSocket one with the close handshake, answered here).
  virtual bool ClosedInOrder() = 0;
  virtual kit::LocalTcpServer& tcp() = 0;
};

struct TcpHall : AnyHall {
  std::unique_ptr<AnyClient> NewClient() const override { return std::make_unique<TcpClient>(); }
  int port() override { return server.port(); }
  bool Accept() override { return server.Accept(); }
  bool SendMessage(const std::string& text) override { return server.Send(text); }
  // Raw TCP has no message boundaries, so exactly text.size() bytes are read and compared.
  bool ReceivedMessage(const std::string& text) override { return server.Receive(text.size()) == text; }
  // An orderly end means the peer closed and no bytes are left unread, so nothing followed the
  // expected message.
  bool ClosedInOrder() override { return server.WaitForClose() && server.pending().empty(); }
  kit::LocalTcpServer& tcp() override { return server; }
  kit::LocalTcpServer server;
};

struct WsHall : AnyHall {
  std::unique_ptr<AnyClient> NewClient() const override { return std::make_unique<WsClient>(); }
  int port() override { return server.port(); }
  // Handles the HTTP upgrade as well as the TCP accept, so the client counts as connected only
  // after the handshake.
  bool Accept() override { return server.AcceptUpgrade(); }
  bool SendMessage(const std::string& text) override { return server.SendFrame(kit::kWsText, text); }
  bool ReceivedMessage(const std::string& text) override {
    auto frame = server.ReceiveFrame();
    return frame && frame->opcode == kit::kWsText && frame->payload == text;
  }
  // The client must start the close with a close frame. Its payload is echoed back as the reply,
  // then the TCP close must follow with nothing pending after it.
  bool ClosedInOrder() override {
    auto frame = server.ReceiveFrame();
    if (!frame || frame->opcode != kit::kWsClose) return false;
    return server.SendFrame(kit::kWsClose, frame->payload) && server.tcp().WaitForClose() &&
           server.tcp().pending().empty();
  }
  // The raw connection under either hall, so tests can close it or wait for the peer's close the
  // same way for both kinds.
  kit::LocalTcpServer& tcp() override { return server.tcp(); }
  kit::LocalWebSocketServer server;
};

struct HallKind {
  const char* name;
  std::function<std::unique_ptr<AnyHall>()> make;
};

// Each make builds a fresh hall with its own listening server, so every loop pass starts from an
// unused port.
const HallKind kHallKinds[] = {
    {"TCP client", [] { return std::make_unique<TcpHall>(); }},
    {"WebSocket client", [] { return std::make_unique<WsHall>(); }},
};

struct HallClientsTest : testing::Test {
  // Debug output is redirected into a file inside the temporary world, so tests can compare the
  // exact trace. debugOutput is declared after world, so its path already exists when this body
  // runs.
  HallClientsTest() { world.SetEnv("DV_WIN32_DEBUG_OUTPUT", debugOutput); }

  std::string DebugOutput() const { return kit::ReadFile(debugOutput); }

  kit::TempWorld world;
  const std::string debugOutput = world.Path("debug_output.txt");
  Recorder recorder;
};

// A port where nothing listens: connections to it are refused.
int RefusingPort() {
  // A server is opened only to obtain a free port, then stops listening, so a connect to that port
  // is refused.
  kit::LocalTcpServer server;
  int port = server.port();
  server.StopListening();
  return port;
}

// The launcher log enabled without a file: its lines go to the debugger output only.
struct LogToDebugOutput {
  // The destructor switches the log off again, so only a test holding this object gets launcher
  // log lines in its debug output.
  LogToDebugOutput() { InitLog(true, false, nullptr); }
  ~LogToDebugOutput() { InitLog(false, false, nullptr); }
};

// Each PumpUntil runs this thread's message loop until the step is recorded. The callbacks
// therefore run here, and the thread check below confirms it.
TEST_F(HallClientsTest, TcpLinkReportsConnectMessagesAndCloseOnTheConnectingThread) {
  LogToDebugOutput log;
  kit::LocalTcpServer server;
  GameWsClient client;
  ASSERT_TRUE(client.Connect(L"", std::to_wstring(server.port()), recorder.OnConnected(), recorder.OnMessage(),
                             recorder.OnClosed()));
  ASSERT_TRUE(server.Accept());
  ASSERT_TRUE(PumpUntil([&] { return recorder.Has("connected"); }));
  ASSERT_TRUE(server.Send("{\"cmd\":1}"));
  ASSERT_TRUE(PumpUntil([&] { return recorder.Has("message"); }));
  server.CloseConnection();
  ASSERT_TRUE(PumpUntil([&] { return recorder.Has("closed"); }));

  EXPECT_EQ(recorder.Kinds(), (std::vector<std::string>{"connected", "message", "closed"}));
  EXPECT_EQ(recorder.seen[0].data, "true");
  EXPECT_EQ(recorder.Messages(), (std::vector<std::string>{"{\"cmd\":1}"}));
  for (const auto& seen : recorder.seen) EXPECT_EQ(seen.thread, GetCurrentThreadId()) << seen.kind;
  // With the launcher log enabled, the TCP client traces only its successful connect; the message
  // and the close add nothing to the output.
  EXPECT_EQ(DebugOutput(), "[handle_event] tcp connect success. ");
}

TEST_F(HallClientsTest, WebSocketLinkUsesTheHallPathAndTracesTheLink) {
  kit::LocalWebSocketServer server;
  QQGameWsClient client;
  ASSERT_TRUE(client.Connect(L"abc", std::to_wstring(server.port()), recorder.OnConnected(), recorder.OnMessage(),
                             recorder.OnClosed()));
  // The request is taken by hand instead of through AcceptUpgrade, so its target and Host header
  // can be checked before the answer is sent.
  auto request = server.AcceptRequest();
  ASSERT_TRUE(request);
  EXPECT_EQ(request->target, "/websocket/abc");
  EXPECT_EQ(request->Header("host"), "localhost:" + std::to_string(server.port()));
  // An empty problem string means the request is a well-formed upgrade.
  EXPECT_EQ(kit::UpgradeRequestProblem(*request), "");
  // The answer is derived from the client's own key, so the client accepts the handshake and
  // reports it as connected.
  ASSERT_TRUE(server.tcp().Send(kit::WebSocketAcceptAnswer(request->Header("sec-websocket-key"))));
  ASSERT_TRUE(PumpUntil([&] { return recorder.Has("connected"); }));
  ASSERT_TRUE(server.SendFrame(kit::kWsText, "hello"));
  ASSERT_TRUE(PumpUntil([&] { return recorder.Has("message"); }));
  server.tcp().CloseConnection();
  ASSERT_TRUE(PumpUntil([&] { return recorder.Has("closed"); }));

  EXPECT_EQ(recorder.Kinds(), (std::vector<std::string>{"connected", "message", "closed"}));
  EXPECT_EQ(recorder.seen[0].data, "true");
  EXPECT_EQ(recorder.Messages(), (std::vector<std::string>{"hello"}));
  for (const auto& seen : recorder.seen) EXPECT_EQ(seen.thread, GetCurrentThreadId()) << seen.kind;
  // This trace appears without the launcher log being enabled: one connect line carrying the full
  // URL, then one CRLF-ended line each for the connect, the received text and the disconnect.
  EXPECT_EQ(DebugOutput(), "[gamews]connect: http://localhost:" + std::to_string(server.port()) +
                               "/websocket/abc\r\n"
                               "[qqgamews]连接成功\r\n"
                               "[qqgamews]received: hello\r\n"
                               "[qqgamews]连接断开\r\n");
}

// Both JSON texts, seven bytes each, go out in one write of 14 bytes. Only their concatenation is
// compared, since TCP may hand them over in any split.
TEST_F(HallClientsTest, TwoTcpTextsInOneSegmentAllArrive) {
  kit::LocalTcpServer server;
  GameWsClient client;
  ASSERT_TRUE(client.Connect(L"", std::to_wstring(server.port()), recorder.OnConnected(), recorder.OnMessage(),
                             recorder.OnClosed()));
  ASSERT_TRUE(server.Accept());
  ASSERT_TRUE(PumpUntil([&] { return recorder.Has("connected"); }));
  const std::string both = "{\"a\":1}{\"b\":2}";
  ASSERT_TRUE(server.Send(both));
  // One read or two, the client neither splits nor joins nor drops.
  ASSERT_TRUE(PumpUntil([&] { return recorder.AllMessageBytes().size() >= both.size(); }));
  EXPECT_EQ(recorder.AllMessageBytes(), both);
}

// WebSocket frames carry their own boundaries, so two frames in one TCP write must come out as
// exactly two messages, in order.
TEST_F(HallClientsTest, TwoWebSocketFramesInOneSegmentAreTwoMessages) {
  kit::LocalWebSocketServer server;
  QQGameWsClient client;
  ASSERT_TRUE(client.Connect(L"abc", std::to_wstring(server.port()), recorder.OnConnected(), recorder.OnMessage(),
                             recorder.OnClosed()));
  ASSERT_TRUE(server.AcceptUpgrade());
  ASSERT_TRUE(PumpUntil([&] { return recorder.Has("connected"); }));
  ASSERT_TRUE(server.tcp().Send(kit::EncodeWebSocketFrame(kit::kWsText, "{\"a\":1}") +
                                kit::EncodeWebSocketFrame(kit::kWsText, "{\"b\":2}")));
  ASSERT_TRUE(PumpUntil([&] { return recorder.Messages().size() == 2; }));
  EXPECT_EQ(recorder.Messages(), (std::vector<std::string>{"{\"a\":1}", "{\"b\":2}"}));
}

TEST_F(HallClientsTest, RefusedConnectionIsACloseWithoutConnect) {
  for (const HallKind& kind : kHallKinds) {
    SCOPED_TRACE(kind.name);
    Recorder r;
    // The hall is a temporary that is destroyed at the end of this statement; only its client
    // factory is needed against a refused port.
    auto client = kind.make()->NewClient();
    // Connect still succeeds: the refusal arrives later as a close with no connected callback
    // before it, after which Send fails.
    ASSERT_TRUE(client->Connect(RefusingPort(), r));
    ASSERT_TRUE(PumpUntil([&] { return r.Has("closed"); }));
    EXPECT_EQ(r.Kinds(), (std::vector<std::string>{"closed"}));
    EXPECT_FALSE(client->Send("{}"));
  }
}

TEST_F(HallClientsTest, CloseSendsWhatIsQueuedThenEndsTheLinkInOrder) {
  for (const HallKind& kind : kHallKinds) {
    SCOPED_TRACE(kind.name);
    auto hall = kind.make();
    auto client = hall->NewClient();
    Recorder r;
    // Close fails while nothing is connected.
    EXPECT_FALSE(client->Close());  // nothing to close yet
    ASSERT_TRUE(client->Connect(hall->port(), r));
    ASSERT_TRUE(hall->Accept());
    ASSERT_TRUE(PumpUntil([&] { return r.Has("connected"); }));

    const std::string last = "{\"cmd\":\"game_exit\"}";
    ASSERT_TRUE(client->Send(last));
    // Close comes right after Send, so it must flush the queued message before ending the link;
    // ReceivedMessage and ClosedInOrder check that order on the hall's side.
    EXPECT_TRUE(client->Close());
    EXPECT_TRUE(hall->ReceivedMessage(last));
    EXPECT_TRUE(hall->ClosedInOrder());
    ASSERT_TRUE(PumpUntil([&] { return r.Has("closed"); }));
    // No message appears because the hall never sent one; a second Close and a later Send both
    // fail once the link has ended.
    EXPECT_EQ(r.Kinds(), (std::vector<std::string>{"connected", "closed"}));
    EXPECT_FALSE(client->Close());
    EXPECT_FALSE(client->Send("{}"));
  }
}

TEST_F(HallClientsTest, ConnectRefusesAPortThatMakesNoAddressAndASecondConnect) {
  kit::LocalTcpServer server;
  GameWsClient tcp;
  QQGameWsClient ws;
  auto port = std::to_wstring(server.port());
  // A port text that makes no address, or an empty one, fails Connect at once, and neither client
  // can Send afterwards.
  EXPECT_FALSE(tcp.Connect(L"", L"not a port", recorder.OnConnected(), recorder.OnMessage(), recorder.OnClosed()));
  EXPECT_FALSE(ws.Connect(L"abc", L"", recorder.OnConnected(), recorder.OnMessage(), recorder.OnClosed()));
  EXPECT_FALSE(tcp.Send("x", 1));
  EXPECT_FALSE(ws.Send("x"));

  ASSERT_TRUE(tcp.Connect(L"", port, recorder.OnConnected(), recorder.OnMessage(), recorder.OnClosed()));
  // A second Connect while the first is under way is refused.
  EXPECT_FALSE(tcp.Connect(L"", port, recorder.OnConnected(), recorder.OnMessage(), recorder.OnClosed()));
  ASSERT_TRUE(server.Accept());
  ASSERT_TRUE(PumpUntil([&] { return recorder.Has("connected"); }));
  EXPECT_EQ(recorder.Kinds(), (std::vector<std::string>{"connected"}));
  // The refused second attempt left no connection behind.
  EXPECT_FALSE(server.Accept(milliseconds(200)));
}

TEST_F(HallClientsTest, SendsReachTheHallAsGiven) {
  kit::LocalTcpServer tcpHall;
  kit::LocalWebSocketServer wsHall;
  GameWsClient tcp;
  QQGameWsClient ws;
  // Message and close callbacks may be null; two connected records, one per client, mark both
  // links as up.
  ASSERT_TRUE(tcp.Connect(L"", std::to_wstring(tcpHall.port()), recorder.OnConnected(), nullptr, nullptr));
  ASSERT_TRUE(ws.Connect(L"abc", std::to_wstring(wsHall.port()), recorder.OnConnected(), nullptr, nullptr));
  ASSERT_TRUE(tcpHall.Accept());
  ASSERT_TRUE(wsHall.AcceptUpgrade());
  ASSERT_TRUE(PumpUntil([&] { return recorder.seen.size() == 2; }));

  // A 12-byte header with zero bytes, then a body of which only part is to go.
  const std::string packet("\x0c\x00\x00\x00\x01\x00\x00\x00\x05\x00\x00\x00{\"a\":1}tail", 23);
  // Sending 19 bytes delivers the header and body but not the tail, so the length argument is
  // honoured even across zero bytes.
  EXPECT_TRUE(tcp.Send(packet, 19));
  EXPECT_EQ(tcpHall.Receive(19), packet.substr(0, 19));
  EXPECT_TRUE(tcp.Send("abc", 100));  // a length past the end sends what there is
  EXPECT_EQ(tcpHall.Receive(3), "abc");

  EXPECT_TRUE(ws.Send("{\"cmd\":\"登录\"}"));
  auto frame = wsHall.ReceiveFrame();
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->opcode, kit::kWsText);
  // A single final, masked text frame carries the UTF-8 bytes unchanged.
  EXPECT_TRUE(frame->final);
  EXPECT_TRUE(frame->masked);
  EXPECT_EQ(frame->payload, "{\"cmd\":\"登录\"}");
}

TEST_F(HallClientsTest, WithoutAMessageCallbackDataIsStillConsumed) {
  kit::LocalTcpServer server;
  GameWsClient client;
  ASSERT_TRUE(
      client.Connect(L"", std::to_wstring(server.port()), recorder.OnConnected(), nullptr, recorder.OnClosed()));
  ASSERT_TRUE(server.Accept());
  // Several receive buffers' worth: a client that left it unread would stop reading and never
  // see the close behind it.
  ASSERT_TRUE(server.Send(std::string(4 * GameWsClient::kReceiveCapacity, 'x')));
  server.CloseConnection();
  ASSERT_TRUE(PumpUntil([&] { return recorder.Has("closed"); }));
  EXPECT_EQ(recorder.Kinds(), (std::vector<std::string>{"connected", "closed"}));
}

TEST_F(HallClientsTest, DestroyedDuringTrafficNoCallbackRunsAfterwards) {
  for (const HallKind& kind : kHallKinds) {
    SCOPED_TRACE(kind.name);
    // Shares the thread's hidden window, so the deliveries the client left queued are still
    // dispatched after it is gone and must find nothing to run.
    ThreadTimer keepWindow;
    // The hall is declared after the timer, so each pass destroys the hall before its timer.
    auto hall = kind.make();
    Recorder r;
    auto client = hall->NewClient();
    ASSERT_TRUE(client->Connect(hall->port(), r));
    ASSERT_TRUE(hall->Accept());
    ASSERT_TRUE(PumpUntil([&] { return r.Has("connected"); }));

    std::atomic<bool> stopStreaming{false};
    std::thread streaming([&] {
      // The loop has no body: each condition check sends the next numbered message, and the loop
      // ends when the flag is set or a send fails.
      for (int i = 0; !stopStreaming && hall->SendMessage("{\"n\":" + std::to_string(i) + "}"); ++i) {
      }
    });
    ASSERT_TRUE(PumpUntil([&] {
      // Sending on the owner thread while the poll thread reads.
      EXPECT_TRUE(client->Send("{\"ack\":1}"));
      return r.Messages().size() >= 50;
    }));

    // The client is destroyed while the stream is still flowing, so deliveries for it may already
    // be queued on the thread's window.
    client.reset();
    r.seen.clear();
    bool marker = false;
    // The 300 ms timer on the shared window leaves time for any delivery already queued to be
    // dispatched before the record is checked.
    ASSERT_TRUE(keepWindow.Post(300, [&] { marker = true; }));
    ASSERT_TRUE(PumpUntil([&] { return marker; }));
    // The streamed kind is only evaluated when the expectation fails, so front() is reached only
    // with a non-empty record.
    EXPECT_TRUE(r.seen.empty()) << r.seen.front().kind;

    // The flag is set before the connection is closed, so the streaming thread's next send either
    // sees the flag or fails, and join returns.
    stopStreaming = true;
    hall->tcp().CloseConnection();
    streaming.join();
  }
}

TEST_F(HallClientsTest, ClientDestroyedByItsOwnCallbackStopsCleanly) {
  for (const HallKind& kind : kHallKinds) {
    SCOPED_TRACE(kind.name);
    auto hall = kind.make();
    std::unique_ptr<AnyClient> client = hall->NewClient();
    Recorder r;
    ASSERT_TRUE(client->Connect(hall->port(), r));
    ASSERT_TRUE(hall->Accept());
    ASSERT_TRUE(PumpUntil([&] { return r.Has("connected"); }));
    // The channel's usual reaction to a last message: drop the client from inside the callback.
    r.afterMessage = [&] { client.reset(); };
    ASSERT_TRUE(hall->SendMessage("{\"cmd\":\"bye\"}"));
    ASSERT_TRUE(PumpUntil([&] { return client == nullptr; }));
    ASSERT_TRUE(hall->SendMessage("{\"cmd\":\"late\"}"));
    // The late message must not keep the link open: the destroyed client has closed its side.
    EXPECT_TRUE(hall->tcp().WaitForClose());
    ThreadTimer keepWindow;
    bool marker = false;
    ASSERT_TRUE(keepWindow.Post(300, [&] { marker = true; }));
    ASSERT_TRUE(PumpUntil([&] { return marker; }));
    // No "closed" callback and no late message are recorded after the client destroyed itself.
    EXPECT_EQ(r.Kinds(), (std::vector<std::string>{"connected", "message"}));
  }
}

TEST_F(HallClientsTest, SessionKeysAreMaskedInTheWebSocketTrace) {
  kit::LocalWebSocketServer server;
  QQGameWsClient client;
  ASSERT_TRUE(client.Connect(L"abc", std::to_wstring(server.port()), recorder.OnConnected(), recorder.OnMessage(),
                             recorder.OnClosed()));
  ASSERT_TRUE(server.AcceptUpgrade());
  ASSERT_TRUE(PumpUntil([&] { return recorder.Has("connected"); }));
  const std::string received = "{\"cmd\":\"login\",\"sessionKey\":\"S3SS10N\"}";
  ASSERT_TRUE(server.SendFrame(kit::kWsText, received));
  ASSERT_TRUE(PumpUntil([&] { return recorder.Has("message"); }));
  // Masking applies only to the trace; the callback still receives every byte of the text.
  EXPECT_EQ(recorder.Messages(), (std::vector<std::string>{received}));  // the callback gets it whole
  const std::string sent = "{\"cmd\":\"auth\",\"token\":\"T0K3N\"}";
  ASSERT_TRUE(client.Send(sent));
  // Waiting for the frame lets the send complete before the trace is read.
  ASSERT_TRUE(server.ReceiveFrame());

  std::string trace = DebugOutput();
  EXPECT_NE(trace.find("[qqgamews]received: {\"cmd\":\"login\",\"sessionKey\":\"***\"}\r\n"), std::string::npos)
      << trace;
  // A frame of a short text: two header bytes and the four-byte mask before the text.
  std::string sentLine =
      "[qqgamews]Send(len=" + std::to_string(sent.size() + 6) + "): {\"cmd\":\"auth\",\"token\":\"***\"}\r\n";
  EXPECT_NE(trace.find(sentLine), std::string::npos) << trace;
  // Neither raw secret appears anywhere in the trace.
  EXPECT_EQ(trace.find("S3SS10N"), std::string::npos);
  EXPECT_EQ(trace.find("T0K3N"), std::string::npos);
}

}  // namespace
}  // namespace GAMELAUNCHER
