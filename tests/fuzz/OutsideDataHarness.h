// Arbitrary bytes through the readers of outside data the other two targets
// do not reach: the first byte picks the reader, the rest is the input.
// Shared by the fuzz target (OutsideDataFuzz.cpp) and the test that replays
// its kept inputs. Readers that take their input from a file of the station
// directory get it written into a scratch home first.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/MapFile.h"
#include "core/Station.h"
#include "files/Backup.h"
#include "files/History.h"
#include "map/DxOverlay.h"
#include "platform/Clock.h"
#include "platform/Serial.h"
#include "platform/StationDir.h"
#include "stations/Tables.h"
#include "telemetry/Telemetry.h"
#include "tnc/Ax25.h"
#include "tnc/FeedLink.h"
#include "tnc/Kiss.h"
#include "tnc/KissLink.h"
#include "tnc/SimTnc.h"
#include "tnc/TncControl.h"

namespace velk::fuzz {

// One scratch home per process, made on first use and filled only with the
// folders the readers look in.
inline const std::filesystem::path& ScratchHome() {
  static const std::filesystem::path home = [] {
    const std::filesystem::path p =
        std::filesystem::temp_directory_path() / ("velk-fuzz-" + std::to_string(::getpid()));
    for (const char* dir : {"SYSTEM", "BAKS", "HSTS", "LOGS"}) std::filesystem::create_directories(p / dir);
    return p;
  }();
  return home;
}

inline void StationOnScratchHome(Station& s) {
  s.dir.SetHome(ScratchHome());
  s.tables.Posits[0].record = ReadPositRecord(NewPositRecord(Call10("N0OWN"), "221100 "));
  s.tables.hourSlot = 1;
}

enum class OutsideReader {
  BackupReload,
  MapList,
  MapFile,
  DxFile,
  HistoryReplay,
  Capture,
  TncCommandFile,
  KissFrames,
  KissParameters,
  FeedLines,
  TelemetryFields,
  Count
};

inline void FeedOutsideData(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (static_cast<OutsideReader>(data[0] % static_cast<int>(OutsideReader::Count))) {
    case OutsideReader::BackupReload: {  // read, then written back and read again
      Station s;
      StationOnScratchHome(s);
      ReadBackupText(s, text, BackupLoad::Replace);
      const std::string again = BackupText(s);
      ReadBackupText(s, again, BackupLoad::Append);
      break;
    }
    case OutsideReader::MapList:
      (void)DecodeMapList(text);
      break;
    case OutsideReader::MapFile:
      (void)DecodeMapFile(text);
      (void)DecodeMapFile(text, 1.7);
      break;
    case OutsideReader::DxFile: {
      Station s;
      StationOnScratchHome(s);
      s.dir.WriteFile(kDxCallsFile, text);
      DxOverlay(s);
      break;
    }
    case OutsideReader::HistoryReplay: {
      Station s;
      StationOnScratchHome(s);
      for (ReplayKind kind : {ReplayKind::TrackHistory, ReplayKind::Backup, ReplayKind::NmeaText}) {
        (void)ReplayRecords(s, text, kind);
      }
      break;
    }
    case OutsideReader::Capture:
      (void)ParseCapture(text);
      break;
    case OutsideReader::TncCommandFile: {  // the init file, sent to a TNC in memory
      Station s;
      StationOnScratchHome(s);
      s.dir.WriteFile(kInitTaprFile, text);
      s.radio.port = std::make_unique<MemorySerial>();
      s.cfg.tncPortOn = -1;
      InitTnc(s, {s.map.mapCentreLat, s.map.mapCentreLon});
      break;
    }
    case OutsideReader::KissFrames: {  // decoded, and through a KISS link as monitored lines
      KissDecoder decoder;
      decoder.Feed(text);
      while (decoder.HasFrame()) (void)DecodeUiFrame(decoder.TakeFrame().data);
      ManualClock clock(1000);
      auto wire = std::make_unique<MemorySerial>();
      MemorySerial* w = wire.get();
      KissLink link(std::move(wire), &clock, KissParameters{}, 0);
      w->Feed(text);
      (void)link.ReadAll();
      break;
    }
    case OutsideReader::KissParameters: {
      std::string problems;
      (void)ParseKissParameters(text, &problems);
      break;
    }
    case OutsideReader::FeedLines: {
      ManualClock clock(1000);
      auto wire = std::make_unique<MemorySerial>();
      MemorySerial* w = wire.get();
      FeedLink link(std::move(wire), &clock, "12345", [] { return FeedIdentity{"N0TEST-9", 38.98, -76.49, 50, ""}; },
                    "0.4");
      w->Feed(text);
      (void)link.ReadAll();
      (void)link.TakeNotices();
      break;
    }
    case OutsideReader::TelemetryFields: {
      int pos = 1;
      for (int i = 0; i < 16 && pos <= static_cast<int>(text.size()) + 1; ++i) (void)NextCsvField(text, pos);
      (void)HexToBits(text);
      (void)HexIeee(text);
      if (text.size() >= 2) (void)HexByte(text.substr(0, 2));
      break;
    }
    case OutsideReader::Count:
      break;
  }
}

}  // namespace velk::fuzz
