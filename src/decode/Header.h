// The monitor header of a line as a value: source, destination, the path
// elements and where the information field starts; and the number of
// digipeaters the packet actually went through.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velk {

struct PacketHeader {
  bool valid = false;             // a source of 1 to 9 characters and a ":" after it
  std::string source;             // as written, without a "*" right after it
  std::string destination;        // the last hop in the AEA notation
  std::vector<std::string> path;  // the digipeater elements, "*" kept
  int sourceLength = 0;           // characters before the first ">" (a "*" included)
  int headerEnd = 0;              // 1-based column of the ":" ending the header, 0 none
  // Every call of the header is well formed (see WellFormedCall): a line
  // with a comma or any other stray character in a call is a bad header.
  bool wellFormed = false;
};

// The column of the ">" that ends the source (a call of 1 to 9 characters),
// 0 none.
int SourceEnd(std::string_view line);
// Where the search for the ":" that ends the header starts: column 7, or
// right after the shortest destination behind a source shorter than 4.
int HeaderColonFrom(int sourceLength);

// A call of a header: 1 to 9 letters or digits, optionally "-" and an SSID
// of 1 or 2 letters or digits; `starAllowed`: a "*" may end it (a path
// element that was used). Network markers (qAR, TCPIP*) are calls too; the
// elements after a "qA?" marker are the network's trace (server names, hex
// addresses) and are read as such by ParseHeader.
bool WellFormedCall(std::string_view call, bool starAllowed);

// Splits a monitored line. `aeaHops`: the path is written "SRC>DIGI>DEST"
// (AEA TNCs) instead of "SRC>DEST,DIGI".
PacketHeader ParseHeader(std::string_view line, bool aeaHops);

// The digipeaters actually used: the elements up to the last one marked "*";
// a used-up alias (WIDEn, TRACEn without SSID) right after another used
// element is that element's hop; TCPIP and the qA? markers and all after
// them do not count.
int DigipeaterHops(const std::vector<std::string>& path);

}  // namespace velk
