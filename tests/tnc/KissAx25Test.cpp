/*
 * Checks the path between a monitored text line and the bytes exchanged with a KISS TNC, in both
 * directions. Going out, ParseMonitorLine makes a UiFrame, EncodeUiFrame turns it into AX.25 bytes
 * and KissEncode wraps those; coming in, KissDecoder, DecodeUiFrame and MonitorLine undo the steps
 * in reverse order. The decoder keeps unfinished input between Feed calls, and finished frames are
 * taken out while HasFrame is true. Expected bytes are also built by hand, so an error shared by
 * encoder and decoder would still show.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tnc/Ax25.h"
#include "tnc/Kiss.h"

namespace velk {
namespace {

// Takes ints because a value such as 0xC0 in a list of char would be a narrowing error where char
// is signed.
std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

// The 7 bytes of an address as a TNC puts it on the air.
std::string Address(const std::string& call, int ssidByte) {
  // Characters are shifted left one bit, so 'A' 0x41 goes out as 0x82, and short calls are filled
  // with shifted blanks, 0x40. Bit 0 stays clear because it marks the end of the address field.
  // The SSID byte is added unshifted: callers set its flag bits and write the SSID as n << 1.
  std::string out;
  for (std::size_t i = 0; i < 6; ++i) out += static_cast<char>((i < call.size() ? call[i] : ' ') << 1);
  out += static_cast<char>(ssidByte);
  return out;
}

// The decoder is passed by reference so that a frame begun in one call can be finished in the
// next.
std::vector<KissFrame> DecodeAll(KissDecoder& d, const std::string& bytes) {
  d.Feed(bytes);
  std::vector<KissFrame> frames;
  while (d.HasFrame()) frames.push_back(d.TakeFrame());
  return frames;
}

TEST(Kiss, EscapesAndUnescapesFendAndFescInAnySplit) {
  // Besides single FEND and FESC bytes, the data holds a literal DB DC, which looks like an
  // escaped FEND and must not be turned into one.
  const std::string data = Bytes({0x41, 0xC0, 0x42, 0xDB, 0x43, 0xDB, 0xDC, 0xC0, 0xC0});
  const std::string wire = KissEncode(0, kiss::kData, data) + KissEncode(3, kiss::kData, "x");
  // On the wire C0 becomes DB DC and DB becomes DB DD, so a bare C0 can only be a frame boundary.
  EXPECT_EQ(wire.substr(0, 6), Bytes({0xC0, 0x00, 0x41, 0xDB, 0xDC, 0x42}));
  // Both end points are included, so one part is empty at each end, and some splits fall between
  // FESC and the byte it escapes.
  for (std::size_t split = 0; split <= wire.size(); ++split) {
    KissDecoder d;
    std::vector<KissFrame> frames = DecodeAll(d, wire.substr(0, split));
    for (KissFrame& f : DecodeAll(d, wire.substr(split))) frames.push_back(std::move(f));
    ASSERT_EQ(frames.size(), 2u) << "split " << split;
    EXPECT_EQ(frames[0].data, data);
    EXPECT_EQ(frames[0].port, 0);
    EXPECT_EQ(frames[1].port, 3);
    EXPECT_EQ(frames[1].data, "x");
  }
}

TEST(Kiss, MalformedAndOtherFramesAreSetAside) {
  struct Row {
    const char* name;
    std::string wire;
    std::size_t frames;
    long badEscapes, otherCommands, oversize;
  };
  // The first byte of a frame holds the port in its high half and the command in its low half, so
  // F0 is data for port 15. A frame with a command byte but no data yields nothing and raises no
  // count. In the endless frame the first 'A', 0x41, would name command 1, yet only the oversize
  // count rises.
  const Row rows[] = {
      {"empty frames between FENDs", Bytes({0xC0, 0xC0, 0xC0, 0x00, 0xC0}), 0, 0, 0, 0},
      {"FESC then something else drops the frame", Bytes({0xC0, 0x00, 0x41, 0xDB, 0x41, 0x42, 0xC0}), 0, 1, 0, 0},
      {"the next frame after a broken one is whole", Bytes({0xC0, 0x00, 0xDB, 0x01, 0xC0, 0x00, 0x41, 0xC0}), 1, 1, 0, 0},
      {"TXDELAY from the TNC is ignored", Bytes({0xC0, 0x01, 0x20, 0xC0}), 0, 0, 1, 0},
      {"set hardware is ignored", Bytes({0xC0, 0x06, 0x20, 0x21, 0xC0}), 0, 0, 1, 0},
      {"0xFF is the return command, not port 15", Bytes({0xC0, 0xFF, 0xC0}), 0, 0, 1, 0},
      {"port 15 data is data", Bytes({0xC0, 0xF0, 0x41, 0xC0}), 1, 0, 0, 0},
      {"bytes before the first FEND are noise", Bytes({0x41, 0x00, 0x42, 0xC0, 0x00, 0x43, 0xC0}), 1, 0, 0, 0},
      {"a frame without its closing FEND waits", Bytes({0xC0, 0x00, 0x41}), 0, 0, 0, 0},
      {"an endless frame is dropped", std::string(1, '\xC0') + std::string(3000, 'A') + '\xC0', 0, 0, 0, 1},
  };
  for (const Row& row : rows) {
    KissDecoder d;
    EXPECT_EQ(DecodeAll(d, row.wire).size(), row.frames) << row.name;
    EXPECT_EQ(d.Counts().badEscapes, row.badEscapes) << row.name;
    EXPECT_EQ(d.Counts().otherCommands, row.otherCommands) << row.name;
    EXPECT_EQ(d.Counts().oversize, row.oversize) << row.name;
  }
}

TEST(Kiss, ParametersFromTheFileAndTheirFrames) {
  std::string problems;
  // Mixed line ends and lower-case names are accepted, and a line starting with a star is a
  // comment. A bad line is noted in problems and skipped; FULLDUP after three of them still takes
  // effect.
  const KissParameters p =
      ParseKissParameters("* ours\r\nTXDELAY 40\npersist 127\nSLOTTIME 300\nBOGUS 1\nTXTAIL\nFULLDUP 1\n", &problems);
  EXPECT_EQ(p.txDelay, 40);
  EXPECT_EQ(p.persist, 127);
  EXPECT_EQ(p.slotTime, 10);  // out of range: the default stays
  // TXTAIL came without a value, so it keeps its default of 0.
  EXPECT_EQ(p.txTail, 0);
  EXPECT_EQ(p.fullDuplex, 1);
  EXPECT_NE(problems.find("SLOTTIME"), std::string::npos) << problems;
  EXPECT_NE(problems.find("BOGUS"), std::string::npos) << problems;
  // Each parameter travels in a frame of its own, commands 1 to 5 with one value byte. This is why
  // a SLOTTIME of 300 cannot be sent.
  EXPECT_EQ(KissParameterFrames(KissParameters{}, 0),
            Bytes({0xC0, 0x01, 30, 0xC0, 0xC0, 0x02, 63, 0xC0, 0xC0, 0x03, 10, 0xC0, 0xC0, 0x04, 0, 0xC0, 0xC0, 0x05,
                   0, 0xC0}));
  // Port 2 in the high half and command 1 in the low half make 0x21.
  EXPECT_EQ(KissParameterFrames(KissParameters{}, 2).substr(0, 2), Bytes({0xC0, 0x21}));
}

TEST(Ax25, FramesRoundTripThroughTheMonitoredLine) {
  // The star stands after the last digipeater that has repeated the frame, so D3* also means D1
  // and D2 have. Eight digipeaters is the most a frame can carry.
  const std::vector<std::string> lines = {
      "N0CALL>APRS:!4903.50N/07201.75W-Test",
      "W1AW-15>APZ123-1:>status",
      "KB0ABC-9>S4QVRU,WIDE1-1:`c1\x1cl\x1d>/]\"4$}",  // Mic-E bytes stay as they are
      "K0XYZ-7>APRS,K0RPT-3*,WIDE2-1:;OBJECT   *111111z4000.00N/10500.00W>",
      "AB1CD-12>CQ,D1,D2,D3*,D4,D5,D6,D7,D8:eight digipeaters",
      "N0CALL>APRS:",
      std::string("N0CALL>APRS:high \xB0 byte\x7F"),
      std::string("N0CALL>APRS:\xC0\xDB in the data"),
  };
  for (const std::string& line : lines) {
    const std::optional<UiFrame> frame = ParseMonitorLine(line);
    ASSERT_TRUE(frame) << line;
    const std::string wire = KissEncode(0, kiss::kData, EncodeUiFrame(*frame));
    KissDecoder d;
    const std::vector<KissFrame> got = DecodeAll(d, wire);
    ASSERT_EQ(got.size(), 1u) << line;
    const Ax25Decoded decoded = DecodeUiFrame(got[0].data);
    ASSERT_TRUE(decoded.ok()) << line << ": " << Ax25RejectText(decoded.reject);
    EXPECT_EQ(decoded.frame, *frame) << line;
    EXPECT_EQ(MonitorLine(decoded.frame), line);
  }
  // The two SSIDs run in opposite directions, so source and destination both meet 0 to 15 and a
  // mix-up between them would show. An input of "-0" comes back without a suffix.
  for (int ssid = 0; ssid <= 15; ++ssid) {
    const std::string line = "N0CALL-" + std::to_string(ssid) + ">APRS-" + std::to_string(15 - ssid) + ":x";
    const std::optional<UiFrame> frame = ParseMonitorLine(line);
    ASSERT_TRUE(frame);
    const std::string expected = (ssid == 0 ? std::string("N0CALL") : "N0CALL-" + std::to_string(ssid)) + ">APRS" +
                                 (ssid == 15 ? "" : "-" + std::to_string(15 - ssid)) + ":x";
    EXPECT_EQ(MonitorLine(DecodeUiFrame(EncodeUiFrame(*frame)).frame), expected);
  }
}

TEST(Ax25, TheStationsFramesCarryTheCommandBitsAndTheEndBit) {
  const std::string wire = EncodeUiFrame(*ParseMonitorLine("N0CALL-1>APRS,WIDE2-2:hi"));
  // 0x80 set on the destination and clear on the source marks a command frame in AX.25 version 2.
  EXPECT_EQ(wire.substr(0, 7), Address("APRS", 0x60 | 0x80));
  EXPECT_EQ(wire.substr(7, 7), Address("N0CALL", 0x60 | (1 << 1)));
  // Only the last address has bit 0 set; without it a receiver would read the control byte as part
  // of another address.
  EXPECT_EQ(wire.substr(14, 7), Address("WIDE2", 0x60 | (2 << 1) | 0x01));
  // Three addresses of 7 bytes end at 21. Next come control 03 for a UI frame and PID F0 for no
  // layer 3 protocol.
  EXPECT_EQ(wire.substr(21), Bytes({0x03, 0xF0}) + "hi");
}

TEST(Ax25, ReceivedFramesAreReadLeniently) {
  // SSID bytes with bits 5-6 clear and the C bits set on the source, and the
  // poll bit on the control: a TNC that sends this is still heard.
  const std::string frame = Address("APRS", 0x00) + Address("N0CALL", 0x80 | (5 << 1)) + Address("RELAY", 0x81) +
                            Bytes({0x13, 0xF0}) + "a\rb";
  const Ax25Decoded d = DecodeUiFrame(frame);
  ASSERT_TRUE(d.ok()) << Ax25RejectText(d.reject);
  EXPECT_EQ(MonitorLine(d.frame), "N0CALL-5>APRS,RELAY*:a");  // the line ends where the reader would split
  // Only the printed line is cut at the carriage return; the frame keeps all its data.
  EXPECT_EQ(d.frame.info, "a\rb");
}

TEST(Ax25, MalformedFramesAreRejectedWithTheirReason) {
  const std::string dest = Address("APRS", 0x60), src = Address("N0CALL", 0x61), tail = Bytes({0x03, 0xF0});
  // Destination, source and eight digipeaters fill the ten permitted addresses without an end bit,
  // so decoding must stop there and not read on into the control byte, whose bit 0 is set.
  std::string tenAddresses = dest + Address("N0CALL", 0x60);
  for (int i = 0; i < 8; ++i) tenAddresses += Address("D" + std::to_string(i), 0x60);
  // Here the end bit does exist, but on the eleventh address, one past the limit.
  std::string nineDigis = dest + Address("N0CALL", 0x60);
  for (int i = 0; i < 9; ++i) nineDigis += Address("D" + std::to_string(i), i == 8 ? 0x61 : 0x60);
  std::string withBit = src;
  withBit[0] = static_cast<char>(withBit[0] | 1);
  struct Row {
    const char* name;
    std::string bytes;
    Ax25Reject reason;
  };
  // Most rows damage one thing in an otherwise valid frame, so the reason points at a single
  // check. The "no PID" row adds one stray byte, 0x88, to bring the frame to 16 bytes: at 15 it
  // would be rejected as too short before its PID was looked at.
  const Row rows[] = {
      {"empty", "", Ax25Reject::TooShort},
      {"15 bytes", dest + src.substr(0, 6) + Bytes({0x61, 0x03}), Ax25Reject::TooShort},
      {"331 bytes", dest + src + tail + std::string(331 - 16, 'x'), Ax25Reject::TooLong},
      {"end bit on the destination", Address("APRS", 0x61) + src + tail, Ax25Reject::TooFewAddresses},
      {"no end bit at all", dest + Address("N0CALL", 0x60) + Address("RELAY", 0x60), Ax25Reject::NoEndOfAddresses},
      {"no end bit within 10 addresses", tenAddresses + tail, Ax25Reject::NoEndOfAddresses},
      {"nine digipeaters", nineDigis + tail, Ax25Reject::NoEndOfAddresses},
      {"character with bit 0 set", dest + withBit + tail, Ax25Reject::BadCharacter},
      {"lower-case letter", Address("aprs", 0x60) + src + tail, Ax25Reject::BadCharacter},
      {"punctuation", Address("AP-RS", 0x60) + src + tail, Ax25Reject::BadCharacter},
      {"blank call", Address("", 0x60) + src + tail, Ax25Reject::BadCall},
      {"blank inside a call", Address("AP RS", 0x60) + src + tail, Ax25Reject::BadCall},
      {"I frame", dest + src + Bytes({0x00, 0xF0}) + "x", Ax25Reject::NotUi},
      {"RR frame", dest + src + Bytes({0x01, 0xF0}), Ax25Reject::NotUi},
      {"other PID", dest + src + Bytes({0x03, 0xCF}) + "x", Ax25Reject::NotText},
      {"no PID", dest + src + Bytes({0x03}) + Address("D", 0x60).substr(0, 1), Ax25Reject::NotText},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(DecodeUiFrame(row.bytes).reject, row.reason) << row.name << ": " << Ax25RejectText(DecodeUiFrame(row.bytes).reject);
  }
}

TEST(Ax25, MonitorLinesAX25CannotCarryAreRefused) {
  // These break what an address can hold: six letters or digits, an SSID from 0 to 15, at most
  // eight digipeaters, and a star only on a digipeater. Refusing the line avoids sending a
  // shortened or altered call.
  for (const char* line : {"TOOLONGCALL>APRS:x", "N0CALL>APRS-16:x", "N0CALL>AP_RS:x", "N0CALL>APRS,TCP-IP:x",
                           "no header at all", "N0CALL:APRS>x", ">APRS:x", "N0CALL>APRS*:x",
                           "A>B,1,2,3,4,5,6,7,8,9:nine"}) {
    EXPECT_FALSE(ParseMonitorLine(line)) << line;
  }
}

}  // namespace
}  // namespace velk
