#include "tnc/Ports.h"

#include "core/Basic.h"
#include "core/ErrorTrap.h"
#include "tnc/Links.h"
#include "tnc/TncControl.h"
#include "tnc/TncLog.h"

namespace velk {

namespace {

bool NamesAPort(const std::string& name) {
  const std::string n = Upper(RTrim(LTrim(name)));
  return !n.empty() && n != "NONE";
}

int Speed(const std::string& baudText) { return static_cast<int>(Cint(Val(baudText))); }

// The link the settings name: a today's link by name, else the text TNC on
// the configured port. A name the platform cannot use is reported like any
// bad file name ("COM9:-BadName") and the channel stays closed.
std::optional<LinkSpec> ConfiguredLink(TncContext s) {
  const std::string name = RTrim(LTrim(s.cfg.link.empty() ? s.cfg.tncPortName : s.cfg.link));
  if (!NamesAPort(name)) return std::nullopt;
  std::optional<LinkSpec> spec = ParseLinkSpec(name, Speed(s.cfg.tncBaud));
  if (!spec) {
    const std::string fileName = s.core.errFileName;
    s.core.errFileName = name.rfind("net:", 0) == 0 ? "net:" : name;
    TrapError(s, err::BadFileName);
    s.core.errFileName = fileName;
  }
  return spec;
}

// The feed the settings name, if any. A configured feed never holds its
// passcode; the link takes it from the environment.
std::optional<LinkSpec> ConfiguredFeed(TncContext s) {
  const std::string name = RTrim(LTrim(s.cfg.feedLink));
  if (!NamesAPort(name)) return std::nullopt;
  std::optional<LinkSpec> spec = ParseLinkSpec(name, 0);
  if (!spec || spec->kind != LinkSpec::Kind::Feed) {
    const std::string fileName = s.core.errFileName;
    s.core.errFileName = "net:";
    TrapError(s, err::BadFileName);
    s.core.errFileName = fileName;
    return std::nullopt;
  }
  return spec;
}

void OpenLink(TncContext s, StationLink& link, const std::optional<LinkSpec>& spec) {
  if (spec) {
    link.port = OpenTncLink(s, *spec);
    link.openKind = spec->kind;
  }
  link.wasUp = false;
  link.cameBack = false;
  link.setupSent = false;
  if (link.port && s.tnc.logFile) link.port = std::make_unique<LoggedSerial>(std::move(link.port), s.tnc.logFile);
}

std::unique_ptr<SerialPort> OpenChannel(TncContext s, const std::string& name, const std::string& baudText) {
  std::unique_ptr<SerialPort> port = OpenSerial(name, Speed(baudText));
  if (!port) {
    const std::string fileName = s.core.errFileName;
    s.core.errFileName = RTrim(LTrim(name));
    TrapError(s, err::BadFileName);
    s.core.errFileName = fileName;
  }
  return port;
}

}  // namespace

void ReopenLink(TncContext s, StationLink& link, const std::optional<LinkSpec>& spec) {
  link.port.reset();
  link.rxBuffer.Clear();
  link.commandLine.reset();
  link.notices.clear();
  link.reportedDownReason.clear();
  OpenLink(s, link, spec);
}

void OpenPorts(TncContext s, MapCentre centre) {
  // The line parameters (no parity, 8 data bits, 1 stop bit, no handshake
  // lines) and COM3/COM4 are the platform's business: OpenSerial maps every
  // "COMn:" name to its device directly.
  if (s.cfg.tncPortOn != 0) {
    if (!s.radio.port) {
      const std::optional<LinkSpec> spec =
          s.tnc.noTnc ? std::nullopt : s.radio.commandLine ? s.radio.commandLine : ConfiguredLink(s);
      OpenLink(s, s.radio, spec);
    }
    if (!s.feed.port) {
      // "--tnc none" closes the configured feed; one named beside it opens.
      const std::optional<LinkSpec> spec =
          s.feed.commandLine ? s.feed.commandLine : s.tnc.noTnc ? std::nullopt : ConfiguredFeed(s);
      OpenLink(s, s.feed, spec);
    }
    // A link that is not up yet (a bridge still connecting, an adapter not
    // plugged in) is set up by the housekeeping pass when it comes up.
    s.radio.setupSent = false;
    if (s.radio.Up()) {
      InitTnc(s, centre);
      s.radio.setupSent = true;
      s.radio.setUpConnection = s.radio.port->Connections();
      s.radio.wasUp = true;
    }
  }

  if ((s.cfg.pointerOn != 0 || s.cfg.delormeMode != 0) && !s.pointerPort &&
      NamesAPort(s.cfg.port2Name)) {
    s.pointerPort = OpenChannel(s, s.cfg.port2Name, s.cfg.port2Baud);
  }
}

}  // namespace velk
