// A simulated TNC of the TAPR family, for tests, demonstrations and a first
// look without a radio. It plays the serial port the station talks to: it
// answers Ctrl-C with "cmd:", understands the commands the station sends,
// turns every converse-mode line into a logged transmitted frame (heard back
// digipeated a moment later when the path names a digipeater), and replays a
// capture of monitored lines on the clock it is given. On a manual clock the
// capture runs in simulated time; NextEventWall tells the waiter when the
// next line is due so a headless run jumps straight to it.
#pragma once

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Serial.h"
#include "tnc/TncEmulator.h"

namespace velk {

class Clock;

// One line of a capture: the monitor line and the seconds it follows the
// previous one.
struct CaptureLine {
  double delaySeconds = 0;
  std::string text;
};

struct CaptureParse {
  std::vector<CaptureLine> lines;
  std::string error;  // "LINE: what is wrong", empty when the capture was understood
};

// The gap between two capture lines written without a delay.
inline constexpr double kDefaultCaptureGapSeconds = 0.1;
// How long after a frame is sent its digipeated copy is heard.
inline constexpr double kDigipeatEchoSeconds = 1.5;

// Reads a capture: one monitored line per line; "+SECONDS LINE" waits
// SECONDS after the previous line, a plain line follows after the default
// gap; blank lines and lines beginning "#" are comments.
CaptureParse ParseCapture(std::string_view text);

class SimTnc : public SerialPort {
 public:
  // The capture starts now on `clock` (which must outlive the simulator).
  SimTnc(Clock* clock, std::vector<CaptureLine> capture);

  // --- SerialPort: the station's side ---------------------------------------
  std::size_t BytesWaiting() override;
  std::size_t Buffered() const override { return tnc_.OutputSize(); }
  std::string ReadAll() override;
  bool Write(std::string_view bytes) override;
  double NextEventWall() const override;
  std::string Describe() const override { return "simulated TNC"; }

  // --- What happened -------------------------------------------------------
  // Every byte the station wrote, as it came.
  const std::string& Received() const { return received_; }
  // One line per event: "cmd: TEXT" for a command, "tx: FRAME" for a frame sent.
  const std::string& Log() const { return tnc_.Log(); }
  const std::vector<std::string>& Frames() const { return tnc_.Frames(); }
  // Also writes each log line to this file (flushed), when not null.
  void SetLogFile(std::FILE* file) { tnc_.SetLogFile(file); }

  bool CommandMode() const { return tnc_.CommandMode(); }
  // The value a parameter was last set to ("ON", "OFF", "N0CALL", ...), upper-cased name.
  std::optional<std::string> Parameter(std::string_view name) const { return tnc_.Parameter(name); }
  // The unproto line as "UN" reports it: "VELK VIA RELAY".
  std::string UnprotoText() const { return tnc_.UnprotoText(); }
  // True once every capture line has been delivered.
  bool ReplayDone() const { return nextCapture_ >= capture_.size(); }
  // Wall time of the last capture line (or of the start for an empty one).
  double CaptureEndWall() const;

 private:
  struct Pending {
    double wall;
    std::string text;  // a monitored line, without its line end
  };

  void Pump();
  // The first digipeater repeats a sent frame and the station hears it back.
  bool Transmitted(const TncTransmit& frame);

  Clock* clock_;
  TncEmulator tnc_;
  std::vector<CaptureLine> capture_;
  std::vector<double> captureWall_;  // when each capture line is due
  std::size_t nextCapture_ = 0;
  std::vector<Pending> echoes_;       // digipeated copies of own frames, in time order
  std::string received_;
};

// Opens a simulated TNC that replays the capture FILE on `clock`; nullptr
// with a message in *error when the file cannot be read or is malformed.
std::unique_ptr<SerialPort> OpenSimTnc(const std::string& file, Clock* clock, std::string* error);

}  // namespace velk
