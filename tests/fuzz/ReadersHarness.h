// Arbitrary bytes through the readers of files that come from outside: the
// first byte picks the reader, the rest is the file. Shared by the fuzz
// target (ReadersFuzz.cpp) and the test that replays the kept inputs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Script.h"
#include "app/Station.h"
#include "files/Config.h"
#include "files/ConfigItems.h"
#include "platform/StationDir.h"
#include "satellite/Elements.h"

namespace velk::fuzz {

inline void FeedReaders(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 4) {
    case 0: {  // the configuration file, fixed lines and named items
      Station s;
      LoadConfigDefaults(s, "");
      ReadConfigText(s, text);
      (void)ConfigFileText(s);
      break;
    }
    case 1: {  // element sets in the ZODAR layout, and written back
      for (const SatElement& e : ReadZodarBlocks(text)) (void)ZodarBlock(e);
      break;
    }
    case 2: {  // a script
      (void)ParseScript(text);
      break;
    }
    default: {  // named configuration items on their own
      Settings c;
      const std::vector<std::string> lines = SplitLines(text);
      ReadConfigItems(c, lines);
      (void)ConfigItemsText(c);
      break;
    }
  }
}

}  // namespace velk::fuzz
