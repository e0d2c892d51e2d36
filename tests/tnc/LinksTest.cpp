// The links of today behind the station's TNC conversation: a KISS TNC and
// a network feed on an in-memory wire, the set-up sent again whenever a
// link comes back, and frames heard during command replies kept for the
// decoder.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "core/Basic.h"
#include "prompts/Prompts.h"
#include "core/Station.h"
#include "stations/Tables.h"
#include "TncTestDoubles.h"
#include "tnc/Ax25.h"
#include "tnc/FeedLink.h"
#include "tnc/Kiss.h"
#include "tnc/KissLink.h"
#include "tnc/LineReader.h"
#include "tnc/Links.h"
#include "tnc/TncControl.h"

namespace velk {
namespace {

namespace fs = std::filesystem;

// The parse result is used unchecked, so the line must be a valid monitored line.
std::string KissOf(const std::string& line, int port = 0) {
  return KissEncode(port, kiss::kData, EncodeUiFrame(*ParseMonitorLine(line)));
}

// Every UI frame in what was written to a KISS wire, as monitored lines.
std::vector<std::string> SentFrames(const std::string& wire) {
  // Frames that do not decode as UI frames are skipped, so an empty result means that no UI frame
  // was sent, not that the wire is empty.
  KissDecoder d;
  d.Feed(wire);
  std::vector<std::string> lines;
  while (d.HasFrame()) {
    const Ax25Decoded frame = DecodeUiFrame(d.TakeFrame().data);
    if (frame.ok()) lines.push_back(MonitorLine(frame.frame));
  }
  return lines;
}

// The link owns the wire and keeps the clock's address. The clock is declared first so that it
// outlives the link, and the raw wire pointer lets a test play the far end.
struct KissFixture {
  ManualClock clock{1000};
  MemorySerial* wire = nullptr;
  std::unique_ptr<KissLink> link;
  explicit KissFixture(int kissPort = 0) {
    auto w = std::make_unique<MemorySerial>();
    wire = w.get();
    link = std::make_unique<KissLink>(std::move(w), &clock, KissParameters{}, kissPort);
  }
};

TEST(KissLink, ReceivedFramesBecomeMonitoredLinesAndBadOnesAreCounted) {
  KissFixture f;
  // Of these five frames two come out as lines. The one for port 1 and the one that is not data
  // are passed over without being counted, so "short" is the only rejection.
  f.wire->Feed(KissOf("W1AW>APRS,RELAY*:!4903.50N/07201.75W-Hi") + KissOf("K2XYZ-9>APRS:other port", 1) +
               KissEncode(0, kiss::kData, "short") + KissEncode(0, kiss::kTxDelay, "x") +
               KissOf("N3ABC>APRS:>status"));
  EXPECT_EQ(f.link->ReadAll(), "W1AW>APRS,RELAY*:!4903.50N/07201.75W-Hi\r\nN3ABC>APRS:>status\r\n");
  EXPECT_EQ(f.link->Rejected(Ax25Reject::TooShort), 1);
  const std::vector<std::string> notices = f.link->TakeNotices();
  ASSERT_FALSE(notices.empty());
  EXPECT_NE(notices.back().find("1 frames rejected"), std::string::npos) << notices.back();
}

TEST(KissLink, TheConfiguredKissPortIsTheOneListenedAndSentOn) {
  KissFixture f(2);
  f.wire->Feed(KissOf("W1AW>APRS:port 0") + KissOf("K2XYZ>APRS:port 2", 2));
  EXPECT_EQ(f.link->ReadAll(), "K2XYZ>APRS:port 2\r\n");
  // Byte 0 is the KISS frame delimiter. Byte 1 carries the port in its high four bits and the
  // command in its low four, so 0x21 is command 1 for port 2.
  EXPECT_EQ(static_cast<unsigned char>(f.wire->Written()[1]), 0x21) << "the parameters go to port 2";
}

TEST(KissLink, AnswersTheStationsConversationAndSendsUiFrames) {
  KissFixture f;
  // The literal is split after \x03 because the E of ECHO is a hex digit and would be read as part
  // of the escape. The \x03 enters command mode, and conv at the end leaves the link in converse
  // mode for the next write.
  ASSERT_TRUE(f.link->Write("\x03" "ECHO OFF\rAUTOLF OFF\rMYCALL N0TEST-9\rUN APRS VIA WIDE1-1,WIDE2-1\rFROB\rconv\r"));
  const std::string replies = f.link->ReadAll();
  EXPECT_NE(replies.find("cmd:"), std::string::npos);
  // This is the answer to FROB, which is no command; the conv after it is still carried out.
  EXPECT_NE(replies.find("?EH"), std::string::npos);
  // Whenever the link comes up, the parameters go first.
  EXPECT_EQ(f.wire->Written(), KissParameterFrames(KissParameters{}, 0));
  f.wire->ClearWritten();
  // In converse mode the text up to the return becomes one UI frame, with the call from MYCALL and
  // the path from UN.
  ASSERT_TRUE(f.link->Write("!4000.00N/07500.00W>hello\r"));
  EXPECT_EQ(SentFrames(f.wire->Written()),
            std::vector<std::string>{"N0TEST-9>APRS,WIDE1-1,WIDE2-1:!4000.00N/07500.00W>hello"});
  // A line AX.25 cannot carry is not reported as sent.
  f.wire->ClearWritten();
  // The command is accepted although XX is no valid SSID. The path fails only when a frame has to
  // be built from it, so the false comes from the converse line below.
  ASSERT_TRUE(f.link->Write("\x03UN APRS VIA TCPIP-XX\rconv\r"));
  EXPECT_FALSE(f.link->Write("x\r"));
  EXPECT_TRUE(f.wire->Written().empty());
  // Nothing is taken while the wire is down; the parameters go again when it is back.
  f.wire->SetUp(false);
  EXPECT_FALSE(f.link->Write("\x03"));
  // The link is read once while the wire is down and once after it is back; the wire then holds
  // exactly one set of parameters, because it was empty before.
  f.link->ReadAll();
  f.wire->SetUp(true);
  f.link->ReadAll();
  EXPECT_EQ(f.wire->Written(), KissParameterFrames(KissParameters{}, 0));
}

TEST(KissLink, TheTncBeaconGoesOutOnItsTimer) {
  KissFixture f;
  // The beacon interval counts in units of ten seconds, so B E 3 means 30 s, and a clock that
  // starts at 1000 puts the first beacon at 1030.
  ASSERT_TRUE(f.link->Write("\x03MYCALL N0TEST\rUN APRS\rBT !4000.00N/07500.00W-beacon\rB E 3\rconv\r"));
  f.wire->ClearWritten();
  // One second early, Service must send nothing and must keep the due time where it was.
  f.clock.Advance(29);
  f.link->Service(f.clock.WallSeconds());
  EXPECT_TRUE(SentFrames(f.wire->Written()).empty());
  EXPECT_NEAR(f.link->NextEventWall(), 1030, 1e-6);
  f.clock.Advance(1);
  f.link->Service(f.clock.WallSeconds());
  EXPECT_EQ(SentFrames(f.wire->Written()), std::vector<std::string>{"N0TEST>APRS:!4000.00N/07500.00W-beacon"});
}

struct FeedFixture {
  ManualClock clock{1000};
  MemorySerial* wire = nullptr;
  std::unique_ptr<FeedLink> link;
  std::string wireLog;
  FeedIdentity who{"N0TEST-9", 38.98, -76.49, 50, ""};
  explicit FeedFixture(const std::string& passcode) {
    auto w = std::make_unique<MemorySerial>();
    wire = w.get();
    link = std::make_unique<FeedLink>(std::move(w), &clock, passcode, [this] { return who; }, "0.4");
    link->SetWireLog([this](std::string_view text) { wireLog += std::string(text) + "\n"; });
  }
};

TEST(FeedLink, LogsInCommentsGoToTheStatusAndLinesToTheDecoder) {
  FeedFixture f("12345");
  f.wire->Feed("# aprsc 2.1.14\r\n");
  EXPECT_EQ(f.link->ReadAll(), "");
  EXPECT_EQ(f.wire->Written(), "user N0TEST-9 pass 12345 vers VELK 0.4 filter r/38.98/-76.49/50\r\n");
  EXPECT_EQ(f.wireLog.find("12345"), std::string::npos) << f.wireLog;
  EXPECT_NE(f.wireLog.find("pass *****"), std::string::npos) << f.wireLog;
  EXPECT_TRUE(f.link->AwaitingAnswer()) << "not up before the server answered the login";
  f.wire->Feed("# logresp N0TEST-9 verified, server T2TEST\r\nK0AC>APRS,TCPIP*,qAC,T2TEST:>hi\nK0AD>APRS:x\r\n");
  EXPECT_EQ(f.link->ReadAll(), "K0AC>APRS,TCPIP*,qAC,T2TEST:>hi\r\nK0AD>APRS:x\r\n");
  EXPECT_FALSE(f.link->AwaitingAnswer());
  EXPECT_TRUE(f.link->CanTransmit());
  const std::vector<std::string> notices = f.link->TakeNotices();
  ASSERT_GE(notices.size(), 1u);
  EXPECT_NE(notices[0].find("Feed login: N0TEST-9"), std::string::npos);
  // The station's lines go to the server as they are; a line that holds a
  // control character or poses as a server comment does not.
  f.wire->ClearWritten();
  ASSERT_TRUE(f.link->Write("N0TEST-9>VELK,TCPIP*:>on the net\r\n"));
  EXPECT_EQ(f.wire->Written(), "N0TEST-9>VELK,TCPIP*:>on the net\r\n");
  f.wire->ClearWritten();
  EXPECT_FALSE(f.link->Write("# filter r/0/0/20000\r\n"));
  EXPECT_FALSE(f.link->Write(std::string("N0TEST-9>VELK:a\x01b\r\n")));
  EXPECT_TRUE(f.wire->Written().empty());
  // The login goes again after a reconnect, and nothing is sent until the
  // server has answered it again.
  f.wire->SetUp(false);
  f.link->ReadAll();
  EXPECT_FALSE(f.link->CanTransmit());
  f.wire->SetUp(true);
  f.wire->ClearWritten();
  f.link->ReadAll();
  EXPECT_EQ(f.wire->Written().rfind("user N0TEST-9 pass 12345 ", 0), 0u);
  EXPECT_FALSE(f.link->CanTransmit());
  EXPECT_TRUE(f.link->AwaitingAnswer());
  // And after one the link never looked down for: a server that dropped
  // the station and took it back between two reads.
  f.wire->ClearWritten();
  f.wire->SetUp(false);
  f.wire->SetUp(true);
  f.link->ReadAll();
  EXPECT_EQ(f.wire->Written().rfind("user N0TEST-9 pass 12345 ", 0), 0u) << "no login on the new connection";
}

TEST(FeedLink, OnlyAVerifiedLoginOfTheOwnCallTransmits) {
  struct Row {
    const char* name;
    const char* passcode;
    const char* reply;
    bool up;
    bool transmits;
  };
  const Row rows[] = {
      {"verified", "12345", "# logresp N0TEST-9 verified, server T2X", true, true},
      {"call case aside", "12345", "# logresp n0test-9 verified, server T2X", true, true},
      {"unverified", "12345", "# logresp N0TEST-9 unverified, server T2X", true, false},
      {"another call", "12345", "# logresp N0TEST verified, server T2X", true, false},
      {"-1 is never verified", "-1", "# logresp N0TEST-9 verified, server T2X", true, false},
      {"no passcode", "", "# logresp N0TEST-9 verified, server T2X", true, false},
      {"no answer yet", "12345", "# aprsc 2.1.14", false, false},
      {"a malformed answer", "12345", "# logresp N0TEST-9", false, false},
  };
  for (const Row& row : rows) {
    FeedFixture f(row.passcode);
    f.link->ReadAll();
    f.wire->Feed(std::string(row.reply) + "\r\n");
    f.link->ReadAll();
    EXPECT_EQ(f.link->State() == LinkState::Up && !f.link->AwaitingAnswer(), row.up) << row.name;
    EXPECT_EQ(f.link->CanTransmit(), row.transmits) << row.name;
    f.wire->ClearWritten();
    EXPECT_EQ(f.link->Write("N0TEST-9>VELK,TCPIP*:>x\r\n"), row.transmits) << row.name;
    EXPECT_EQ(f.wire->Written().empty(), !row.transmits) << row.name;
  }
}

TEST(FeedLink, WithoutAPasscodeOrAPositionItOnlyReceives) {
  FeedFixture f("");
  f.who.latitude.reset();
  f.who.longitude.reset();
  f.link->ReadAll();
  EXPECT_EQ(f.wire->Written(), "user N0TEST-9 pass -1 vers VELK 0.4\r\n");
  EXPECT_FALSE(f.link->CanTransmit());
  bool toldNoFilter = false, toldReceiveOnly = false;
  for (const std::string& n : f.link->TakeNotices()) {
    toldNoFilter |= n.find("No range filter") != std::string::npos;
    toldReceiveOnly |= n.find("receive only") != std::string::npos;
  }
  EXPECT_TRUE(toldNoFilter);
  EXPECT_TRUE(toldReceiveOnly);
}

TEST(FeedLink, AConfiguredFilterIsAskedForAsItIs) {
  FeedFixture f("-1");
  f.who.filter = "r/40/-75/200 b/W1AW*";
  f.link->ReadAll();
  EXPECT_EQ(f.wire->Written(), "user N0TEST-9 pass -1 vers VELK 0.4 filter r/40/-75/200 b/W1AW*\r\n");
}

TEST(LinkSpec, OneParserForEveryKindOfLink) {
  struct Row {
    const char* text;
    bool ok;
    LinkSpec::Kind kind;
    const char* hostOrDevice;
    int portOrSpeed;
    const char* passcode;
  };
  using K = LinkSpec::Kind;
  // Text and KISS entries that name a device take the default speed when they give none, here
  // 9600. Prefixes match in either case, COM1: is mapped to /dev/ttyS0, and the brackets around an
  // IPv6 address are removed so that its colons are not taken for separators. A feed passcode may
  // be left out or be -1, but abc fails the whole entry.
  const Row rows[] = {
      {"none", true, K::None, "", 0, ""},
      {"script", true, K::Script, "", 0, ""},
      {"sim:demo.cap", true, K::Sim, "", 0, ""},
      {"/dev/ttyUSB0:1200", true, K::Text, "/dev/ttyUSB0", 1200, ""},
      {"tcp:127.0.0.1:8001", true, K::Text, "127.0.0.1", 8001, ""},
      {"kiss:/dev/ttyACM0", true, K::Kiss, "/dev/ttyACM0", 9600, ""},
      {"kiss:/dev/ttyACM0:19200", true, K::Kiss, "/dev/ttyACM0", 19200, ""},
      {"KISS:COM1:", true, K::Kiss, "/dev/ttyS0", 9600, ""},
      {"kiss-tcp:localhost:8001", true, K::Kiss, "localhost", 8001, ""},
      {"kiss-tcp:[::1]:8001", true, K::Kiss, "::1", 8001, ""},
      {"net:rotate.example.net:14580", true, K::Feed, "rotate.example.net", 14580, ""},
      {"net:rotate.example.net:14580:12345", true, K::Feed, "rotate.example.net", 14580, "12345"},
      {"net:[::1]:14580:-1", true, K::Feed, "::1", 14580, "-1"},
      {"net:host:14580:abc", false, K::None, "", 0, ""},
      {"net:host", false, K::None, "", 0, ""},
      {"kiss-tcp:host", false, K::None, "", 0, ""},
      {"kiss:relative", false, K::None, "", 0, ""},
      {"kiss:tcp:host:1", false, K::None, "", 0, ""},
      {"sim:", false, K::None, "", 0, ""},
      {"", false, K::None, "", 0, ""},
  };
  for (const Row& row : rows) {
    std::string error;
    const std::optional<LinkSpec> spec = ParseLinkSpec(row.text, 9600, {}, &error);
    ASSERT_EQ(spec.has_value(), row.ok) << row.text << ": " << error;
    // A refused entry must explain itself; there is no spec to compare, so the remaining columns
    // of its row are unused.
    if (!spec) {
      EXPECT_FALSE(error.empty()) << row.text;
      continue;
    }
    EXPECT_EQ(spec->kind, row.kind) << row.text;
    // The other kinds name no device or host, so there is no address to compare.
    if (row.kind == K::Text || row.kind == K::Kiss || row.kind == K::Feed) {
      // One row column serves both shapes: host and port for a TCP link, device and speed for a
      // serial one.
      const bool tcp = spec->link.kind == SerialSpec::Kind::Tcp;
      EXPECT_EQ(tcp ? spec->link.host : spec->link.device, row.hostOrDevice) << row.text;
      EXPECT_EQ(tcp ? spec->link.port : spec->link.speed, row.portOrSpeed) << row.text;
    }
    EXPECT_EQ(spec->passcode, row.passcode) << row.text;
    EXPECT_EQ(spec->Display().find("12345"), std::string::npos) << "the passcode is never shown";
  }
  EXPECT_GT(ParseLinkSpec("net:h:1", 0)->link.silenceSeconds, 0) << "a silent feed server is noticed";
  EXPECT_EQ(ParseLinkSpec("kiss-tcp:h:1", 0)->link.silenceSeconds, 0) << "a quiet channel is no dead peer";
}

TEST(MonitoredLines, AreToldFromCommandReplies) {
  for (const char* line : {"K1ABC>APRS:hi", "W1AW-9>APZ,RELAY*:!x", "n0call>beacon:x"}) {
    EXPECT_TRUE(IsMonitoredLine(line)) << line;
  }
  // Several of these do hold a '>' and a ':' and fail on the calls: a blank source, an empty
  // destination, a source that is too long and one with a blank inside.
  for (const char* line : {"cmd:", "MYCALL was N0CALL", "UNPROTO VELK VIA RELAY", "?EH", "", "> :x", "A>:x",
                           "TOO-LONG-CALL>APRS:x", "K1 ABC>APRS:x"}) {
    EXPECT_FALSE(IsMonitoredLine(line)) << line;
  }
}

class ReplyTest : public ::testing::Test {
 protected:
  ReplyTest() {
    s.manualClock.Set(1000);
    auto owned = std::make_unique<testing::FedPort>();
    port = owned.get();
    s.radio.port = std::move(owned);
    waiter = std::make_unique<testing::ArrivalWaiter>(s.manualClock, *port);
    s.waiter = waiter.get();
  }
  Station s;
  testing::FedPort* port = nullptr;
  std::unique_ptr<testing::ArrivalWaiter> waiter;
};

TEST_F(ReplyTest, FramesDuringACommandReplyAreKeptForTheDecoder) {
  // The prompt ends without a return, so the next frame follows it on the same line. The reader
  // must cut "cmd:" off as a reply and leave K0AD's frame whole.
  port->rx = "K0AC>APRS:one\rcmd:K0AD>APRS:two\r";
  waiter->At(1000.3, "K0AE>APRS:three\rMYCALL was N0CALL\r");
  EXPECT_EQ(ReadTncReply(s), "cmd:");
  // K0AD's frame is already in the buffer and K0AE's arrives 0.3 s after the start. Both are set
  // aside on the way to the real reply, which is returned without its return.
  EXPECT_EQ(ReadTncReply(s), "MYCALL was N0CALL");
  EXPECT_EQ(std::vector<std::string>(s.tnc.heldLines.begin(), s.tnc.heldLines.end()),
            (std::vector<std::string>{"K0AC>APRS:one", "K0AD>APRS:two", "K0AE>APRS:three"}));
}

// Around every beacon the TNC prints prompts with no line end between them;
// a frame heard then comes run together with them. Whatever prompt text
// precedes it, the frame is kept whole and the reply is the prompt text.
TEST_F(ReplyTest, AFrameAfterAnyPromptsIsKeptWhole) {
  struct Row {
    const char* name;
    std::string arrives;  // at 1000.3, within the read
    std::string reply;
    std::vector<std::string> held;
    std::string left;     // what waits in the buffer afterwards
  };
  const std::vector<Row> rows = {
      {"one prompt", "cmd:K0XX>APRS:!4903.50N/07201.75W-a\r", "cmd:", {"K0XX>APRS:!4903.50N/07201.75W-a"}, ""},
      {"two prompts", "cmd:cmd:K0XX>APRS:>b\r", "cmd:cmd:", {"K0XX>APRS:>b"}, ""},
      {"three prompts and a blank", "cmd:cmd: cmd:K0XX-9>APRS,WIDE1-1:>c\r", "cmd:cmd: cmd:", {"K0XX-9>APRS,WIDE1-1:>c"}, ""},
      {"another TNC's prompt", "CMD:K0XX>APRS:>d\r", "CMD:", {"K0XX>APRS:>d"}, ""},
      {"a reply with a position is no prompt", "BTEXT was !3900.00N/10400.00W>Home: hi\r",
       "BTEXT was !3900.00N/10400.00W>Home: hi", {}, ""},
      {"a frame still arriving waits whole", "cmd:cmd:K0XX>APRS:>e is lo", "cmd:cmd:", {}, "K0XX>APRS:>e is lo"},
  };
  for (const Row& row : rows) {
    s.tnc.heldLines.clear();
    s.radio.rxBuffer.Clear();
    waiter->At(s.manualClock.WallSeconds() + 0.3, row.arrives);
    EXPECT_EQ(ReadTncReply(s), row.reply) << row.name;
    EXPECT_EQ(std::vector<std::string>(s.tnc.heldLines.begin(), s.tnc.heldLines.end()), row.held) << row.name;
    EXPECT_EQ(s.radio.rxBuffer.Held(), row.left) << row.name;
  }
  // The prompts left in the buffer with a frame after them, as the station
  // drops the TNC's echoes.
  s.tnc.heldLines.clear();
  s.radio.rxBuffer.Clear();
  port->rx = "cmd:cmd:K0YY>APRS:>f\rcmd:cmd:K0ZZ>APRS:>g";
  DiscardTncReplies(s);
  EXPECT_EQ(std::vector<std::string>(s.tnc.heldLines.begin(), s.tnc.heldLines.end()),
            std::vector<std::string>{"K0YY>APRS:>f"});
  EXPECT_EQ(s.radio.rxBuffer.Held(), "K0ZZ>APRS:>g");
}

TEST_F(ReplyTest, DiscardingEchoesKeepsTheFramesAmongThem) {
  port->rx = "UN VELK VIA RELAY\r\nK0AC>APRS:one\r\ncmd:K0AD>APRS:two\r\ncmd:K0AE>APRS:thr";
  DiscardTncReplies(s);
  EXPECT_EQ(std::vector<std::string>(s.tnc.heldLines.begin(), s.tnc.heldLines.end()),
            (std::vector<std::string>{"K0AC>APRS:one", "K0AD>APRS:two"}));
  EXPECT_EQ(s.radio.rxBuffer.Held(), "K0AE>APRS:thr") << "the frame still arriving is kept";
  port->rx = "cmd:";
  s.radio.rxBuffer.Clear();
  DiscardTncReplies(s);
  EXPECT_EQ(s.radio.rxBuffer.Size(), 0u);
}

// A station on a scratch home with the text TNC's init file.
class LinkStation : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::temp_directory_path() / ("velk-links-" + std::to_string(std::random_device{}()));
    fs::create_directories(home_ / "SYSTEM");
    std::ofstream(home_ / "SYSTEM" / "initTAPR.tnc") << "ECHO OFF\r\n";
    s.dir.SetHome(home_);
    s.cfg.tncPortOn = -1;
  }
  void TearDown() override { fs::remove_all(home_); }
  std::string Notice() {
    ServiceTncLink(s, {s.map.mapCentreLat, s.map.mapCentreLon});
    ShowTncLinkNotice(s);
    return s.screen.TextRow(1).substr(59, 20);
  }
  Station s;
  fs::path home_;
};

