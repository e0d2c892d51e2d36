// The maps of the operator's own area, wherever that is: when the own
// position lies more than 50 km from the centre of every set made so far,
// the map generator is started beside the station to make five maps round
// it (for views of 1, 4, 16, 64 and 256 miles) from GSHHG's full resolution,
// the borders and rivers, and the city list. They go into MAPS in the home,
// with their entries in MAPS\OWNAREA.LST, which every map list read takes in
// after its own entries (so the most detailed maps are chosen first).
#pragma once

#include <string>
#include <vector>

#include "core/MapFile.h"
#include "map/MapGen.h"
#include "map/MapContext.h"

namespace velk {

inline constexpr double kOwnAreaRangesMiles[] = {1, 4, 16, 64, 256};
// A position this far from the centre of every set made asks for a new set.
inline constexpr double kOwnAreaNewSetKm = 50;
// The index of the sets made, in the home (a map list of their entries).
inline constexpr const char* kOwnAreaIndex = "MAPS\\OWNAREA.LST";
inline constexpr const char* kOwnAreaIndexFile = "OWNAREA.LST";
inline constexpr const char* kOwnAreaLog = "MAPS\\OWNAREA.LOG";
// The generator's exit status when GMT or the GSHHG data is missing.
inline constexpr int kOwnAreaNoShoreData = 3;

// Great-circle distance between two positions (degrees, west positive).
double DistanceKm(double lat1, double lon1, double lat2, double lon2);

// The five maps of the set centred there (degrees, west positive), widest
// first, with their file names ("O" + four characters of the place + A..E).
std::vector<MapSpec> OwnAreaSpecs(double lat, double lonWest);
// Their map list entries.
std::vector<MapListEntry> OwnAreaEntries(double lat, double lonWest);
// The index with a new set's entries in place of any of the same names.
MapList WithOwnAreaSet(const MapList& index, double lat, double lonWest);

// Appends the index's sets that the map list in memory lacks (after
// ReadMapList, and when a set is done): the sets nearest the station first,
// as many as keep the list below the count at which the operator is told
// to remove maps; all their maps in order of range, widest first, so the
// most detailed map that holds a view is the one drawn. Returns how many
// entries were added.
int AppendOwnAreaMaps(MapContext s);

// The housekeeping duty: a finished generator's maps are taken in (or why
// it failed is said, until a key); with none running, one is started when
// the own position asks for a new set. Never waits.
void ServiceOwnAreaMaps(MapContext s);

}  // namespace velk
