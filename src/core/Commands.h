// The commands of the other subsystems that the keys, the menus and the main
// loop reach, gathered in one include so the dispatch code reads as a table.
#pragma once

#include "files/Backup.h"
#include "files/DosShell.h"
#include "files/History.h"
#include "files/Logs.h"
#include "map/DxOverlay.h"
#include "map/Plot.h"
#include "map/SymbolChart.h"
#include "position/Nmea.h"
#include "position/DfPhg.h"
#include "position/NmeaSetup.h"
#include "satellite/SatTracker.h"
#include "traffic/MessageScreens.h"
#include "traffic/Objects.h"
#include "traffic/OwnPosition.h"
#include "traffic/Messages.h"
#include "traffic/Packets.h"
#include "traffic/Paths.h"
#include "traffic/Transmit.h"
#include "stations/Lists.h"
