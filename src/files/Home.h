// The station directory on first and later starts: created when missing and
// filled with the data files the station ships (help texts, TNC command
// files, maps). Files already there are never overwritten, so the operator's
// own edits survive an update.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace velk {

// Creates `home` with its subdirectories and copies every file of the
// shipped directories that `home` lacks. Returns an error text, empty on success.
std::string PrepareHome(const std::filesystem::path& home,
                        const std::vector<std::filesystem::path>& shipped);

// Where the shipped data lives: $VELK_DATA, else the source tree's data/station
// and the generated maps of data/generated.
std::vector<std::filesystem::path> ShippedDataDirs();

// The bundled demonstration traffic for the simulated TNC.
std::filesystem::path DemoCapturePath();

}  // namespace velk
