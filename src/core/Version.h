// The program's version, as --version, the screen, its beacon and its
// network login give it. It comes from the build (the project version in
// CMakeLists.txt), the one place it is set.
#pragma once

#include <string_view>

namespace velk {

inline constexpr std::string_view kVersionText = VELK_VERSION;

}  // namespace velk