TEST_F(LinkStation, TheSetUpGoesOutWheneverTheLinkComesUp) {
  auto port = std::make_unique<MemorySerial>();
  MemorySerial* link = port.get();
  s.radio.port = std::move(port);
  // Not up at start-up: nothing is sent, and nothing is taken for sent. A
  // link that was never up is not lost.
  link->SetUp(false);
  s.radio.shownState = LinkState::Down;
  EXPECT_EQ(Notice(), " TNC connecting     ");
  EXPECT_TRUE(link->Written().empty());
  link->SetUp(true);
  EXPECT_EQ(Notice(), " TNC set up         ");
  EXPECT_NE(link->Written().find("ECHO OFF\rUN APZVLK VIA RELAY\rMYCALL"), std::string::npos) << link->Written();
  link->ClearWritten();
  ServiceTncLink(s, {s.map.mapCentreLat, s.map.mapCentreLon});
  EXPECT_TRUE(link->Written().empty()) << "once per coming up";
  // Once it has been up, its going away is a loss, and its return is news.
  link->SetUp(false);
  EXPECT_EQ(Notice(), " TNC link lost      ");
  EXPECT_EQ(Notice(), " TNC link lost      ") << "while it stays down";
  link->SetUp(true);
  EXPECT_EQ(Notice(), " TNC link back      ");
  EXPECT_NE(link->Written().find("ECHO OFF"), std::string::npos);
  // A bridge that drops the station and takes it back between two passes:
  // the link never looked down, but the connection is new.
  link->ClearWritten();
  link->SetUp(false);
  link->SetUp(true);
  EXPECT_EQ(Notice(), " TNC link back      ");
  EXPECT_NE(link->Written().find("ECHO OFF"), std::string::npos) << "no set-up on the new connection";
}

