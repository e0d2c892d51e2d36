// Entry points the core calls that belong to parts of the station still being
// built. Each does nothing yet; the subsystem that provides the real routine
// removes its line here and declares it in its own header.
#pragma once

#include <string>

namespace velk {

struct Station;

// Keys and menus.
void DispatchKey(Station& s);
void GoToStation(Station& s, int posit);
void ShowNewUserHelp(Station& s);

// Lists.
void ShowPositsList(Station& s);
void ShowLatestBeacons(Station& s);

// Transmission.
void TransmitService(Station& s);
void ShowTransmitStatus(Station& s);
void ChannelLoad(Station& s);

// Files.
void NetSave(Station& s);
void SaveLog(Station& s);
void ReloadBackup(Station& s, const std::string& fileName);

// Satellites.
void SatTracker(Station& s, bool withMenu);

// Position sources: posts the radio-GPS fix that waited its 2.3 s.
void PostPendingFix(Station& s);

}  // namespace velk
