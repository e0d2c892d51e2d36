#include "decode/DoRcvPkt.h"

#include "core/Basic.h"
#include "core/Station.h"
#include "tnc/TncInput.h"

namespace velk {

namespace {
constexpr int kViewTextColour = 15;
}

void DoRcvPkt(Station& s) {
  std::string& line = s.core.key;
  // Mailbox output and TNC prompts can be glued to the front of a frame.
  if (Left(line, 4) == "pms:") line.erase(0, 4);
  for (int at = Instr(Left(line, 8), "cmd:"); at > 0; at = Instr(Left(line, 8), "cmd:")) {
    line.erase(0, static_cast<std::size_t>(at) + 3);
  }

  if (s.core.screenMode == "VIEW") {
    // FIXME: the view mode scrolls its rows and frames them in the colour of the result.
    const int row = s.core.textRows - 1;
    s.screen.Print(row, 1, std::string(80, ' '), kViewTextColour, 0);
    s.screen.Print(row, 2, Left(line, 78), kViewTextColour, 0);
  }

  if (line.size() > 12) ShowPacketLine(s, 6, line);

  // FIXME: the header, the filters, the tables and the decoders follow here.
}

}  // namespace velk