TEST_F(LinkStation, AFeedBesideTheRadioSaysEachOfItsNoticesAndItsState) {
  s.tables.Posits[0].record = ReadPositRecord(NewPositRecord(Call10("N0TEST"), s.tables.rxStamp));
  s.radio.port = std::make_unique<MemorySerial>();
  auto wire = std::make_unique<MemorySerial>();
  MemorySerial* server = wire.get();
  s.feed.port = std::make_unique<FeedLink>(std::move(wire), &s.manualClock, "",
                                           [] { return FeedIdentity{"N0TEST", std::nullopt, std::nullopt, 50, ""}; },
                                           "0.4");
  // Every notice of the login gets a pass of its own in the status box, the
  // no-range-filter one among them, and the feed is connecting until the
  // server has answered.
  std::vector<std::string> shown;
  for (int pass = 0; pass < 10; ++pass) {
    shown.push_back(Notice());
    if (pass == 3) server->Feed("# logresp N0TEST unverified, server T2X\r\n");
  }
  bool noFilter = false, connecting = false;
  for (const std::string& text : shown) {
    noFilter |= text.find("No range filter") != std::string::npos;
    connecting |= text.find("Feed connecting") != std::string::npos;
  }
  EXPECT_TRUE(noFilter) << ::testing::PrintToString(shown);
  EXPECT_TRUE(connecting) << ::testing::PrintToString(shown);
  EXPECT_EQ(LinkStatesText(s), "RF:up NET:rx,unverified");
  s.tnc.igateForRun = true;
  EXPECT_EQ(LinkStatesText(s), "RF:up NET:rx,unverified GATE:off");
  // A feed that drops is lost, and so said; its login goes again when back.
  server->SetUp(false);
  EXPECT_EQ(LinkDownNotice(s.feed), " Feed link lost");
  EXPECT_EQ(LinkStatesText(s), "RF:up NET:lost GATE:off");
}

