#include "core/Later.h"

namespace velk {

// FIXME: each of these is filled in when its subsystem lands.
void DispatchKey(Station&) {}
void GoToStation(Station&, int) {}
void ShowNewUserHelp(Station&) {}
void ShowPositsList(Station&) {}
void ShowLatestBeacons(Station&) {}
void TransmitService(Station&) {}
void ShowTransmitStatus(Station&) {}
void ChannelLoad(Station&) {}
void NetSave(Station&) {}
void SaveLog(Station&) {}
void ReloadBackup(Station&, const std::string&) {}
void SatTracker(Station&, bool) {}
void PostPendingFix(Station&) {}

}  // namespace velk
