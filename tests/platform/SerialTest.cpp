/*
 * Checks the serial links from name parsing to bytes on the line, with a pseudo-terminal pair or a
 * local TCP listener playing the other end. ParseSerialSpec turns a name into a device or host;
 * OpenSerial gives null for a bad name and otherwise a port, even if its link is down. Service
 * then drives the port with a wall time the test makes up, which decides when a retry or a give-up
 * falls due, while real sleeps give the system time to act. After a peer goes away, the tests run
 * Service, BytesWaiting or a wait before they check State.
 */
#include "platform/Serial.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "platform/PollWaiter.h"
#include "platform/Pty.h"

namespace velk {

namespace fs = std::filesystem;

namespace {

// Gives a port the time its system needs, calling Service as the main loop would.
bool ServiceUntilUp(SerialPort& port, double wallSeconds) {
  // About one second at most, 200 rounds of 5 ms. wallSeconds stays the same throughout, so the
  // port's retry clock stands still however long the loop runs.
  for (int i = 0; i < 200 && port.State() != LinkState::Up; ++i) {
    port.Service(wallSeconds);
    if (port.State() != LinkState::Up) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return port.State() == LinkState::Up;
}

// Reads from the port until `wanted` bytes came or a second passed.
std::string ReadPort(SerialPort& port, std::size_t wanted) {
  std::string got;
  // ReadAll takes what is there, so the result can be longer than wanted, or shorter after the
  // timeout; callers compare the whole string and catch both.
  for (int i = 0; i < 200 && got.size() < wanted; ++i) {
    if (port.BytesWaiting() > 0) {
      got += port.ReadAll();
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  return got;
}

}  // namespace

TEST(SerialSpec, ParsesPortNames) {
  ComDeviceMap map;
  // The index is the port number less one: entry 2 is COM3 and entry 3 is COM4, whose empty name
  // leaves COM4 without a device and makes it a refused name.
  map.devices[2] = "/dev/ttyUSB0";
  map.devices[3] = "";
  struct Row {
    const char* name;
    const char* spec;
    int speed;
    bool ok;
    SerialSpec::Kind kind;
    const char* deviceOrHost;
    int speedOrPort;
  };
  using K = SerialSpec::Kind;
  // speed is the configured value and a suffix beats it: COM1:19200 with 9600 gives 19200. A
  // configured 0 becomes 300, while -9600 and 1234 are refused. A TCP port must lie in 1 to 65535,
  // and an IPv6 address needs brackets, since its own colons would otherwise blur where the port
  // begins.
  const Row rows[] = {
      {"COM1", "COM1:", 9600, true, K::Device, "/dev/ttyS0", 9600},
      {"lower case, no colon", "com2", 1200, true, K::Device, "/dev/ttyS1", 1200},
      {"COM3 mapped", "COM3:", 4800, true, K::Device, "/dev/ttyUSB0", 4800},
      {"COM speed suffix", "COM1:19200", 9600, true, K::Device, "/dev/ttyS0", 19200},
      {"COM4 unmapped", "COM4:", 9600, false, K::Device, "", 0},
      {"COM5", "COM5:", 9600, false, K::Device, "", 0},
      {"device path", "/dev/ttyACM0", 115200, true, K::Device, "/dev/ttyACM0", 115200},
      {"device with speed", "/dev/ttyACM0:2400", 9600, true, K::Device, "/dev/ttyACM0", 2400},
      {"blanks around", "  /dev/ttyS1  ", 300, true, K::Device, "/dev/ttyS1", 300},
      {"odd speed", "/dev/ttyS0:1234", 9600, false, K::Device, "", 0},
      {"no speed configured", "/dev/ttyS0", 0, true, K::Device, "/dev/ttyS0", 300},
      {"negative speed", "/dev/ttyS0", -9600, false, K::Device, "", 0},
      {"relative path", "ttyS0", 9600, false, K::Device, "", 0},
      {"tcp", "tcp:127.0.0.1:8001", 0, true, K::Tcp, "127.0.0.1", 8001},
      {"tcp name", "TCP:localhost:23", 0, true, K::Tcp, "localhost", 23},
      {"tcp v6", "tcp:[::1]:4000", 0, true, K::Tcp, "::1", 4000},
      {"tcp bare v6", "tcp:::1:4000", 0, false, K::Tcp, "", 0},
      {"tcp no port", "tcp:host", 0, false, K::Tcp, "", 0},
      {"tcp port zero", "tcp:host:0", 0, false, K::Tcp, "", 0},
      {"tcp port too big", "tcp:host:65536", 0, false, K::Tcp, "", 0},
      {"tcp odd host", "tcp:a;b:80", 0, false, K::Tcp, "", 0},
      {"empty", "", 9600, false, K::Device, "", 0},
      {"NONE", "NONE", 9600, false, K::Device, "", 0},
  };
  for (const Row& row : rows) {
    const std::optional<SerialSpec> got = ParseSerialSpec(row.spec, row.speed, map);
    ASSERT_EQ(got.has_value(), row.ok) << row.name;
    if (!got) continue;
    EXPECT_EQ(got->kind, row.kind) << row.name;
    if (row.kind == K::Device) {
      EXPECT_EQ(got->device, row.deviceOrHost) << row.name;
      EXPECT_EQ(got->speed, row.speedOrPort) << row.name;
    } else {
      EXPECT_EQ(got->host, row.deviceOrHost) << row.name;
      EXPECT_EQ(got->port, row.speedOrPort) << row.name;
    }
  }
  EXPECT_EQ(OpenSerial("COM9:", 9600), nullptr);
}

TEST(MemorySerial, FeedsReadsAndRefusesWhileDown) {
  MemorySerial port;
  port.Feed("ab");
  port.Feed("c");
  EXPECT_EQ(port.BytesWaiting(), 3u);
  EXPECT_EQ(port.ReadAll(), "abc");
  EXPECT_EQ(port.BytesWaiting(), 0u);
  EXPECT_TRUE(port.Write("x"));
  port.SetUp(false);
  // A write while down is refused and dropped, not kept for later: Written still holds just the x
  // sent before.
  EXPECT_FALSE(port.Write("y"));
  EXPECT_EQ(port.Written(), "x");
  EXPECT_EQ(port.State(), LinkState::Down);
}

TEST(SerialDevice, PassesRawBytesBothWaysOverAPty) {
  std::unique_ptr<Pty> pty = Pty::Open();
  ASSERT_TRUE(pty);
  // The suffix has to win over the 9600 passed beside it, which the 1200 in Describe confirms. A
  // device is up as soon as it is opened, with no Service call.
  std::unique_ptr<SerialPort> port = OpenSerial(pty->SlaveName() + ":1200", 9600);
  ASSERT_TRUE(port);
  ASSERT_EQ(port->State(), LinkState::Up) << port->Describe();
  EXPECT_NE(port->PollFd(), -1);
  EXPECT_NE(port->Describe().find("1200 baud up"), std::string::npos) << port->Describe();

  // Carriage returns, line feeds, Ctrl-C and high bytes pass unchanged.
  const std::string toStation = std::string("N0CALL>APRS:!4903.50N/07201.75W-\r\n\x03\x11\xff", 38);
  // The length 38 takes in the literal's closing zero byte, so a zero crosses too. With a
  // terminal's usual input handling the carriage return would arrive as a line feed, 0x03 would
  // raise an interrupt and 0x11 would be swallowed as flow control.
  ASSERT_TRUE(pty->Write(toStation));
  EXPECT_EQ(ReadPort(*port, toStation.size()), toStation);
  const std::string toTnc = std::string("\x03\r\nconv\r\x13\x00", 11);
  // Length 11 is nine bytes, the written zero and the literal's closing one. Usual output handling
  // would put a carriage return before the line feed and make the text longer.
  ASSERT_TRUE(port->Write(toTnc));
  EXPECT_EQ(pty->ReadExactly(toTnc.size(), 2), toTnc);
}

TEST(SerialDevice, BufferedBytesNoLongerWakeThePoll) {
  std::unique_ptr<Pty> pty = Pty::Open();
  ASSERT_TRUE(pty);
  std::unique_ptr<SerialPort> port = OpenSerial(pty->SlaveName(), 9600);
  ASSERT_TRUE(port && port->State() == LinkState::Up);
  std::unique_ptr<SerialPort> none;
  SystemClock clock;
  PollWaiter waiter(&clock);
  waiter.WatchStationPorts(port, none, none);

  // Bytes that came after the station last looked end the wait at once.
  ASSERT_TRUE(pty->Write("12345"));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  double start = clock.MonotonicSeconds();
  waiter.WaitUntil(MonoTime{start + 5});
  EXPECT_LT(clock.MonotonicSeconds() - start, 2.5) << "received bytes should end the wait";

  // The bytes stay unread (fewer than the loop's threshold, or a prompt is
  // open): the wait must sleep instead of waking on them again and again.
  start = clock.MonotonicSeconds();
  waiter.WaitUntil(MonoTime{start + 0.3});
  EXPECT_GE(clock.MonotonicSeconds() - start, 0.29);
  // Bytes arriving during the sleep end it.
  std::thread tnc([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pty->Write("678");
  });
  start = clock.MonotonicSeconds();
  waiter.WaitUntil(MonoTime{start + 5});
  tnc.join();
  EXPECT_LT(clock.MonotonicSeconds() - start, 2.5) << "bytes arriving should end the wait";
  // The five bytes from before and the three new ones come out together and in order: ending a
  // wait must not lose what arrived.
  EXPECT_EQ(ReadPort(*port, 8), "12345678");

  // Nor does a hung-up line make it spin.
  pty->CloseMaster();
  start = clock.MonotonicSeconds();
  // A hung-up descriptor stays ready for poll, so the waiter has to stop watching it to sleep the
  // full 0.3 s.
  waiter.WaitUntil(MonoTime{start + 0.3});
  EXPECT_GE(clock.MonotonicSeconds() - start, 0.29);
  EXPECT_EQ(port->State(), LinkState::Down);
}

TEST(SerialDevice, LongWriteWaitsForTheLineToDrain) {
  std::unique_ptr<Pty> pty = Pty::Open();
  ASSERT_TRUE(pty);
  std::unique_ptr<SerialPort> port = OpenSerial(pty->SlaveName(), 115200);
  ASSERT_TRUE(port && port->State() == LinkState::Up);
  std::string big(100000, 'x');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('A' + i % 26);
  std::string got;
  // The reader must run beside the write: 100000 bytes do not fit in the pty's buffer, and without
  // a reader Write would give up as in the next test.
  std::thread reader([&] { got = pty->ReadExactly(big.size(), 10); });
  const bool sent = port->Write(big);
  reader.join();
  EXPECT_TRUE(sent);
  EXPECT_EQ(got.size(), big.size());
  EXPECT_TRUE(got == big);
}

TEST(SerialDevice, WriteToAStuckLineFailsInsteadOfHanging) {
  std::unique_ptr<Pty> pty = Pty::Open();
  ASSERT_TRUE(pty);
  std::unique_ptr<SerialPort> port = OpenSerial(pty->SlaveName(), 115200);
  ASSERT_TRUE(port && port->State() == LinkState::Up);
  // Nobody reads the master: the pty fills and the write must give up.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(port->Write(std::string(200000, 'x')));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  // A false from Write is therefore no sign of a lost link: here the line is merely full, and the
  // port stays up.
  EXPECT_EQ(port->State(), LinkState::Up);
}

TEST(SerialDevice, HangUpTakesTheLinkDown) {
  std::unique_ptr<Pty> pty = Pty::Open();
  ASSERT_TRUE(pty);
  std::unique_ptr<SerialPort> port = OpenSerial(pty->SlaveName(), 9600);
  ASSERT_TRUE(port && port->State() == LinkState::Up);
  ASSERT_TRUE(pty->Write("last words"));
  EXPECT_EQ(ReadPort(*port, 10), "last words");
  pty->CloseMaster();
  port->Service(100);
  EXPECT_EQ(port->BytesWaiting(), 0u);
  EXPECT_EQ(port->State(), LinkState::Down);
  EXPECT_EQ(port->PollFd(), -1);
  EXPECT_FALSE(port->Write("lost"));
  EXPECT_NE(port->Describe().find("down"), std::string::npos) << port->Describe();
  // (Whether a retry finds the device again is not tested here: the system
  // hands the same pty name to the next pair opened, in any process.)
}

TEST(SerialDevice, MissingDeviceIsOpenedWhenItAppears) {
  std::string tmpl = (fs::temp_directory_path() / "velk-serial-XXXXXX").string();
  // mkdtemp replaces the X's in the string's own buffer, so tmpl holds the real directory name
  // from here on.
  ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
  const fs::path link = fs::path(tmpl) / "ttyTNC";
  std::unique_ptr<Pty> pty = Pty::Open();
  ASSERT_TRUE(pty);

  std::unique_ptr<SerialPort> port = OpenSerial(link.string(), 9600);
  ASSERT_TRUE(port) << "a missing device is a down link, not a bad name";
  EXPECT_EQ(port->State(), LinkState::Down);
  EXPECT_NE(port->Describe().find("down"), std::string::npos) << port->Describe();
  EXPECT_EQ(port->DownReason(), "no such device");
  EXPECT_FALSE(port->Write("x"));
  port->Service(1000);  // tries now, still missing
  EXPECT_EQ(port->State(), LinkState::Down);

  // The adapter is plugged in: the port finds it at the next retry, not before.
  fs::create_symlink(pty->SlaveName(), link);
  // The link already exists, yet half a second short of the interval the port must not look. The
  // interval counts from the failed try at 1000, and 1000 + kSerialRetrySeconds exactly is already
  // due.
  port->Service(1000 + kSerialRetrySeconds - 0.5);
  EXPECT_EQ(port->State(), LinkState::Down);
  port->Service(1000 + kSerialRetrySeconds);
  ASSERT_EQ(port->State(), LinkState::Up) << port->Describe();
  EXPECT_EQ(port->DownReason(), "");
  ASSERT_TRUE(port->Write("hello"));
  EXPECT_EQ(pty->ReadExactly(5, 2), "hello");
  fs::remove_all(tmpl);
}

TEST(SerialDevice, AFileIsNoSerialLine) {
  std::string tmpl = (fs::temp_directory_path() / "velk-serial-XXXXXX").string();
  ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
  const fs::path file = fs::path(tmpl) / "plain";
  { std::FILE* f = std::fopen(file.c_str(), "w"); ASSERT_TRUE(f); std::fclose(f); }
  std::unique_ptr<SerialPort> port = OpenSerial(file.string(), 9600);
  ASSERT_TRUE(port);
  EXPECT_EQ(port->State(), LinkState::Down) << port->Describe();
  EXPECT_EQ(port->DownReason(), "not a serial device");
  fs::remove_all(tmpl);
}

// The words each system error of opening a link is said in.
TEST(SerialLink, FailuresAreSaidInWords) {
  struct Row {
    int error;
    const char* reason;
  };
  // No error gives an empty reason, the same as DownReason on a link that is up. EACCES and EPERM
  // share their words.
  const Row rows[] = {{0, ""},
                      {ENOENT, "no such device"},
                      {EACCES, "permission denied"},
                      {EPERM, "permission denied"},
                      {ECONNREFUSED, "connection refused"},
                      {ETIMEDOUT, "no answer"},
                      {EBUSY, "device busy"},
                      {ENOTTY, "not a serial device"},
                      {EIO, "input/output error"}};
  for (const Row& row : rows) EXPECT_EQ(LinkFaultReason(row.error), row.reason) << row.error;
}

TEST(SerialTcp, ConnectsPassesBytesAndReconnectsAfterTheBridgeRestarts) {
  // Port 0 lets the system pick a free port; its number is kept because the bridge must later come
  // back on the same one.
  std::unique_ptr<TcpListener> bridge = TcpListener::Listen(0);
  ASSERT_TRUE(bridge);
  const int portNumber = bridge->Port();
  std::unique_ptr<SerialPort> port = OpenSerial("tcp:127.0.0.1:" + std::to_string(portNumber), 0);
  ASSERT_TRUE(port);
  ASSERT_TRUE(ServiceUntilUp(*port, 10)) << port->Describe();
  std::unique_ptr<FdStream> peer = bridge->Accept(2);
  ASSERT_TRUE(peer);
  EXPECT_NE(port->Describe().find("up"), std::string::npos) << port->Describe();

  ASSERT_TRUE(peer->Write("W1AW>APRS:>hi\r"));
  EXPECT_EQ(ReadPort(*port, 14), "W1AW>APRS:>hi\r");
  ASSERT_TRUE(port->Write("conv\r"));
  EXPECT_EQ(peer->ReadExactly(5, 2), "conv\r");

  // The bridge goes away: the link is down, writes are refused, retries fail.
  peer.reset();
  bridge.reset();
  EXPECT_EQ(port->BytesWaiting(), 0u);
  EXPECT_EQ(port->State(), LinkState::Down);
  EXPECT_FALSE(port->Write("lost\r"));
  port->Service(20);
  // A refused connect may take a moment to be reported. Service is called with the same 20 so that
  // no second retry falls due while waiting.
  for (int i = 0; i < 50 && port->Describe().find("connecting") != std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    port->Service(20);
  }
  EXPECT_EQ(port->State(), LinkState::Down) << port->Describe();

  // It comes back on the same port; the next retry finds it.
  bridge = TcpListener::Listen(portNumber);
  ASSERT_TRUE(bridge);
  // The next retry is due one interval after the failed one at 20, and the loop keeps offering
  // that time until the connect completes.
  ASSERT_TRUE(ServiceUntilUp(*port, 20 + kSerialRetrySeconds)) << port->Describe();
  peer = bridge->Accept(2);
  ASSERT_TRUE(peer);
  ASSERT_TRUE(port->Write("again\r"));
  EXPECT_EQ(peer->ReadExactly(6, 2), "again\r");
  ASSERT_TRUE(peer->Write("back\r"));
  EXPECT_EQ(ReadPort(*port, 5), "back\r");
}

TEST(SerialTcp, RefusedConnectionIsADownLink) {
  std::unique_ptr<TcpListener> probe = TcpListener::Listen(0);
  ASSERT_TRUE(probe);
  // Listening and closing again yields a port number that was free a moment ago, so the connect is
  // refused instead of left hanging.
  const int unused = probe->Port();
  probe.reset();  // nothing listens there now
  std::unique_ptr<SerialPort> port = OpenSerial("tcp:127.0.0.1:" + std::to_string(unused), 0);
  ASSERT_TRUE(port);
  for (int i = 0; i < 50 && port->Describe().find("connecting") != std::string::npos; ++i) {
    port->Service(5);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(port->State(), LinkState::Down);
  EXPECT_NE(port->Describe().find("down"), std::string::npos) << port->Describe();
  EXPECT_EQ(port->DownReason(), "connection refused");
  EXPECT_FALSE(port->Write("x"));
}

}  // namespace velk

namespace velk {

TEST(SerialTcp, ConnectThatHangsIsGivenUp) {
  // A bridge that accepts nothing: once its queue is full, further connects
  // get no answer at all, which is what an unplugged bridge looks like.
  std::unique_ptr<TcpListener> bridge = TcpListener::Listen(0);
  ASSERT_TRUE(bridge);
  const std::string name = "tcp:127.0.0.1:" + std::to_string(bridge->Port());
  std::vector<std::unique_ptr<SerialPort>> fillers;
  std::unique_ptr<SerialPort> port;
  // Nobody calls Accept, so each connect that gets through takes a place in the queue. The first
  // port still not up after about a second is the hanging one; 16 tries bound the search.
  for (int i = 0; i < 16 && !port; ++i) {
    std::unique_ptr<SerialPort> next = OpenSerial(name, 0);
    ASSERT_TRUE(next);
    if (ServiceUntilUp(*next, 0)) {
      fillers.push_back(std::move(next));
    } else {
      port = std::move(next);
    }
  }
  if (!port) GTEST_SKIP() << "this system's listener queue never filled";
  EXPECT_NE(port->Describe().find("connecting"), std::string::npos) << port->Describe();
  port->Service(1);
  EXPECT_NE(port->Describe().find("connecting"), std::string::npos) << port->Describe();
  // Wall time began at 0 for this attempt: at 1 it is still pending, at 5 it must have been
  // abandoned, so the limit lies above 1 s and at most at 5 s.
  port->Service(5);
  EXPECT_EQ(port->State(), LinkState::Down);
  EXPECT_NE(port->Describe().find("down"), std::string::npos) << port->Describe();
}

}  // namespace velk

namespace velk {

TEST(SerialTcp, HostNameFindsTheAddressTheBridgeListensOn) {
  // "localhost" may name ::1 before 127.0.0.1; the bridge listens on the latter only.
  std::unique_ptr<TcpListener> bridge = TcpListener::Listen(0);
  ASSERT_TRUE(bridge);
  std::unique_ptr<SerialPort> port = OpenSerial("tcp:localhost:" + std::to_string(bridge->Port()), 0);
  ASSERT_TRUE(port);
  // Wall time stays at 0, so a refusal on ::1 must lead on to the next address within the same
  // attempt, without waiting for a retry.
  ASSERT_TRUE(ServiceUntilUp(*port, 0)) << port->Describe();
  std::unique_ptr<FdStream> peer = bridge->Accept(2);
  ASSERT_TRUE(peer);
  ASSERT_TRUE(port->Write("x"));
  EXPECT_EQ(peer->ReadExactly(1, 2), "x");
}

}  // namespace velk
