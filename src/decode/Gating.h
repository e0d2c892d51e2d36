// The gateway's decisions between the radio and the network, as values
// over a packet's header: which radio packets go to the network and as what
// line, which network messages go on the radio as third-party traffic, and
// how a duplicate across the links is recognised. Nothing here sends; the
// input path asks and sends what it is told.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/LinkTraffic.h"
#include "decode/Header.h"

namespace velk {

// Why a radio packet was not passed to the network.
enum class GateRefusal {
  None,             // gated
  BadHeader,        // the header check drops it
  NetworkPath,      // TCPIP or TCPXX in the path: it came from the network
  NoGate,           // NOGATE in the path
  RfOnly,           // RFONLY in the path
  QConstruct,       // a q construct in the path: a server's packet
  Query,            // a generic query (data type "?")
  OwnPacket,        // the station's own: it goes to the network directly
  ThirdPartyFromNetwork,  // third-party traffic whose inner header came from the network
  Empty,            // no information field
};
std::string_view GateRefusalText(GateRefusal why);

struct ToNetwork {
  std::optional<std::string> line;  // the server line, "SRC>DST,PATH,qAR,LOGIN:info"
  GateRefusal why = GateRefusal::None;
};

struct GateContext {
  std::string ownCall;    // the station's call as it transmits it, with its SSID
  std::string loginCall;  // the call the feed login used
  bool radioTransmits = true;  // false: "qAO" (the radio is receive only)
  bool aeaHops = false;        // the TNC writes headers "SRC>DIGI>DEST"
};

// A monitored radio line, header as heard (the server gets it in the usual
// "SRC>DST,PATH" order whatever form the TNC wrote it in).
ToNetwork GateToNetwork(std::string_view heardLine, const GateContext& context);

// A network line the radio may get: a message to a station heard on the
// radio (within `gateHops` digipeaters) from a sender that is not, or the
// next position of a sender whose message was gated. The result is the
// information field of the third-party frame the station sends,
// "}SRC>DST,TCPIP,OWNCALL*:info".
enum class NetworkToRadio { Message, SenderPosition };
struct ToRadio {
  std::optional<std::string> info;
  NetworkToRadio kind = NetworkToRadio::Message;
  std::string sender;  // upper case, for the position that follows a message
};
ToRadio GateToRadio(std::string_view networkLine, const HeardTable& heard, double wallSeconds, int gateHops,
                    std::string_view ownCall, bool senderPositionWanted);

// The digipeaters a path such as "WIDE1-1" or "WIDE2-2" lets a packet go
// through: the sum of the hops its elements ask for.
int PathHops(std::string_view path);

// A packet's identity across the links: source, destination, information.
std::optional<std::string> DuplicateKey(std::string_view line, bool aeaHops = false);

// True when any path element is (without its "*") TCPIP, TCPXX or a q construct.
bool HeardViaNetwork(const PacketHeader& header);

}  // namespace velk