// Each link's state on the top row and in the status box: connecting until
// first up, up, lost, back once up again, and when up but sending nothing,
// why (each new reason said once in the box).
TEST_F(LinkStation, EachLinkSaysItsStateAndWhyItDoesNotSend) {
  s.tables.Posits[0].record = ReadPositRecord(NewPositRecord(Call10("N0TEST"), s.tables.rxStamp));
  auto radioPort = std::make_unique<MemorySerial>();
  MemorySerial* radio = radioPort.get();
  s.radio.port = std::move(radioPort);
  auto wire = std::make_unique<MemorySerial>();
  MemorySerial* server = wire.get();
  s.feed.port = std::make_unique<FeedLink>(std::move(wire), &s.manualClock, "12345",
                                           [] { return FeedIdentity{"N0TEST", std::nullopt, std::nullopt, 50, ""}; },
                                           "0.4");
  std::vector<std::string> box;  // what the status box said over a step
  auto answerLogin = [&] {
    box.push_back(RTrim(Notice()));
    server->Feed("# logresp N0TEST verified, server T2X\r\n");
  };
  struct Step {
    const char* name;
    std::function<void()> change;
    const char* states;  // the top row's field after it
    const char* box;     // what the status box said along the way ("" any)
  };
  const Step steps[] = {
      {"neither up yet", [&] { radio->SetUp(false); server->SetUp(false); }, "RF:conn NET:conn", " TNC connecting"},
      {"both up", [&] { radio->SetUp(true); server->SetUp(true); answerLogin(); }, "RF:up NET:up", ""},
      {"both lost", [&] { radio->SetUp(false); server->SetUp(false); }, "RF:lost NET:lost", " TNC link lost"},
      {"both back", [&] { radio->SetUp(true); server->SetUp(true); answerLogin(); }, "RF:back NET:back", " TNC link back"},
      {"transmit switched off", [&] { s.cfg.xmtEnabled = 0; }, "RF:rx,xmt off NET:rx,xmt off", " TNC rx: xmt off"},
      {"transmit on again", [&] { s.cfg.xmtEnabled = -1; }, "RF:back NET:back", ""},
      {"no callsign", [&] { s.tables.Posits[0].record = ReadPositRecord(NewPositRecord(Call10("NOCALL"), s.tables.rxStamp)); },
       "RF:rx,no call NET:rx,no call", " Feed rx: no call"},
  };
  for (const Step& step : steps) {
    box.clear();
    step.change();
    for (int pass = 0; pass < 6; ++pass) box.push_back(RTrim(Notice()));
    EXPECT_EQ(LinkStatesText(s), step.states) << step.name;
    if (std::string(step.box).empty()) continue;
    EXPECT_NE(std::find(box.begin(), box.end(), step.box), box.end()) << step.name << ::testing::PrintToString(box);
  }
  // The top row carries the field while the feed is open.
  EXPECT_NE(s.screen.TextRow(1).find("RF:rx,no call NET:rx,no call"), std::string::npos) << s.screen.TextRow(1);
}

