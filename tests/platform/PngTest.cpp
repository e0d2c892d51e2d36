// Screenshots: a page written as a palette PNG reads back pixel for pixel
// with the EGA colours, in both screen heights, and failures are reported.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/Framebuffer.h"
#include "platform/Png.h"

namespace velk {
namespace {

// The process number in the directory name keeps test processes that run at the same time apart.
// TearDown runs even after a failed ASSERT, so the files do not stay behind.
class PngTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("velk-png-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string File(const char* name) const { return (dir_ / name).string(); }
  std::filesystem::path dir_;
};

// Sixteen bars of 40 pixels span the 640 columns, so each palette index is asked for once. The
// circle, line and corner pixel are placed by fb.Height(), which fits the picture to 350 and 200
// lines alike, and the last corner shows an image that ends too early.
void Picture(Framebuffer& fb) {
  for (int c = 0; c < 16; ++c) fb.FillBox(c * 40, 0, c * 40 + 39, 20, c);
  fb.Circle(320, fb.Height() / 2, 60, 14);
  fb.Line(0, fb.Height() - 1, 639, 0, 13);
  fb.PSet(639, fb.Height() - 1, 9);
  fb.Print(3, 1, "VELK", 15, 1);
}

TEST_F(PngTest, RoundTripOfEveryMode) {
  struct Row {
    const char* name;
    VideoMode mode;
  };
  const std::vector<Row> rows = {
      {"640 x 350", VideoMode::Ega350x16}, {"640 x 200", VideoMode::Ega200x16}, {"two colours", VideoMode::Cga200x2}};
  for (const Row& r : rows) {
    Framebuffer fb;
    ASSERT_TRUE(fb.SetMode(r.mode)) << r.name;
    Picture(fb);
    std::string error;
    ASSERT_TRUE(WritePng(fb, File("shot.png"), -1, &error)) << r.name << ": " << error;
    const auto image = ReadPngIndices(File("shot.png"), &error);
    ASSERT_TRUE(image.has_value()) << r.name << ": " << error;
    EXPECT_EQ(image->width, 640) << r.name;
    EXPECT_EQ(image->height, fb.Height()) << r.name;
    // Compares with what the framebuffer holds and not with the colours asked for, so the
    // two-colour mode needs no case of its own.
    EXPECT_EQ(image->indices, fb.PagePixels(0)) << r.name;
    ASSERT_EQ(image->palette.size(), 16u) << r.name;
    for (int c = 0; c < 16; ++c) {
      EXPECT_EQ(image->palette[c].r, kEgaPalette[c].r) << r.name << " colour " << c;
      EXPECT_EQ(image->palette[c].g, kEgaPalette[c].g) << r.name << " colour " << c;
      EXPECT_EQ(image->palette[c].b, kEgaPalette[c].b) << r.name << " colour " << c;
    }
  }
}

TEST_F(PngTest, WritesTheVisiblePageUnlessAsked) {
  Framebuffer fb;
  // Drawing goes to page 1 while page 0 stays on show, so the two files must differ: colour 4 in
  // one, the untouched page in the other.
  ASSERT_TRUE(fb.SetPages(1, 0));
  fb.FillBox(0, 0, 639, 349, 4);  // hidden page
  ASSERT_TRUE(WritePng(fb, File("visible.png")));
  ASSERT_TRUE(WritePng(fb, File("page1.png"), 1));
  EXPECT_EQ(ReadPngIndices(File("visible.png"))->indices, fb.PagePixels(0));
  EXPECT_EQ(ReadPngIndices(File("page1.png"))->indices, fb.PagePixels(1));
}

TEST_F(PngTest, FailuresAreReported) {
  Framebuffer fb;
  std::string error;
  EXPECT_FALSE(WritePng(fb, File("no-such-dir/shot.png"), -1, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(WritePng(fb, File("bad-page.png"), 2, &error));

  // A failed write leaves the previous screenshot as it was.
  ASSERT_TRUE(WritePng(fb, File("keep.png")));
  std::filesystem::create_directory(File("keep.png.tmp"));  // the temporary cannot be created
  fb.PSet(1, 1, 15);
  EXPECT_FALSE(WritePng(fb, File("keep.png")));
  EXPECT_EQ(ReadPngIndices(File("keep.png"))->indices[641], 0);

  EXPECT_FALSE(ReadPngIndices(File("missing.png"), &error).has_value());
  { std::ofstream(File("text.png")) << "not a png at all"; }
  EXPECT_FALSE(ReadPngIndices(File("text.png"), &error).has_value());
  // A real PNG cut short is refused, not read past its end.
  ASSERT_TRUE(WritePng(fb, File("whole.png")));
  // The first 200 bytes still begin like a PNG, so the refusal has to come from reading on and not
  // from the signature, as with the text file.
  std::filesystem::resize_file(File("whole.png"), 200);
  EXPECT_FALSE(ReadPngIndices(File("whole.png"), &error).has_value());
}

}  // namespace
}  // namespace velk
