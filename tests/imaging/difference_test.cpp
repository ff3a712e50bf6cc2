// The difference of two images: per sample, and summed up over the planes of a pixel.
#include "imaging/difference.h"

#include <gtest/gtest.h>

#include <vector>

namespace quno {
namespace {

using Plane = std::vector<unsigned char>;

TEST(AbsoluteDifference, IsSymmetricAndReachesBothEnds) {
  const Plane a = {0, 255, 10, 200, 7, 0};
  const Plane b = {255, 0, 30, 190, 7, 0};
  const Plane expected = {255, 255, 20, 10, 0, 0};
  Plane ab(6), ba(6);
  AbsoluteDifference(a.data(), b.data(), ab.data(), 3, 2);
  AbsoluteDifference(b.data(), a.data(), ba.data(), 3, 2);
  EXPECT_EQ(ab, expected);
  EXPECT_EQ(ba, expected);
}

TEST(SummariseDifference, CountsAPixelOnceWhateverItsPlanes) {
  // Pixel 0 differs in red and blue, pixel 2 only in blue, pixel 3 not at all.
  const Plane red = {3, 0, 0, 0};
  const Plane green = {0, 0, 0, 0};
  const Plane blue = {9, 0, 40, 0};
  const DifferenceSummary colour =
      SummariseDifference({red.data(), green.data(), blue.data()}, 2, 2);
  EXPECT_EQ(colour.differingPixels, 2);
  EXPECT_EQ(colour.largest, 40);

  const DifferenceSummary none = SummariseDifference({green.data()}, 2, 2);
  EXPECT_EQ(none.differingPixels, 0);
  EXPECT_EQ(none.largest, 0);
}

}  // namespace
}  // namespace quno
