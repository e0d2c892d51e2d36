#include "tnc/Ports.h"

#include "core/Basic.h"
#include "core/ErrorTrap.h"
#include "core/SettingsRow.h"
#include "core/Station.h"
#include "tnc/TncControl.h"

namespace velk {

namespace {

constexpr double kFirstTransmitDelaySeconds = 2;

bool NamesAPort(const std::string& name) {
  const std::string n = Upper(RTrim(LTrim(name)));
  return !n.empty() && n != "NONE";
}

int Speed(const std::string& baudText) { return static_cast<int>(Cint(Val(baudText))); }

// Opens one channel; a name the platform cannot use is reported like any bad
// file name ("COM9:-BadName") and the channel stays closed.
std::unique_ptr<SerialPort> OpenChannel(Station& s, const std::string& name, const std::string& baudText) {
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

void OpenPorts(Station& s) {
  // The End key brings the operator back to the view the station started with.
  s.map.homeView = {s.map.mapCentreLat, s.map.mapCentreLon, s.map.viewRange};

  // The line parameters (no parity, 8 data bits, 1 stop bit, no handshake
  // lines) and COM3/COM4 are the platform's business: OpenSerial maps every
  // "COMn:" name to its device directly.
  if (s.cfg.tncPortOn != 0) {
    if (!s.tncPort && !s.tnc.noTnc && NamesAPort(s.cfg.tncPortName)) {
      s.tncPort = OpenChannel(s, s.cfg.tncPortName, s.cfg.tncBaud);
    }
    if (s.tncPort) InitTnc(s);
  }

  if ((s.cfg.pointerOn != 0 || s.cfg.delormeMode != 0) && !s.pointerPort &&
      NamesAPort(s.cfg.port2Name)) {
    s.pointerPort = OpenChannel(s, s.cfg.port2Name, s.cfg.port2Baud);
  }

  const double now = s.Now();
  s.traffic.beaconNext = now + kFirstTransmitDelaySeconds;
  s.traffic.positNext = now + kFirstTransmitDelaySeconds;
  if (s.core.videoMode == DisplayAdapter::Vga || s.core.videoMode == DisplayAdapter::Ega) {
    s.map.foreground = 15;
    s.map.background = 0;
  }
  SettingsRow(s);
}

}  // namespace velk
