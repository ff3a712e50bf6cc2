/*
 * Checks Thinning against hand-drawn pictures and against a slow second implementation that serves
 * as the oracle. Inputs run from single samples through random shapes and a binarized photograph
 * to discs that need more passes than 8-bit markers can number. The oracle also reports its pass
 * count, which lets the large-disc tests prove that they really reach that range. Further checks
 * look at properties of the result itself: it is stable under a second run, stays in one piece and
 * holds no solid 2 x 2 block.
 */
#include "imaging/thinning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "camera_photo.h"
#include "gray_image_support.h"
#include "imaging/binarization.h"

namespace quno {
namespace {

using test_support::FromPicture;
using test_support::GrayImage;

GrayImage Thin(const GrayImage& input) {
  // The fill value 7 is neither 0 nor 255, so a sample that Thinning fails to write shows up in
  // the comparison.
  GrayImage output(input.xsize, input.ysize, 7);
  Thinning(input.data(), output.data(), input.xsize, input.ysize);
  return output;
}

struct LiteralResult {
  GrayImage image;
  int passes = 0;
};

// Hilditch's procedure step by step, with full raster scans and the pass markers kept as ints:
// 100, 101, ... with 255 skipped because it is the object value, so no marker beyond 254 ever
// equals an input sample.
LiteralResult LiteralThinning(const GrayImage& input) {
  const int w = input.xsize;
  const int h = input.ysize;
  std::vector<int> plane(input.samples.begin(), input.samples.end());
  auto at = [&](int x, int y) -> int& { return plane[static_cast<std::size_t>(y) * w + x]; };
  // Neighbours run from the right one through the upper right, up and left round to the lower
  // right. Even k are the four direct neighbours, odd k the diagonals; index 2 is up and 4 is
  // left.
  constexpr int dx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
  constexpr int dy[8] = {0, -1, -1, -1, 0, 1, 1, 1};
  // Counts the separate groups of objects around a sample: an empty direct neighbour followed by
  // an object on the next diagonal or direct neighbour starts one. With only right and left set, k
  // = 2 and k = 6 both count, giving 2, so deleting the sample would cut a line. The ninth entry
  // must repeat the first because k = 6 reads t[8].
  auto connectivity = [](const bool(&t)[9]) {
    int c = 0;
    for (int k = 0; k < 8; k += 2) c += !t[k] && (t[k + 1] || t[k + 2]);
    return c;
  };

  LiteralResult result;
  int m = 100;
  while (true) {
    int deletions = 0;
    // The outermost rows and columns are never visited, which also keeps the neighbour lookups
    // inside the plane. With fewer than three rows or columns nothing is deleted.
    for (int y = 1; y <= h - 2; ++y) {
      for (int x = 1; x <= w - 2; ++x) {
        if (at(x, y) != 255) continue;
        bool t[9];
        bool u[8];
        for (int k = 0; k < 8; ++k) {
          const int v = at(x + dx[k], y + dy[k]);
          // A sample deleted earlier in this pass still counts as an object in t, so the scan
          // order does not eat a shape away from one side. Markers of earlier passes match neither
          // value and count as background.
          t[k] = v == 255 || v == m;
          u[k] = v == 255;
        }
        t[8] = t[0];
        // With all four direct neighbours present the sample is not on a border yet.
        if (t[0] && t[2] && t[4] && t[6]) continue;
        int objects = 0;
        for (int k = 0; k < 8; ++k) objects += t[k];
        // Line ends and isolated samples stay; otherwise lines would shorten with every pass.
        if (objects <= 1) continue;
        // At least one neighbour must still be undeleted. In a 2 x 2 block the first three samples
        // are deleted in one pass; the fourth then sees only markers and stays, so the block does
        // not vanish.
        bool anyU = false;
        for (int k = 0; k < 8; ++k) anyU = anyU || u[k];
        if (!anyU) continue;
        if (connectivity(t) != 1) continue;
        // The upper and left neighbours are the direct ones already scanned. If one was deleted in
        // this pass, the sample must also be removable with that neighbour gone, or a line two
        // samples thick could break. t[2] is restored so that each is tested alone.
        if (at(x + dx[2], y + dy[2]) == m) {
          t[2] = false;
          if (connectivity(t) != 1) continue;
          t[2] = true;
        }
        if (at(x + dx[4], y + dy[4]) == m) {
          t[4] = false;
          if (connectivity(t) != 1) continue;
        }
        at(x, y) = m;
        ++deletions;
      }
    }
    // The final pass, which deletes nothing, is counted too, so the result is at least 1.
    ++result.passes;
    m = m + 1 == 255 ? 256 : m + 1;
    if (deletions == 0) break;
  }
  result.image = GrayImage(w, h);
  // Only samples still at 255 survive; markers and gray input samples alike become 0.
  for (std::size_t i = 0; i < plane.size(); ++i)
    result.image.samples[i] = plane[i] == 255 ? 255 : 0;
  return result;
}

struct PictureCase {
  const char* name;
  GrayImage input;
  GrayImage expected;
};

class ThinningPictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(ThinningPictureTest, GivesTheExpectedPicture) {
  // The oracle must match the drawn picture as well, which ties it to a result worked out
  // independently of both implementations.
  const PictureCase& c = GetParam();
  EXPECT_EQ(Thin(c.input), c.expected);
  EXPECT_EQ(LiteralThinning(c.input).image, c.expected) << "the oracle disagrees";
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ThinningPictureTest,
    ::testing::Values(
        PictureCase{"Square3ToCentre",
                    FromPicture({".......", ".......", "..###..", "..###..", "..###..", ".......",
                                 "......."}),
                    FromPicture({".......", ".......", ".......", "...#...", ".......", ".......",
                                 "......."})},
        PictureCase{"Square5ToCentre",
                    FromPicture({".........", ".........", "..#####..", "..#####..", "..#####..",
                                 "..#####..", "..#####..", ".........", "........."}),
                    FromPicture({".........", ".........", ".........", ".........", "....#....",
                                 ".........", ".........", ".........", "........."})},
        PictureCase{"Rectangle7x3ToFiveMiddleSamples",
                    FromPicture({"...........", "...........", "..#######..", "..#######..",
                                 "..#######..", "...........", "..........."}),
                    FromPicture({"...........", "...........", "...........", "...#####...",
                                 "...........", "...........", "..........."})},
        PictureCase{"TwoHighBarKeepsItsLowerRowInside",
                    FromPicture({"............", "............", "..########..", "..########..",
                                 "............", "............"}),
                    FromPicture({"............", "............", "............", "...######...",
                                 "............", "............"})},
        PictureCase{"SingleSampleStays", FromPicture({".....", ".....", "..#..", ".....", "....."}),
                    FromPicture({".....", ".....", "..#..", ".....", "....."})},
        PictureCase{
            "ThinLinesKeepTheirEnds",
            FromPicture({"........", ".#####..", "......#.", ".....#..", "....#...", "........"}),
            FromPicture({"........", ".#####..", "......#.", ".....#..", "....#...", "........"})},
        PictureCase{"FrameSamplesStay", FromPicture({"#####", "#####", "....."}),
                    FromPicture({"#####", "#...#", "....."})},
        PictureCase{"AllWhiteStays", FromPicture({"####", "####", "####"}),
                    FromPicture({"####", "####", "####"})},
        PictureCase{"GrayValuesAreCleared", FromPicture({"g+o.", "+og+", "o.g+"}),
                    FromPicture({"....", "....", "...."})},
        PictureCase{"TwoByTwoIsOnlyCleared", FromPicture({"#g", "+#"}), FromPicture({"#.", ".#"})},
        PictureCase{"OneRowIsOnlyCleared", FromPicture({"#g+#o#"}), FromPicture({"#..#.#"})},
        PictureCase{"OneColumnIsOnlyCleared", FromPicture({"#", "+", "#", "#"}),
                    FromPicture({"#", ".", "#", "#"})},
        PictureCase{"OneSample", FromPicture({"#"}), FromPicture({"#"})}),
    [](const auto& info) { return std::string(info.param.name); });

// A binary plane with blobs of several thicknesses and some noise; `grays` adds samples of other
// values, among them 100 .. 254, which a pass takes for a sample deleted in that same pass.
GrayImage RandomShapes(int xsize, int ysize, std::mt19937& rng, bool grays) {
  GrayImage image(xsize, ysize);
  std::uniform_int_distribution<int> blobs(0, 6);
  std::uniform_int_distribution<int> x(0, xsize - 1);
  std::uniform_int_distribution<int> y(0, ysize - 1);
  std::uniform_int_distribution<int> extent(0, 8);
  const int count = blobs(rng);
  for (int b = 0; b < count; ++b) {
    const int x0 = x(rng);
    const int y0 = y(rng);
    const int r = extent(rng);
    // Even-numbered blobs are discs, odd ones squares; a radius of 0 gives a single sample.
    const bool disc = b % 2 == 0;
    for (int yy = std::max(0, y0 - r); yy <= std::min(ysize - 1, y0 + r); ++yy) {
      for (int xx = std::max(0, x0 - r); xx <= std::min(xsize - 1, x0 + r); ++xx) {
        if (!disc || (xx - x0) * (xx - x0) + (yy - y0) * (yy - y0) <= r * r) image.At(xx, yy) = 255;
      }
    }
  }
  std::uniform_int_distribution<int> percent(0, 99);
  std::uniform_int_distribution<int> marker(100, 254);
  std::uniform_int_distribution<int> other(1, 254);
  // At most 24, so the rolls that flip a sample never overlap the rolls from 90 up that set a gray
  // value.
  const int noise = percent(rng) / 4;
  for (unsigned char& sample : image.samples) {
    const int roll = percent(rng);
    if (roll < noise) sample = sample == 255 ? 0 : 255;
    if (grays && roll >= 90)
      sample = static_cast<unsigned char>(roll >= 95 ? marker(rng) : other(rng));
  }
  return image;
}

TEST(ThinningTest, MatchesTheLiteralProcedureOnRandomImages) {
  std::mt19937 rng(42);
  std::uniform_int_distribution<int> size(1, 40);
  for (int trial = 0; trial < 600; ++trial) {
    const GrayImage input = RandomShapes(size(rng), size(rng), rng, trial % 2 == 1);
    // Kept to show that Thinning leaves its input unchanged.
    const GrayImage before = input;
    ASSERT_EQ(Thin(input), LiteralThinning(input).image) << "trial " << trial;
    ASSERT_EQ(input, before) << "trial " << trial;
  }
}

// A part of the photograph (the figure against the sky) binarized with Otsu's method, and its
// inverse: objects of every thickness with ragged borders, holes and thin bridges, thinned in
// about a hundred passes.
TEST(ThinningTest, MatchesTheLiteralProcedureOnTheBinarizedPhoto) {
  const GrayImage part = test_support::Crop(test_support::CameraPhoto(), 96, 40, 192, 192);
  GrayImage binary(part.xsize, part.ysize);
  int threshold = 0;
  OtsuThreshold(part.data(), binary.data(), part.xsize, part.ysize, &threshold);
  GrayImage inverse(part.xsize, part.ysize);
  InvertGray(binary.data(), inverse.data(), part.xsize, part.ysize);
  for (const GrayImage& input : {binary, inverse})
    EXPECT_EQ(Thin(input), LiteralThinning(input).image);
}

// The first run ends with a pass that deletes nothing, so a second run finds nothing to delete
// either. With gray samples this need not hold: one equal to the last marker can keep a neighbour
// in place, and it is cleared in the output.
TEST(ThinningTest, ThinningTwiceChangesNothing) {
  std::mt19937 rng(99);
  std::uniform_int_distribution<int> size(3, 40);
  for (int trial = 0; trial < 200; ++trial) {
    const GrayImage once = Thin(RandomShapes(size(rng), size(rng), rng, false));
    ASSERT_EQ(Thin(once), once) << "trial " << trial;
  }
}

int EightConnectedComponents(const GrayImage& image) {
  std::vector<bool> seen(image.samples.size());
  int components = 0;
  for (int y0 = 0; y0 < image.ysize; ++y0) {
    for (int x0 = 0; x0 < image.xsize; ++x0) {
      if (image.At(x0, y0) != 255 || seen[y0 * image.xsize + x0]) continue;
      ++components;
      std::vector<std::pair<int, int>> stack{{x0, y0}};
      // Marked when pushed, not when popped, so that no sample enters the stack twice.
      seen[y0 * image.xsize + x0] = true;
      while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        for (int ny = y - 1; ny <= y + 1; ++ny) {
          for (int nx = x - 1; nx <= x + 1; ++nx) {
            if (nx < 0 || ny < 0 || nx >= image.xsize || ny >= image.ysize) continue;
            if (image.At(nx, ny) != 255 || seen[ny * image.xsize + nx]) continue;
            seen[ny * image.xsize + nx] = true;
            stack.push_back({nx, ny});
          }
        }
      }
    }
  }
  return components;
}

bool HasWhiteTwoByTwoBlock(const GrayImage& image) {
  for (int y = 0; y + 1 < image.ysize; ++y) {
    for (int x = 0; x + 1 < image.xsize; ++x) {
      if (image.At(x, y) == 255 && image.At(x + 1, y) == 255 && image.At(x, y + 1) == 255 &&
          image.At(x + 1, y + 1) == 255) {
        return true;
      }
    }
  }
  return false;
}

// The margin keeps the disc off the frame, whose samples thinning never deletes. Radius 200 with
// margin 3 gives a side of 407 and the centre at 203.
GrayImage FilledDisc(int radius, int margin) {
  const int size = 2 * (radius + margin) + 1;
  const int centre = radius + margin;
  GrayImage image(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int dx = x - centre;
      const int dy = y - centre;
      if (dx * dx + dy * dy <= radius * radius) image.At(x, y) = 255;
    }
  }
  return image;
}