TEST_F(LinkStation, PacketsHeldForTheLinkSayConnectingUntilItWasUp) {
  auto port = std::make_unique<MemorySerial>();
  MemorySerial* link = port.get();
  s.radio.port = std::move(port);
  link->SetUp(false);
  EXPECT_EQ(TncDownNotice(s), " TNC connecting");
  link->SetUp(true);
  ServiceTncLink(s, {s.map.mapCentreLat, s.map.mapCentreLon});
  link->SetUp(false);
  EXPECT_EQ(TncDownNotice(s), " TNC link lost");
}

// A link that fails says why: in the status box, shortened to fit, and in
// full (with what to do about a port the user may not open) once on the
// prompt line.
TEST_F(LinkStation, AFailedLinkSaysWhy) {
  class FailingPort : public MemorySerial {
   public:
    std::string DownReason() const override { return reason; }
    std::string Describe() const override { return "/dev/ttyUSB7 9600 baud down: why, retrying"; }
    std::string reason;
  };
  struct Row {
    const char* reason;
    const char* box;
    const char* promptPart;
    const char* fullPart;  // of the text for the error output
  };
  const Row rows[] = {
      {"no such device", " TNC: no such device", "TNC link /dev/ttyUSB7 9600 baud: no such device; retried every 3 s",
       "no such device"},
      {"permission denied", " TNC: no permission ", "permission denied. Join the dialout group: sudo adduser $USER dialout",
       "/dev/ttyUSB7 9600 baud: permission denied; a serial port needs membership of the dialout group"},
      {"connection refused", " TNC: refused       ", "connection refused; retried", "connection refused"},
  };
  for (const Row& row : rows) {
    auto port = std::make_unique<FailingPort>();
    port->reason = row.reason;
    port->SetUp(false);
    s.radio.port = std::move(port);
    s.radio.reportedDownReason.clear();
    ReleaseNotice(s);
    EXPECT_EQ(Notice(), row.box) << row.reason;
    EXPECT_NE(s.screen.TextRow(s.core.textRows - 1).find(row.promptPart), std::string::npos)
        << row.reason << ": " << s.screen.TextRow(s.core.textRows - 1);
    EXPECT_NE(TncDownText(s).find(row.fullPart), std::string::npos) << TncDownText(s);
  }
}

