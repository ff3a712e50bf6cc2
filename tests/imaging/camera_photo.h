// The camera photograph of samples/ as a gray plane: realistic content on which the fast kernels
// are compared with their literal rules.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gray_image_support.h"
#include "imagestore/bmp_codec.h"

namespace quno::test_support {

// The folder comes from the build; QUNO_SAMPLES overrides it when the binary has moved.
inline GrayImage ReadCameraPhoto() {
  const char* folder = std::getenv("QUNO_SAMPLES");
  const std::string path =
      std::string(folder != nullptr ? folder : QUNO_SAMPLES_DIR) + "/camera.bmp";
  std::ifstream file(path, std::ios::binary);
  const std::vector<unsigned char> bytes(std::istreambuf_iterator<char>(file), {});
  bmp::Image image;
  std::string error;
  if (!bmp::Decode(bytes, image, error) || image.bitsPerPixel != 8) {
    ADD_FAILURE() << "cannot read " << path << ": " << error;
    return GrayImage();
  }
  GrayImage photo(image.width, image.height);
  for (std::size_t i = 0; i < photo.samples.size(); ++i)
    photo.samples[i] = static_cast<unsigned char>(image.palette.at(image.indices[i]) & 0xFF);
  return photo;
}

// 512 x 512, read once.
inline const GrayImage& CameraPhoto() {
  static const GrayImage photo = ReadCameraPhoto();
  return photo;
}

inline GrayImage Crop(const GrayImage& image, int x0, int y0, int xsize, int ysize) {
  GrayImage part(xsize, ysize);
  for (int y = 0; y < ysize; ++y) {
    for (int x = 0; x < xsize; ++x) part.At(x, y) = image.At(x0 + x, y0 + y);
  }
  return part;
}

}  // namespace quno::test_support
