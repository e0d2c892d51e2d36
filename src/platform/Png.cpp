// Writes and reads palette PNG screenshots of the screen with libpng.
#include "platform/Png.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace velk {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f != nullptr) std::fclose(f);
  }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

void SetError(std::string* error, const std::string& text) {
  if (error != nullptr) *error = text;
}

// libpng's messages go into the caller's error text instead of stderr.
void OnPngError(png_structp png, png_const_charp message) {
  // WriteRows registers no error text, so the pointer is null there and only ReadInto receives the
  // message.
  if (auto* text = static_cast<std::string*>(png_get_error_ptr(png))) *text = message;
  // libpng requires that an error handler never returns; the jump lands at the setjmp in WriteRows
  // or ReadInto, which frees the libpng structs and returns false.
  png_longjmp(png, 1);
}
void OnPngWarning(png_structp, png_const_charp) {}

// libpng reports errors by longjmp; the rows are kept outside the jump so
// nothing with a destructor lives across it.
bool WriteRows(std::FILE* file, int width, int height, const std::vector<png_bytep>& pointers) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  png_color palette[16];
  for (int i = 0; i < 16; ++i) {
    const Rgb& rgb = PaletteRgb(ColourFromNumber(i));
    palette[i] = {rgb.r, rgb.g, rgb.b};
  }
  // setjmp gives 0 on the first pass; any libpng error raised below comes back here with a nonzero
  // value.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  // Bit depth 4 means two pixels a byte, left pixel in the high half, which is how WritePng packs
  // the rows it passes in.
  png_set_IHDR(png, info, width, height, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette, 16);
  // Only the row pointers are handed over, so the caller's pixel rows must stay alive until
  // png_write_png has finished.
  png_set_rows(png, info, const_cast<png_bytepp>(pointers.data()));
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// The caller owns rows, pointers and why, so a jump out of libpng skips none of their destructors.
// The image is filled only after the whole file has been read, so a failure leaves it untouched.
bool ReadInto(std::FILE* file, PngImage& image, std::vector<std::vector<png_byte>>& rows,
              std::vector<png_bytep>& pointers, std::string& why) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &why, OnPngError, OnPngWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    // libpng's own message is in `why` already.
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) {
    png_destroy_read_struct(&png, &info, nullptr);
    why = "not a palette PNG";
    return false;
  }
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  // The limit bounds the memory a file can claim before rows are allocated: at most 4096 * 4096
  // pixels, 16 MiB of indices.
  if (width == 0 || height == 0 || width > 4096 || height > 4096) {
    png_destroy_read_struct(&png, &info, nullptr);
    why = "PNG too large";
    return false;
  }
  // This must precede png_read_update_info, so that png_get_rowbytes below reports the unpacked
  // size: a 4-bit row 640 pixels wide needs 640 bytes, not 320.
  png_set_packing(png);  // one byte per colour number whatever the bit depth
  png_read_update_info(png, info);
  rows.assign(height, std::vector<png_byte>(png_get_rowbytes(png, info)));
  pointers.resize(height);
  for (png_uint_32 i = 0; i < height; ++i) pointers[i] = rows[i].data();
  png_read_image(png, pointers.data());
  // Reads the chunks after the pixels too, so a file damaged or cut off there also fails.
  png_read_end(png, nullptr);
  png_colorp palette = nullptr;
  int count = 0;
  if (png_get_PLTE(png, info, &palette, &count) != 0)
    for (int i = 0; i < count; ++i) image.palette.push_back({palette[i].red, palette[i].green, palette[i].blue});
  png_destroy_read_struct(&png, &info, nullptr);
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  return true;
}

}  // namespace

bool WritePng(const Framebuffer& screen, const std::string& path, int page, std::string* error) {
  if (page < 0) page = screen.VisiblePage();
  if (page > 1) {
    SetError(error, "no such page");
    return false;
  }
  const int width = screen.Width();
  const int height = screen.Height();
  const std::vector<std::uint8_t>& pixels = screen.PagePixels(page);
  // Rounded up for an odd width: 5 pixels take 3 bytes, and the unused low half of the last byte
  // stays 0.
  std::vector<std::vector<png_byte>> rows(height, std::vector<png_byte>((width + 1) / 2, 0));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const png_byte v = pixels[y * width + x] & 0x0F;
      // Even x fills the high half and odd x the low half: colours 10 and 3 become 0xA3.
      rows[y][x / 2] |= (x % 2 == 0) ? static_cast<png_byte>(v << 4) : v;
    }
  // The temporary name lies in the target's directory, so the rename stays within one file system
  // and replaces the old file in a single step.
  const std::string temp = path + ".tmp";
  bool ok = false;
  {
    // The inner block closes the file before it is renamed or removed.
    FilePtr file(std::fopen(temp.c_str(), "wb"));
    if (!file) {
      SetError(error, "cannot create " + temp);
      return false;
    }
    std::vector<png_bytep> pointers(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) pointers[i] = rows[i].data();
    ok = WriteRows(file.get(), width, height, pointers);
    // FileCloser ignores the result of fclose, so a full disk has to show up in this flush. An
    // earlier failure in ok is kept.
    ok = std::fflush(file.get()) == 0 && ok;
  }
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    SetError(error, "cannot write " + path);
    return false;
  }
  return true;
}

std::optional<PngImage> ReadPngIndices(const std::string& path, std::string* error) {
  FilePtr file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    SetError(error, "cannot open " + path);
    return std::nullopt;
  }
  png_byte signature[8];
  if (std::fread(signature, 1, 8, file.get()) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
    SetError(error, path + " is not a PNG");
    return std::nullopt;
  }
  // ReadInto lets libpng check the signature itself, so the 8 bytes read above must be available
  // again.
  std::rewind(file.get());
  PngImage image;
  std::vector<std::vector<png_byte>> rows;
  std::vector<png_bytep> pointers;
  // Stays as the reason when ReadInto fails without a libpng message, as when the info struct
  // cannot be allocated.
  std::string why = "cannot read PNG";
  if (!ReadInto(file.get(), image, rows, pointers, why)) {
    SetError(error, path + ": " + why);
    return std::nullopt;
  }
  image.indices.reserve(static_cast<std::size_t>(image.width) * image.height);
  for (const auto& row : rows) image.indices.insert(image.indices.end(), row.begin(), row.begin() + image.width);
  return image;
}

}  // namespace velk
