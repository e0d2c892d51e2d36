// State of this subsystem, held inside the Station.
#pragma once

#include <string>
#include <vector>

namespace velk {

struct DecodeState {
  // Flags of the current line, cleared by the line loop before each line.
  int positPending = 0;     // -1 when positRecord is ready for UpdatePosit
  int bcnPending = 0;       // -1 while the station's text still has to be stored
  std::string positRecord;  // the position record the decoder finished
};

}  // namespace velk
