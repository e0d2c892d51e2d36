#include "traffic/Gateway.h"

#include <string>

#include "core/Prompts.h"
#include "tnc/Links.h"
#include "tnc/TncControl.h"
#include "platform/Colour.h"

namespace velk {

namespace {

constexpr Colour kNoticeColour = Colour::Yellow;
constexpr Colour kGatedColour = Colour::LightGreen;
constexpr const char* kGateDestination = "APZVLK";

// One third-party frame on the radio, from its own destination and path;
// the TNC is put back to the station's own afterwards.
void SendThirdParty(TrafficContext s, const std::string& info) {
  SendTnc(s, std::string(1, kCtrlC));
  Pause(s, 0.1);
  const std::string path = s.cfg.gatePath.empty() ? std::string() : " VIA " + s.cfg.gatePath;
  SendTncLine(s, std::string("UN ") + kGateDestination + path, 0.1);
  SendTncLine(s, "conv", 0.1);
  SendTncLine(s, info);
  SendTnc(s, std::string(1, kCtrlC));
  Pause(s, 0.1);
  SendTncLine(s, s.tnc.unprotoCmd + s.cfg.tncPath, 0.1);
  SendTncLine(s, "conv", 0.1);
  DiscardTncInput(s);
}

}  // namespace

void ServiceGateway(TrafficContext s) {
  GateState& g = s.links.gate;
  if (!GateWanted(s)) return;
  if (!GateRunning(s)) {
    g.toRadioQueue.clear();
    // Said once the feed has had its say: none at all, or a server that
    // answered the login without verifying it.
    const bool settled = !s.feed.port || s.feed.Up();
    if (settled && !g.offNoticeShown) {
      g.offNoticeShown = true;
      StatusBox(s, !s.feed.port ? " Gate off: no feed" : " Gate off:unverified", kNoticeColour);
    }
    return;
  }
  g.offNoticeShown = false;
  const double now = s.Mono().seconds;
  if (!g.toRadioQueue.empty() && now >= g.nextToRadioWall && TncCanTransmit(s)) {
    const std::string info = std::move(g.toRadioQueue.front());
    g.toRadioQueue.pop_front();
    SendThirdParty(s, info);
    ++g.toRadio;
    g.nextToRadioWall = now + kGateToRadioSeconds;
  }
  // The counts, whenever they changed, unless a link has news this pass.
  const bool linkNews = !s.radio.notice.empty() || !s.feed.notice.empty();
  if ((g.toNetwork != g.shownToNetwork || g.toRadio != g.shownToRadio) && !linkNews) {
    g.shownToNetwork = g.toNetwork;
    g.shownToRadio = g.toRadio;
    StatusBox(s, " Gated " + std::to_string(g.toNetwork) + ">NET " + std::to_string(g.toRadio) + ">RF", kGatedColour);
  }
}

}  // namespace velk
