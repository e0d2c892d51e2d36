// The command interpreter of a TAPR-family TNC, as the station talks to it:
// Ctrl-C gives the "cmd:" prompt, commands set and report parameters
// (MYCALL, UNPROTO destination and path, BTEXT, BEACON EVERY n and the rest
// the init files send; an unknown one gets "?EH"), CONVERS goes back to
// converse mode, and every converse line becomes a frame from MYCALL to the
// UNPROTO destination over its path. The simulated TNC is this interpreter
// with a capture replay; a KISS TNC or a network feed is this interpreter in
// front of a link that carries frames instead of text, so the station keeps
// its one conversation whatever it is connected to.
#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velk {

class Clock;

// A frame the interpreter was asked to send.
struct TncTransmit {
  std::string source;                // MYCALL
  std::string destination;           // the UNPROTO destination
  std::vector<std::string> via;      // the UNPROTO path
  std::string info;
  // "SRC>DEST,VIA1,VIA2:info", as a monitor shows it.
  std::string Text() const;
};

class TncEmulator {
 public:
  // Sends one frame; false when it could not be written (the link is down,
  // the call cannot be carried): the station must not take it for sent.
  using FrameSink = std::function<bool(const TncTransmit&)>;

  // `clock` (the base clock, for the beacon timer) must outlive it.
  TncEmulator(Clock* clock, FrameSink sink);

  // The station's bytes; false when a frame made from them was not sent.
  bool Write(std::string_view bytes);
  // What the TNC printed for the station since the last call.
  std::string TakeOutput();
  bool HasOutput() const { return !out_.empty(); }
  std::size_t OutputSize() const { return out_.size(); }
  // Prints a monitored line for the station, ended as the TNC ends its lines.
  void OutputLine(std::string_view text);

  // The TNC's own beacon: BTEXT every BEACON EVERY n times 10 s, while both
  // are set. Call at least at NextBeaconWall.
  void Tick();
  double NextBeaconWall() const;

  // --- What happened -------------------------------------------------------
  bool CommandMode() const { return commandMode_; }
  // The value a parameter was last set to ("ON", "OFF", "N0CALL", ...), upper-cased name.
  std::optional<std::string> Parameter(std::string_view name) const;
  bool Flag(std::string_view name) const;
  // The unproto line as "UN" reports it: "VELK VIA RELAY".
  std::string UnprotoText() const;
  // One line per event: "cmd: TEXT" for a command, "tx: FRAME" for a frame sent.
  const std::string& Log() const { return log_; }
  const std::vector<std::string>& Frames() const { return frames_; }
  // Also writes each log line to this file (flushed), when not null.
  void SetLogFile(std::FILE* file) { logFile_ = file; }

 private:
  void Output(std::string_view bytes) { out_.append(bytes); }
  void Prompt() { Output("cmd:"); }
  void Command(const std::string& line);
  bool Converse(const std::string& line);
  bool Send(const std::string& info);
  void AddLog(std::string_view line);
  void RestartBeacon();

  Clock* clock_;
  FrameSink sink_;
  std::string out_;
  std::string lineIn_;
  std::string log_;
  std::vector<std::string> frames_;
  std::FILE* logFile_ = nullptr;
  bool commandMode_ = false;
  std::map<std::string, std::string> params_;
  std::string unprotoDest_ = "CQ";
  std::vector<std::string> unprotoVia_;
  double nextBeaconWall_ = 1e300;
};

}  // namespace velk
