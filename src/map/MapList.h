// The map list and the map cache: which map covers the view, the four decoded
// maps kept in memory, loading a map file into a slot, and the redraw
// sequence that ties choosing, loading and drawing together.
#pragma once

#include <string>
#include <string_view>

#include "map/MapContext.h"

namespace velk {

struct MapFileData;
struct MapSlot;

// The list read when the configured one is missing; shipped with the maps.
inline constexpr std::string_view kFallbackMapList = "MAPLIST.USA";

// Reads the map list named by mapListName: head, entries, the list default
// (also hot view 1) and, for a new user, the view itself.
void ReadMapList(MapContext s);

// Chooses the last list entry whose area holds the whole view; the entry
// before it becomes altMap. Skipped while a slot is locked.
void SelectMap(MapContext s);
// The full redraw after any change of centre or range.
void SelectAndDraw(MapContext s);
// The redraw from the point where the map to show is known (SwapToAlternateMap and
// Overlay swap the selection and come in here).
void DrawSelected(MapContext s);

// The slot LoadMap fills next: nextSlot while slots are still free, else the
// least-used one (all use counts then start again at 1).
int ChooseSlot(MapContext s);
// Loads list entry `entry` into a slot. Returns false when the file could
// not be read (the view then falls back to slot 0).
bool LoadMap(MapContext s, int entry);
// Puts a decoded map into a slot under its list name (its points and labels
// are moved, not copied); the use count is left to the caller.
void FillSlot(MapSlot& slot, const std::string& name, MapFileData&& map);
// "MAPS\" + name, unless the name carries its own drive or directory.
std::string MapFilePath(const std::string& entryName);

// The MapCommandsMenu commands of the map list.
void ChangeMapList(MapContext s);
void SwapToAlternateMap(MapContext s);
void Overlay(MapContext s);
void ToggleMapLock(MapContext s);
void ShowMapDrawn(MapContext s);

}  // namespace velk
