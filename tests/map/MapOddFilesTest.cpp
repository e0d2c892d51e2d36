// Odd map lists, map files and DX files, read and drawn through the whole
// redraw in every view: the station must neither crash nor step outside its
// numbers, whatever the operator's files hold.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/Basic.h"
#include "app/Station.h"
#include "map/DxOverlay.h"
#include "map/MapDraw.h"
#include "map/MapList.h"
#include "map/Plot.h"
#include "map/Projection.h"
#include "stations/Tables.h"

namespace velk {
namespace {

namespace fs = std::filesystem;

// Each test works in a home of its own under the temporary directory. Its name joins the process
// id and the test name, so tests running side by side do not write into each other's files.
class MapOddFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    home = fs::temp_directory_path() /
           ("velk-mapodd-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Cleared before use as well as in TearDown, because a run that crashed leaves its files
    // behind and a later process may get the same id.
    fs::remove_all(home);
    fs::create_directories(home / "MAPS");
    fs::create_directories(home / "SYSTEM");
  }
  void TearDown() override { fs::remove_all(home); }
  // Binary mode keeps the CR LF ends and the raw bytes of the odd files as given. The stream does
  // not create directories, so the parent must exist already; a failed open goes unreported here.
  void Write(const std::string& relative, const std::string& text) {
    std::ofstream(home / relative, std::ios::binary) << text;
  }
  fs::path home;
};

// Head lines of a map file with the given reference and scale texts.
std::string MapHead(const std::string& lat, const std::string& lon, const std::string& scale,
                    const std::string& encoding) {
  return lat + " ,lat\r\n" + lon + " ,lon\r\n" + scale + " ,scale\r\n0\r\n0\r\n0\r\n0\r\n" + encoding + "\r\n";
}

TEST_F(MapOddFiles, OddMapsDrawInEveryView) {
  const std::string labels =
      "$,1,1,9999\r\n$l,40,100,9999\r\n$lF,40,100,9999\r\n$Q9BIG,40,100,9999\r\n"
      "FAR,1e300,-1e300,9999\r\nNEAR,40,100,1e300\r\n,40,100,9999\r\n";
  // Coordinates sit at the ends of the 16-bit range (32767, -32768) beside 1e30, which fits no
  // integer type, so a careless narrowing would show.
  const std::string plainBody = " 0,0\r\n-99999 ,code\r\n32767,1e30\r\n-32768,-1e30\r\n1,2\r\n"
                                " 0,0\r\n99999\r\n1\r\n 0,-1\r\n12\r\n" + labels;
  const std::string compressedBody = " 0,0\r\n8 ,dashed\r\n\x1b\x1b\x1b\r\n\xff\xff\xff\r\nabc\r\n"
                                     " 0,-1\r\n0\r\n" + labels;
  // Seven contents: huge references with tiny and huge scales, a zero and a negative scale, an
  // ordinary head over a damaged body, a head of no numbers, and an empty file.
  const std::string maps[] = {
      MapHead("1e308", "-1e308", "1e-300", "Plain") + plainBody,
      MapHead("-1e308", "1e308", "1e300", "Plain") + plainBody,
      MapHead("40", "100", "0", "Compressed") + compressedBody,
      MapHead("40", "100", "-5", "Compressed") + compressedBody,
      MapHead("41", "101", "3000", "Compressed") + compressedBody,
      MapHead("x", "", "", "") ,
      "",
  };
  // Of the files listed, only ODD.MAP is ever written. The other entries make the loader meet
  // names with no file behind them as well as impossible centres and ranges.
  const std::string list = "40 ,lat DEFAULT DEFAULT DEFAULT\r\n100 ,lon\r\n-5 ,range\r\n0 ,!VELK1<\r\n"
                           "* BEGIN *\r\n"
                           "ODD.MAP,40,100,20000\r\n"
                           "HUGE.MAP,1e300,-1e300,1e300\r\n"
                           "*COMMENT,1,2,3\r\n"
                           "..\\X.MAP,40,100,30000\r\n"
                           "TINY.MAP,40,100,1e-300\r\n"
                           "NEG.MAP,40,100,-100\r\n";
  Write("MAPLIST.TST", list);

  struct View {
    const char* name;
    double range;
    bool tilted;
    bool low;
  };
  const View views[] = {
      {"whole world", 8192, false, false}, {"streets", 0.03125, false, false},
      {"tilted", 64, true, false},         {"low screen", 16, false, true},
      {"low tilted", 0.125, true, true},
  };
  for (const std::string& map : maps) {
    Write("MAPS/ODD.MAP", map);
    for (const View& view : views) {
      Station s;
      s.dir.SetHome(home);
      if (view.low) {
        s.screen.SetMode(VideoMode::Ega200x16);
        // Follows the 200-line mode by hand: 200/350 = 0.5714286, and the middle row moves from
        // 175 to 100.
        s.core.vertFactor = 0.5714286;
        s.core.centreY = 100;
      }
      s.map.mapListName = "MAPLIST.TST";
      s.map.view3D = view.tilted;
      s.map.bordersOn = -1;
      s.map.hierarchyOn = -1;
      ReadMapList(s);
      // Set after the list is read, so that the head's range of -5 cannot decide what this view
      // draws.
      s.map.viewRange = view.range;
      SelectAndDraw(s);
      // Every entry, the odd ones too, is loaded and drawn once.
      for (int entry = 1; entry <= s.map.mapCount; ++entry) {
        // Choosing the entry by hand reaches those that selection by position and range would pass
        // over.
        s.map.selectedMap = entry;
        DrawSelected(s);
      }
      ShowBorders(s);
      EXPECT_FALSE(std::isnan(s.map.viewRange)) << view.name;
      EXPECT_LE(s.map.viewRange, 8192) << view.name;
      EXPECT_GE(s.map.viewRange, 0.03125) << view.name;
    }
  }
}

TEST_F(MapOddFiles, OddDxFilesEndTheOverlayCleanly) {
  // Besides files cut short there are quotes that never close, numbers that are not finite and a
  // name longer than its field. The last text gives its length, 23, because a plain C string would
  // stop at the zero byte.
  const std::string files[] = {
      "",
      "\"W1\"",
      "\"W1\",43",
      "\"W1\",1e300,-1e300\r\n\"W2\",nan,inf\r\n\"END\",0,0\r\n",
      "\"W1\",43,71.5\r\n\"W2\",41.5,74.5\r\n",  // no END record
      "\"A VERY LONG NAME THAT NEVER ENDS AND NEVER ENDS\",40,100\r\n\"END\",0,0\r\n",
      std::string(300, '"'),
      std::string("\"\xff\x00\x01\",40,100\r\nEND,0,0\r\n", 23),
  };
  for (const std::string& text : files) {
    Write("SYSTEM/DXcalls.dat", text);
    Station s;
    s.dir.SetHome(home);
    s.map.mapCentreLat = 40;
    s.map.mapCentreLon = 100;
    s.map.viewRange = 64;
    // The test sets the view's fields directly, so the cosine and then the scale are brought up to
    // date before anything is drawn.
    UpdateCosLat(s.map);
    RecomputeScale(s.map, s.core);
    DxOverlay(s);
    for (int row = 1; row <= s.core.textRows; ++row) {
      EXPECT_LE(RTrim(s.screen.TextRow(row)).size(), 80u);
    }
  }
}

}  // namespace
}  // namespace velk