// Opens TNC links of every TCP kind while the bridge's listener queue is
// full, so their connects stay under way; then lets the plain one through.
TEST_F(LinkStation, ATcpLinkStillConnectingIsNotLost) {
  std::unique_ptr<TcpListener> bridge = TcpListener::Listen(0);
  ASSERT_TRUE(bridge);
  const std::string where = "127.0.0.1:" + std::to_string(bridge->Port());
  // Connections the bridge does not accept yet fill its queue; a connect
  // after that gets no answer until the bridge takes one.
  std::vector<std::unique_ptr<SerialPort>> fillers;
  bool full = false;
  for (int i = 0; i < 16 && !full; ++i) {
    std::unique_ptr<SerialPort> next = OpenSerial("tcp:" + where, 0);
    ASSERT_TRUE(next);
    for (int tries = 0; tries < 100 && next->State() != LinkState::Up; ++tries) {
      next->Service(0);
      if (next->State() != LinkState::Up) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    full = next->State() != LinkState::Up;
    if (!full) fillers.push_back(std::move(next));
  }
  if (!full) GTEST_SKIP() << "this system's listener queue never filled";

  for (const char* kind : {"kiss-tcp:", "net:", "tcp:"}) {
    const std::optional<LinkSpec> spec = ParseLinkSpec(kind + where, 0);
    ASSERT_TRUE(spec) << kind;
    s.radio.port = OpenTncLink(s, *spec);
    ASSERT_TRUE(s.radio.port) << kind;
    s.radio.wasUp = false;  // as opening the ports leaves it
    s.radio.setupSent = false;
    ASSERT_NE(s.radio.port->Describe().find("connecting"), std::string::npos) << kind << s.radio.port->Describe();
    EXPECT_EQ(Notice(), " TNC connecting     ") << kind;
    EXPECT_EQ(Notice(), " TNC connecting     ") << kind << ": still";
    EXPECT_FALSE(s.radio.setupSent) << kind;
  }

  // The bridge takes its waiting connections: the plain link's connect goes
  // through (when the system sends its connect again) and it is set up.
  std::vector<std::unique_ptr<FdStream>> taken;
  for (std::size_t i = 0; i < fillers.size(); ++i) taken.push_back(bridge->Accept(2));
  std::string notice = Notice();
  for (int tries = 0; tries < 2000 && s.radio.port->State() != LinkState::Up; ++tries) {
    EXPECT_EQ(notice, " TNC connecting     ");
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    notice = Notice();
  }
  ASSERT_EQ(s.radio.port->State(), LinkState::Up) << s.radio.port->Describe();
  EXPECT_EQ(notice, " TNC set up         ");
  std::unique_ptr<FdStream> peer = bridge->Accept(2);
  ASSERT_TRUE(peer);
  EXPECT_NE(peer->Read(2).find("ECHO OFF"), std::string::npos);

  // Now the bridge goes away: that is a lost link.
  peer.reset();
  bridge.reset();
  for (int tries = 0; tries < 200 && s.radio.port->State() == LinkState::Up; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    notice = Notice();
  }
  EXPECT_EQ(notice, " TNC link lost      ");
}

}  // namespace
}  // namespace velk
