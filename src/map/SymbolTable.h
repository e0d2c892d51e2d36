// The symbol set as data: the drawing strings of the shapes, the classes the
// SHOW JUST filter sorts symbols into, and the names the selection menus use.
// The drawing code in Symbols.cpp places these strings; the strings
// themselves are the shapes and are used exactly as written here.
#pragma once

#include <string_view>

namespace velk {

// Positions 1-27 are mobiles, 28-43 weather symbols.
inline constexpr std::string_view symbolClasses = "'=>abvfjksABCDEFGHIJOPSUXY^$(*:<@QT_egptw{W";
inline constexpr int kMobileClassEnd = 27;
// The character of code 23 also counts as weather.
inline constexpr char kExtraWeatherSymbol = static_cast<char>(23);

// The name of a symbol character, as the selection menus call it; "" for a
// character without a shape of its own.
std::string_view SymbolName(char symbol);

namespace shape {
inline constexpr std::string_view digi = "dg3lu3h3r3e3rf3r3g3d3lh4";
inline constexpr std::string_view diamond = "bd5h5e5f5g5bu5";
inline constexpr std::string_view smallAircraft = "bgd5l2dr6ul2u5r6uh2l4u3hgd3l4g2dr6";
inline constexpr std::string_view house = "be2d3l6u4g2e5f5h2u7d2ngf";
inline constexpr std::string_view tent = "l5m+5,-10m+5,10lm-4,-9m-4,+9";
inline constexpr std::string_view pennant = "c12bm+5,+10m-10,-22r12g7";
inline constexpr std::string_view secondPennant = "c12d5r11g7";
inline constexpr std::string_view building = "lu6l4d6l3u7m+9,-4m+9,4d7l3u6l4d6l";
inline constexpr std::string_view schoolWing = "l16u7r30d7l16r10u16f3dh3";
inline constexpr std::string_view lighthouse = "bl3m+2,-12u3r2d3l2r2m+2,12c10l9r12lbu14";
inline constexpr std::string_view lighthouseBeams = "c14m+7,+3bu8m-7,3bl10m-7,-3bd8m+7,-3";
inline constexpr std::string_view discStem = "u5h2l";
inline constexpr std::string_view buoy = "l3m+2,-7m+4,+1m-2,7br11";
inline constexpr std::string_view buoyWaves = "c11g2h2g2h4g2h2g2h2g2h2bd6br4e2f2e2f2";
inline constexpr std::string_view busWindows = "l22u6r4d3u3r4d3u3r4d3u3r4d3u3r3f3";
inline constexpr std::string_view vortac = "bd3l4d3r8u3l8h5e4f2ng4r6e2f4g2nh4g3";
inline constexpr std::string_view helicopter = "l10u2m-9,-2l2ng2ne2nh2nf2r2m+9,-2u4l10r22";
inline constexpr std::string_view hull = "l6d2r13e2l8";
inline constexpr std::string_view sail = "r3u11m-8,8r13m-4,-4";
inline constexpr std::string_view cabin = "l4u4r8f3h6";
inline constexpr std::string_view smallSquare = "bdl2u4r4d4l2";
inline constexpr std::string_view square = "bd4l5u8r10d8l5bu4";
inline constexpr std::string_view triangle = "bd4l7e7f7l7";
inline constexpr std::string_view jet = "bg2d5g2m+4,-2m+4,2h2u5f4u3h5u2h1g1d2g5d3e4";
inline constexpr std::string_view hospital = "l15u6r6u9r2d9r6u4r16d4l16r16d6l7u4l4d4l5";
inline constexpr std::string_view island1 = "r4m+3,-4u10f5m-2,-4m+5,+3m-6,-2m+5,-2m-5,+2e3m-5,+3g7";
inline constexpr std::string_view island2 = "m+3,-6m-4,1m+5,-2h4m+6,+2d11m-2,+2lh6g7r7u7";
inline constexpr std::string_view milepost = "l2u16r28d16l27";
inline constexpr std::string_view smallTriangle = "bdl3e4f4l4";
inline constexpr std::string_view mast = "m-3,-12m+3,-12rm+3,+12l5r5m-3,+12u24d24r3d3l6u3r3";
inline constexpr std::string_view sleet = "bd2l3e4f4l4bl12l3e4f4l4br20e4f4l8";
inline constexpr std::string_view yagi = "be2d3l6u4g2e5f5h2u7r4l7g1e2bd2bre2bd2bre2";
inline constexpr std::string_view bike = "u6l2r2d2l9h1r2fg3r5e3";
inline constexpr std::string_view lightningBolt = "c15u4g12m+10,-21f6m+12,-21m+8,4m-21,25";

// The vehicle additions, drawn after the wheels and the body box.
inline constexpr std::string_view carTop = "m-12,-3e2r3d3u3r3f3";
inline constexpr std::string_view policeBar = "c9l12dr12dl12";
inline constexpr std::string_view vanBody = "m-14,-2u3rd3u3r4d3u3r4d3u3r2f3";
inline constexpr std::string_view railCar = "m-14,-3u3l2r6d3r6u3r2d3";
inline constexpr std::string_view jeepTop = "m-14,-3u3r5f3";
inline constexpr std::string_view cab = "ru4r2f2d2l4u2";
inline constexpr std::string_view ladder = "c12bm-4,-4l13dr13dl13";
inline constexpr std::string_view stripe = "c12bll11dr11";
}  // namespace shape

}  // namespace velk