// Such a disc needs more passes than the 8-bit markers 100 .. 254 can number.
TEST(ThinningTest, LargeDiscThinsToTheEndAsWithUnlimitedMarkers) {
  const GrayImage disc = FilledDisc(200, 3);
  const LiteralResult literal = LiteralThinning(disc);
  // Markers 100 .. 254 number 155 passes, so the test means something only if more were needed.
  ASSERT_GT(literal.passes, 155);
  const GrayImage thinned = Thin(disc);
  EXPECT_EQ(thinned, literal.image);
  EXPECT_EQ(EightConnectedComponents(thinned), 1);
  EXPECT_FALSE(HasWhiteTwoByTwoBlock(thinned));
}

// Short lines whose end sample has a gray sample of every value 1 .. 254 diagonally above its
// inner neighbour: while that gray value is the pass marker the end counts as deletable, and
// beyond the 8-bit markers no pass may take a gray sample for a deleted one any more. The disc
// keeps the passes going past that point.
GrayImage DiscBesideMarkedLineEnds() {
  const GrayImage disc = FilledDisc(170, 3);
  constexpr int kMotifWidth = 5;
  constexpr int kMotifHeight = 3;
  // For the side of 347 this gives 69 motifs per row, and 254 values then need 4 rows.
  const int perRow = disc.xsize / kMotifWidth;
  const int rows = (254 + perRow - 1) / perRow;
  GrayImage image(disc.xsize, disc.ysize + rows * kMotifHeight + 1);
  // Copying the samples as one run works because both images have the same width.
  std::copy(disc.samples.begin(), disc.samples.end(), image.samples.begin());
  for (int value = 1; value <= 254; ++value) {
    // Value 70 starts the second motif row: x0 = 1, y0 = 347 + 3 = 350. Each motif leaves two
    // empty columns and one empty row, so neighbours do not touch.
    const int x0 = 1 + (value - 1) % perRow * kMotifWidth;
    const int y0 = disc.ysize + (value - 1) / perRow * kMotifHeight;
    image.At(x0 + 1, y0) = static_cast<unsigned char>(value);
    // With gray 100, the first pass sees two objects beside each end and deletes both ends,
    // leaving the middle sample. Gray 50 is never a marker, so all three samples stay.
    for (int x = x0; x < x0 + 3; ++x) image.At(x, y0 + 1) = 255;
  }
  return image;
}

TEST(ThinningTest, GrayValuesActAsMarkersOnlyWhileTheMarkerMatches) {
  const GrayImage input = DiscBesideMarkedLineEnds();
  const LiteralResult literal = LiteralThinning(input);
  // More than 155 passes mean that each gray value from 100 to 254 was the marker once and that at
  // least one pass followed.
  ASSERT_GT(literal.passes, 155);
  EXPECT_EQ(Thin(input), literal.image);
}

}  // namespace
}  // namespace quno
