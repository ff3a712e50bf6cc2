// libFuzzer target for the BMP reader. Beyond "no crash, no sanitizer report", it checks that a
// decoded image is self-consistent and that writing it and reading it back gives it again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "imagestore/bmp_codec.h"

namespace {

using quno::bmp::Image;

void Require(bool condition) {
  if (!condition) std::abort();
}

void CheckConsistent(const Image& image) {
  Require(image.width > 0 && image.height > 0);
  const std::size_t pixels = std::size_t(image.width) * std::size_t(image.height);
  if (image.bitsPerPixel <= 8) {
    Require(image.indices.size() == pixels && image.rgb.empty());
    Require(!image.palette.empty() && image.palette.size() <= (1u << image.bitsPerPixel));
    for (unsigned char index : image.indices) Require(index < image.palette.size());
  } else {
    Require(image.rgb.size() == pixels * 3 && image.indices.empty() && image.palette.empty());
  }
}

// Huge RLE images would make every run slow; the writer's paths do not depend on the size.
constexpr std::size_t kMaxRoundTripPixels = std::size_t{1} << 22;

void CheckRoundTrip(const Image& image) {
  if (std::size_t(image.width) * std::size_t(image.height) > kMaxRoundTripPixels) return;
  const std::vector<unsigned char> file = quno::bmp::Encode(image);
  Require(!file.empty());
  Image again;
  std::string error;
  Require(quno::bmp::Decode(file, again, error));
  if (image.bitsPerPixel <= 8) {
    Require(again == image);
  } else {
    Require(again.bitsPerPixel == 24 && again.rgb == image.rgb);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Image image;
  std::string error;
  if (!quno::bmp::Decode({data, size}, image, error)) {
    Require(!error.empty());
    return 0;
  }
  CheckConsistent(image);
  CheckRoundTrip(image);
  return 0;
}
