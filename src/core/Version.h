// The program's version, as its beacon and its network login give it.
#pragma once

#include <string_view>

namespace velk {

inline constexpr std::string_view kVersionText = "0.4";

}  // namespace velk
