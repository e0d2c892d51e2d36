// The simulated TNC: its answers in command mode, the frames it sends and
// hears digipeated, the capture reader, and the replay on simulated and real
// clocks, including the waiters that must wake for its lines.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "core/Script.h"
#include "core/Station.h"
#include "platform/Clock.h"
#include "platform/PollWaiter.h"
#include "platform/Serial.h"
#include "tnc/SimTnc.h"
#include "app/TncInput.h"

namespace velk {
namespace {

namespace fs = std::filesystem;

// Answers are compared to the last byte, prompts included. In "echo while typing" the break prints
// "\r\ncmd:", MY comes back as typed, its return comes back as "\r\n", and the value, "\r\n" and
// the next prompt follow.
TEST(SimTnc, AnswersCommandsAsATaprTnc) {
  struct Row {
    const char* name;
    std::string sent;
    std::string answer;  // everything the simulator printed
  };
  // Literals are split after \x03 where the next letter is a hex digit, since "\x03ECHO" would be
  // read as one longer escape. ECHO OFF is itself still echoed, because the switch acts on what is
  // typed after it. The answer to AUTOLF OFF likewise still ends in a line feed, and the next one
  // in a bare return.
  const Row rows[] = {
      {"break", "\x03", "\r\ncmd:"},
      {"echo while typing", "\x03" "MY\r", "\r\ncmd:MY\r\nMYCALL NOCALL\r\ncmd:"},
      {"set a call", "\x03" "ECHO OFF\rMYCALL n0call\rMY\r",
       "\r\ncmd:ECHO OFF\r\nECHO was ON\r\ncmd:MYCALL was NOCALL\r\ncmd:MYCALL N0CALL\r\ncmd:"},
      {"unproto reported", "\x03" "ECHO OFF\rUN VELK VIA RELAY,WIDE\rUN\r",
       "\r\ncmd:ECHO OFF\r\nECHO was ON\r\ncmd:UNPROTO was CQ\r\ncmd:UNPROTO VELK VIA RELAY,WIDE\r\ncmd:"},
      {"unknown command", "\x03" "ECHO OFF\rFROB 3\r", "\r\ncmd:ECHO OFF\r\nECHO was ON\r\ncmd:?EH\r\ncmd:"},
      {"no line feeds", "\x03" "ECHO OFF\rAUTOLF OFF\rMCON\r",
       "\r\ncmd:ECHO OFF\r\nECHO was ON\r\ncmd:AUTOLF was ON\r\ncmd:MCON OFF\rcmd:"},
      {"beacon spelled short", "\x03" "ECHO OFF\rB E 120\rBEACON\r",
       "\r\ncmd:ECHO OFF\r\nECHO was ON\r\ncmd:BEACON was EVERY 0\r\ncmd:BEACON EVERY 120\r\ncmd:"},
      {"converse takes no prompt", "\x03" "ECHO OFF\rconv\r", "\r\ncmd:ECHO OFF\r\nECHO was ON\r\ncmd:"},
      {"deletion echoed as backslash", "\x03MX\bY\r", "\r\ncmd:MX\\Y\r\nMYCALL NOCALL\r\ncmd:"},
      {"break drops a half-typed line", "\x03MYC\x03" "D\r", "\r\ncmd:MYC\r\ncmd:D\r\ncmd:"},
  };
  for (const Row& row : rows) {
    ManualClock clock(100);
    SimTnc sim(&clock, {});
    sim.Write(row.sent);
    EXPECT_EQ(sim.ReadAll(), row.answer) << row.name;
    // Received keeps the raw bytes, with breaks, backspaces and dropped half lines, not the
    // commands made from them.
    EXPECT_EQ(sim.Received(), row.sent) << row.name;
  }
}

// The fixed seed makes a failing round repeat exactly. The same bytes serve as capture text and as
// typed input, so the parser and the command reader both meet them.
TEST(SimTnc, AnyBytesAreTakenWithoutHarm) {
  std::mt19937 rng(7);
  for (int round = 0; round < 200; ++round) {
    std::string bytes;
    const int n = static_cast<int>(rng() % 200);
    for (int i = 0; i < n; ++i) {
      // Mostly command text, with control characters and line ends mixed in.
      const unsigned r = rng() % 10;
      // Seven of the ten values of r pick command text. That text has 17 characters, so an index
      // of 0 to 16 stops short of its closing null.
      bytes += r == 0 ? '\x03' : r == 1 ? '\r' : r == 2 ? static_cast<char>(rng() % 256) : "UN VIA,MYCALL B E"[rng() % 17];
    }
    ManualClock clock(0);
    SimTnc sim(&clock, ParseCapture(bytes).lines);
    sim.Write(bytes);
    clock.Advance(1e6);
    sim.ReadAll();
    EXPECT_EQ(sim.Received(), bytes);
    // After a read the next event must lie strictly ahead. A caller that sets its clock to
    // NextEventWall, as the demo test below does, would otherwise stand still at the same moment.
    EXPECT_GT(sim.NextEventWall(), clock.WallSeconds()) << "round " << round;
  }
}

TEST(SimTnc, ConverseLinesBecomeFramesHeardBackThroughTheDigipeater) {
  ManualClock clock(100);
  SimTnc sim(&clock, {});
  sim.Write("\x03" "ECHO OFF\rAUTOLF OFF\rMYCALL N0CALL\rUN VELK VIA RELAY,WIDE\rconv\r");
  sim.ReadAll();
  sim.Write(">Testing\r\r");  // the empty line sends nothing
  ASSERT_EQ(sim.Frames(), std::vector<std::string>{"N0CALL>VELK,RELAY,WIDE:>Testing"});
  EXPECT_NE(sim.Log().find("tx: N0CALL>VELK,RELAY,WIDE:>Testing\n"), std::string::npos);
  // With echo off, sending a frame prints nothing at once; the first thing to come back is the
  // repeated frame.
  EXPECT_EQ(sim.BytesWaiting(), 0u);
  EXPECT_DOUBLE_EQ(sim.NextEventWall(), 100 + kDigipeatEchoSeconds);
  clock.Advance(kDigipeatEchoSeconds);
  // The star marks RELAY as the hop that has repeated the frame; WIDE is still unused. The line
  // ends in a bare return because AUTOLF is off.
  EXPECT_EQ(sim.ReadAll(), "N0CALL>VELK,RELAY*,WIDE:>Testing\r");
  // With no capture and no echo outstanding, the next event is a huge time that stands for never.
  EXPECT_GT(sim.NextEventWall(), 1e200);

  // Without a path nothing repeats the frame.
  sim.Write("\x03UN VELK\rK\rdirect\r");
  // K enters converse mode as conv does, and UN without VIA clears the path set before. This read
  // drops the answers, so that the last one would show an echo and nothing else.
  sim.ReadAll();
  EXPECT_EQ(sim.Frames().back(), "N0CALL>VELK:direct");
  clock.Advance(10);
  EXPECT_EQ(sim.ReadAll(), "");
}

TEST(SimTnc, ReadsCaptures) {
  struct Row {
    const char* name;
    std::string text;
    std::vector<CaptureLine> lines;
    std::string error;
  };
  const double gap = kDefaultCaptureGapSeconds;
  // One bad line voids the whole capture: "bad delay" has a good first line and still expects
  // none. The number in an error is the line of the text, counted from 1. "+inf" has a row of its
  // own because C's number parsing accepts it, and such a line would never fall due.
  const Row rows[] = {
      {"plain lines", "A>B:x\r\nC>D:y\n", {{gap, "A>B:x"}, {gap, "C>D:y"}}, ""},
      {"delays", "+5 A>B:x\n+0.5 C>D:y z\n", {{5, "A>B:x"}, {0.5, "C>D:y z"}}, ""},
      {"comments and blanks", "# a capture\n\nA>B:x\n", {{gap, "A>B:x"}}, ""},
      {"bad delay", "A>B:x\n+five A>B:x\n", {}, "2: the delay is not a number of seconds"},
      {"negative delay", "+-1 A>B:x\n", {}, "1: the delay is not a number of seconds"},
      {"endless delay", "+inf A>B:x\n", {}, "1: the delay is not a number of seconds"},
      {"delay alone", "+5\n", {}, "1: a delay without a line"},
      {"empty", "", {}, ""},
  };
  for (const Row& row : rows) {
    const CaptureParse parse = ParseCapture(row.text);
    EXPECT_EQ(parse.error, row.error) << row.name;
    ASSERT_EQ(parse.lines.size(), row.lines.size()) << row.name;
    for (std::size_t i = 0; i < row.lines.size(); ++i) {
      EXPECT_DOUBLE_EQ(parse.lines[i].delaySeconds, row.lines[i].delaySeconds) << row.name << " " << i;
      EXPECT_EQ(parse.lines[i].text, row.lines[i].text) << row.name << " " << i;
    }
  }
}

TEST(SimTnc, ReplaysTheCaptureOnItsClock) {
  ManualClock clock(1000);
  SimTnc sim(&clock, ParseCapture("+5 A>B:one\nC>D:two\n+10 E>F:three\n").lines);
  struct Step {
    double at;  // seconds after the start
    std::string expected;
  };
  // Each delay counts from the line before, not from the start: the lines fall due at 5, at 5 plus
  // the default gap, and at 15 plus that gap. So nothing comes at 15.0, and the read at 30
  // collects the third line late.
  const Step steps[] = {
      {4.9, ""},
      {5.0, "A>B:one\r\n"},
      {5.0 + kDefaultCaptureGapSeconds, "C>D:two\r\n"},
      {15.0, ""},
      {30, "E>F:three\r\n"},
  };
  for (const Step& step : steps) {
    clock.Set(1000 + step.at);
    EXPECT_EQ(sim.ReadAll(), step.expected) << "at " << step.at;
  }
  EXPECT_TRUE(sim.ReplayDone());
  // The end is the due time of the last line, 1000 + 5 + gap + 10, not the time at which it was
  // read.
  EXPECT_DOUBLE_EQ(sim.CaptureEndWall(), 1015 + kDefaultCaptureGapSeconds);
}

TEST(SimTnc, LinesThatCameTogetherArriveInTimeOrder) {
  ManualClock clock(0);
  SimTnc sim(&clock, ParseCapture("+2 A>B:capture\n").lines);
  sim.Write("\x03" "ECHO OFF\rAUTOLF OFF\rUN VELK VIA RELAY\rK\rmine\r");
  sim.ReadAll();
  clock.Set(10);  // both the echo (at 1.5) and the capture line (at 2) are due
  // Output is ordered by due time, not by where a line came from. NOCALL is the call of a
  // simulator that was never given one.
  EXPECT_EQ(sim.ReadAll(), "NOCALL>VELK,RELAY*:mine\rA>B:capture\r");
}

TEST(SimTnc, OpenReportsUnreadableAndMalformedCaptures) {
  ManualClock clock;
  std::string error;
  EXPECT_EQ(OpenSimTnc("/nonexistent/velk/demo.cap", &clock, &error), nullptr);
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;

  const fs::path file = fs::temp_directory_path() / ("velk-cap-" + std::to_string(std::random_device{}()));
  // The stream is a temporary that closes at the end of the statement, so the text is written out
  // before OpenSimTnc reads it.
  std::ofstream(file) << "A>B:x\n+x A>B:y\n";
  error.clear();
  EXPECT_EQ(OpenSimTnc(file.string(), &clock, &error), nullptr);
  EXPECT_EQ(error, file.string() + ":2: the delay is not a number of seconds");
  std::ofstream(file) << "+1 A>B:x\n";
  std::unique_ptr<SerialPort> port = OpenSimTnc(file.string(), &clock, &error);
  ASSERT_NE(port, nullptr);
  clock.Advance(1);
  EXPECT_EQ(port->ReadAll(), "A>B:x\r\n");
  fs::remove(file);
}

TEST(SimTnc, ScriptWaiterStopsTimeAtTheNextLine) {
  Station s;
  s.manualClock.Set(5000);
  auto port = std::make_unique<SimTnc>(&s.manualClock, ParseCapture("+30 A>B:x\n+40 C>D:y\n").lines);
  s.radio.port = std::move(port);
  // The script's own 200 seconds run past 5100, so neither its wait nor its quit can end a wait
  // below; what cuts them short is the port.
  std::vector<ScriptCommand> script(2);
  script[0].kind = ScriptCommand::Kind::Wait;
  script[0].seconds = 200;
  script[1].kind = ScriptCommand::Kind::Quit;
  ScriptWaiter waiter(s, s.manualClock, std::move(script), nullptr, nullptr);
  waiter.WaitUntil(MonoTime{5100});
  EXPECT_DOUBLE_EQ(s.manualClock.WallSeconds(), 5030);
  EXPECT_EQ(s.radio.port->BytesWaiting(), 7u);
  // The line left unread does not hold time still; the next line due ends
  // the wait that finds it.
  waiter.WaitUntil(MonoTime{5100});
  EXPECT_DOUBLE_EQ(s.manualClock.WallSeconds(), 5070);
  // The second line falls due at 5030 + 40. The wait before this one moved the clock there; this
  // one finds the line and returns at once, and the next, with nothing new, runs to its deadline.
  waiter.WaitUntil(MonoTime{5100});
  EXPECT_DOUBLE_EQ(s.manualClock.WallSeconds(), 5070);
  EXPECT_EQ(s.radio.port->BytesWaiting(), 14u);
  waiter.WaitUntil(MonoTime{5100});
  EXPECT_DOUBLE_EQ(s.manualClock.WallSeconds(), 5100);
  EXPECT_EQ(s.radio.port->ReadAll(), "A>B:x\r\nC>D:y\r\n");
}

TEST(SimTnc, PollWaiterWakesForTheNextLine) {
  SystemClock clock;
  // The capture's time starts when the simulator is made: measured from
  // before that, so a slow start cannot make the line look early.
  const double start = clock.MonotonicSeconds();
  std::unique_ptr<SerialPort> tnc =
      std::make_unique<SimTnc>(&clock, ParseCapture("+0.2 A>B:x\n").lines);
  std::unique_ptr<SerialPort> none;
  PollWaiter waiter(&clock);
  waiter.WatchStationPorts(tnc, none, none);
  while (tnc->BytesWaiting() == 0 && clock.MonotonicSeconds() - start < 3) waiter.WaitUntil(MonoTime{start + 5});
  const double took = clock.MonotonicSeconds() - start;
  // The upper limit lies well under the 5 second deadline, so a waiter that sleeps through to it
  // fails, while a slow machine still has room. The loop above allows for waits that end early.
  EXPECT_GE(took, 0.2);
  EXPECT_LT(took, 2.5) << "the waiter slept past the line";
  EXPECT_EQ(tnc->ReadAll(), "A>B:x\r\n");
}

// velk_simtnc is built next to the test binary.
fs::path SimTncProgram() { return fs::read_symlink("/proc/self/exe").parent_path() / "velk_simtnc"; }

TEST(SimTncProgram, TalksOverAPseudoTerminal) {
  const fs::path program = SimTncProgram();
  if (!fs::exists(program)) GTEST_SKIP() << program << " is not built";
  const fs::path dir = fs::temp_directory_path() / ("velk-simpty-" + std::to_string(std::random_device{}()));
  fs::create_directories(dir);
  std::ofstream(dir / "cap") << "+0.3 W1XYZ>VELK,RELAY*:>on the air\n";
  // The linger keeps the program running after the capture's line at 0.3 s, which leaves time to
  // talk to it.
  const std::string command = program.string() + " --linger 2 --log " + (dir / "log").string() + " " +
                              (dir / "cap").string();
  std::FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char name[256] = {};
  // The program first prints the path of its pseudo-terminal; until that is read there is nothing
  // to open.
  ASSERT_NE(std::fgets(name, sizeof name, pipe), nullptr);
  std::string slave(name);
  while (!slave.empty() && (slave.back() == '\n' || slave.back() == '\r')) slave.pop_back();
  ASSERT_EQ(slave.rfind("/dev/", 0), 0u) << slave;

  std::unique_ptr<SerialPort> port = OpenSerial(slave, 9600);
  ASSERT_NE(port, nullptr);
  // Everything received so far: on a busy machine the replayed line can come
  // together with the prompt, and must not be lost with it.
  std::string got;
  // Gives up after 5 seconds and returns what came, so a missing answer shows as a failed check
  // and not as a test that hangs.
  auto readUntil = [&](const std::string& wanted) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (got.find(wanted) == std::string::npos && std::chrono::steady_clock::now() < until) {
      if (port->BytesWaiting() > 0) got += port->ReadAll();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return got;
  };
  ASSERT_TRUE(port->Write("\x03"));
  EXPECT_NE(readUntil("cmd:").find("cmd:"), std::string::npos);
  ASSERT_TRUE(port->Write("ECHO OFF\rMYCALL N0CALL\rUN VELK\rconv\rhello\r"));
  EXPECT_NE(readUntil("W1XYZ>VELK,RELAY*:>on the air\r").find("W1XYZ>VELK,RELAY*:>on the air\r"),
            std::string::npos);
  port.reset();
  // pclose waits for the program to end, so the log read next is complete.
  EXPECT_EQ(::pclose(pipe), 0);  // ends by itself after the capture and the linger
  std::ifstream logFile(dir / "log");
  const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
  EXPECT_NE(log.find("cmd: MYCALL N0CALL\n"), std::string::npos) << log;
  EXPECT_NE(log.find("tx: N0CALL>VELK:hello\n"), std::string::npos) << log;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

// A missing file gives an empty string, which ParseCapture takes without an error; the count of
// lines in the test below is what catches it.
std::string DemoCapture() {
  std::ifstream in(fs::path(VELK_SOURCE_DIR) / "data/demo/demo.cap", std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(SimTncDemo, CaptureHoldsHoursOfWellFormedTrafficOfEveryKind) {
  const CaptureParse demo = ParseCapture(DemoCapture());
  ASSERT_EQ(demo.error, "");
  ASSERT_GT(demo.lines.size(), 300u);
  double total = 0;
  for (const CaptureLine& line : demo.lines) {
    total += line.delaySeconds;
    const std::string& t = line.text;
    const std::size_t gt = t.find('>');
    // The sender before '>' has 3 to 9 characters, room for a call of six and a suffix such as
    // "-15".
    EXPECT_TRUE(gt != std::string::npos && gt >= 3 && gt <= 9) << t;
    const std::size_t colon = t.find(':', 6);
    EXPECT_TRUE(colon != std::string::npos && t.size() >= colon + 4) << t;
    EXPECT_LE(t.size(), 128u) << t;
  }
  EXPECT_GT(total, 2.5 * 3600);
  struct Kind {
    const char* name;
    const char* sample;
  };
  const Kind kinds[] = {
      {"fixed station", ":!39"},          {"vehicle with course and speed", "z3931.07N/10452.74W>339/058"},
      {"weather", "_277/009g016t043"},   {"object", "RACE-CP3 *"},
      {"killed object", "CLOSURE  _"},   {"message", "KD0TST   :Passing Castle Rock, ETA 40 min{1"},
      {"ack", "N0TEST-9 :ack1"},         {"bulletin", "BLN1     :"},
      {"raw NMEA", ":$GPRMC,"},          {"grid square", ":[DM79LR]"},
      {"status text", ":>Listening"},    {"compressed", ":\x1c"},
  };
  const std::string text = DemoCapture();
  for (const Kind& k : kinds) EXPECT_NE(text.find(k.sample), std::string::npos) << k.name;
}

TEST(SimTncDemo, TheStationTakesInTheWholeCapture) {
  Station s;
  s.manualClock.Set(1766000000);
  auto port = std::make_unique<SimTnc>(&s.manualClock, ParseCapture(DemoCapture()).lines);
  SimTnc& sim = *port;
  s.radio.port = std::move(port);
  while (!sim.ReplayDone() || s.radio.port->BytesWaiting() > 0) {
    // Time jumps to the next event only when the buffer is empty, so hours of capture run without
    // real waiting and lines do not pile up.
    if (s.radio.port->BytesWaiting() == 0) s.manualClock.Set(sim.NextEventWall());
    TncInput(s);
  }
  // One packet for each capture line: a line dropped or split on the way in would show here.
  EXPECT_EQ(static_cast<std::size_t>(s.tnc.packetCount), ParseCapture(DemoCapture()).lines.size());
  // A fixed station, a vehicle, a weather station, an object, a grid square
  // and a compressed report all end up in the positions table.
  // FIXME: the raw NMEA tracker is not stored yet; add N0GPS-9 once its
  // decoder stores it.
  std::string missing;
  // Names are padded to ten characters to match call10, and an object stands under its own name.
  // Missing ones are gathered, so that one failure names them together.
  for (const char* call : {"N0DEMO    ", "N0TEST-9  ", "KD0WX-2   ", "RACE-CP3  ", "N0GRID    ", "N0CMP-7   "}) {
    bool found = false;
    for (const PositEntry& posit : s.tables.Posits) found = found || posit.record.call10 == call;
    if (!found) missing += std::string(call) + "|";
  }
  EXPECT_EQ(missing, "") << "missing from the positions table";
}

}  // namespace
}  // namespace velk
