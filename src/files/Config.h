// The configuration file: the settings, the own station's two records, the
// named digipeater paths and the stored map views, kept in one 45-line text
// file per use ("\CFIGTK.VLK", "\CFIGTK.MIR", ...) in the station directory.
// Also the first-run dialogue that sets a new user up when there is no file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/Settings.h"
#include "core/Version.h"
#include "files/FilesContext.h"

namespace velk {


inline constexpr std::string_view kConfigBaseName = "\\CFIGTK.";
inline constexpr std::string_view kDefaultConfigExt = "VLK";

// What the command line asks of the configuration.
struct ConfigCommand {
  std::string ext = "VLK";   // three characters, blank-padded
  bool reloadBackup = false; // "/B"
  std::string problem;       // set when an extension was refused (default kept)
};
ConfigCommand ParseConfigCommand(std::string_view commandLine);

// A configuration extension typed by the operator or given on the command
// line: a leading "/" dropped, the first three characters upper-cased and
// blank-padded to three ("VLK" when empty). nullopt when it holds a character
// that is not part of a plain file name, so it cannot reach another directory.
std::optional<std::string> CleanConfigExt(std::string_view answer);

// Every setting to its default, the file name from the command line, the
// time stamps, and the notice that packets heard while prompts wait are kept.
void LoadConfigDefaults(FilesContext s, std::string_view commandLine);

// Reads the configuration file when it exists; returns whether it existed.
// A file that ends early or holds an item of the wrong kind keeps the values
// read before the fault; the fault is left in s.cfg.lastProblem.
bool ReadConfig(FilesContext s);

// The first-run dialogue: callsign, TNC port, clock, antennas.
void NewUserSetup(FilesContext s);

// A position typed by a new user: "39.74N 104.99W", "39.74 -104.99" (no
// letter: north and east positive) or a locator ("DM79", "DM79lr", its
// middle). lonWest is west positive, as the settings keep it.
struct OwnPlace {
  double lat = 0;
  double lonWest = 0;
};
std::optional<OwnPlace> ParseOwnPlace(std::string_view answer);

// The first run's symbol and comment for the own position: the house of
// the primary table and a comment that says what the station runs.
inline constexpr std::string_view kDefaultSymbol = "/-";
inline constexpr std::string_view kDefaultComment = "VELK station";
// A symbol typed by a new user: one character (the primary table) or a
// table character and one; empty gives the default. nullopt for anything else.
std::optional<std::string> ParseSymbol(std::string_view answer);
// Asks for the symbol and the comment of the own position (after the
// position itself, whose answer rewrites the table column).
void AskSymbolAndComment(FilesContext s);

// Asks for the own callsign alone and puts it into both own records (a
// configuration whose first line lost it keeps its other settings).
void AskOwnCallsign(FilesContext s);

// Whether the settings differ from the file last read or saved (a first run
// without a file counts as changed). Time stamps in the own records do not.
bool SettingsChangedSinceSave(FilesContext s);
// Takes the present settings as the saved ones (after a read or a save).
void MarkSettingsSaved(FilesContext s);

// SETUP "SAVE": asks for the extension, then writes the file. The outcome is
// also left in s.cfg.lastProblem.
ConfigProblem SaveConfig(FilesContext s);

// The 45 lines of the file as they would be saved now, with CR LF endings.
std::string ConfigFileText(FilesContext s);
// Reads a file's text into the station (what ReadConfig does after opening it).
ConfigProblem ReadConfigText(FilesContext s, std::string_view contents);

// FIXME: until the map view reads its part of the file itself, the settings
// carry it: Apply copies the file's map items into Station::map, Collect
// takes the current view back before a save.
void ApplyMapSettings(FilesContext s);
void CollectMapSettings(FilesContext s);

}  // namespace velk
