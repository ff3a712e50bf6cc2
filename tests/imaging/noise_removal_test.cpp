#include "imaging/noise_removal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>

#include "camera_photo.h"
#include "gray_image_support.h"

namespace quno {
namespace {

using test_support::FromPicture;
using test_support::GrayImage;
using Filter = void (*)(const unsigned char*, unsigned char*, int, int);

// The output starts as a copy of the input, as the image view prepares it, so the frame that the
// filters leave alone shows the input.
GrayImage Apply(Filter filter, const GrayImage& input) {
  GrayImage output = input;
  filter(input.data(), output.data(), input.xsize, input.ysize);
  return output;
}

struct PictureCase {
  const char* name;
  std::vector<Filter> filters;  // applied one after the other, each on the previous result
  GrayImage input;
  GrayImage expected;
};

class NoiseRemovalPictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(NoiseRemovalPictureTest, GivesTheExpectedPicture) {
  const PictureCase& c = GetParam();
  GrayImage image = c.input;
  for (Filter filter : c.filters) image = Apply(filter, image);
  EXPECT_EQ(image, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    WorkedPictures, NoiseRemovalPictureTest,
    ::testing::Values(
        PictureCase{"MovingAverageSpreadsASpeck",
                    {MovingAverage},
                    FromPicture({".......", ".......", ".......", "...#...", ".......", ".......",
                                 "......."}),
                    FromPicture({".......", ".......", "..ooo..", "..ooo..", "..ooo..", ".......",
                                 "......."})},
        PictureCase{
            "MovingAverageKeepsUniform", {MovingAverage}, GrayImage(5, 4, 77), GrayImage(5, 4, 77)},
        PictureCase{"MedianRemovesSpeckAndThinLine",
                    {MedianFilter},
                    FromPicture({"........", "..#.....", "......#.", "......#.", "......#.",
                                 "......#.", "........"}),
                    FromPicture({"........", "........", "........", "........", "........",
                                 "........", "........"})},
        PictureCase{"MedianKeepsUniform", {MedianFilter}, GrayImage(5, 4, 77), GrayImage(5, 4, 77)},
        PictureCase{"DilationGrowsASpeck",
                    {Dilation},
                    FromPicture({".......", ".......", ".......", "...#...", ".......", ".......",
                                 "......."}),
                    FromPicture({".......", ".......", "..###..", "..###..", "..###..", ".......",
                                 "......."})},
        PictureCase{"DilationIgnores254AndKeepsOtherGrays",
                    {Dilation},
                    FromPicture({"......", ".g..g.", "..+...", "....g#", "gggggg"}),
                    FromPicture({"......", ".g..g.", "..+.#.", "....##", "gggggg"})},
        PictureCase{"ErosionShrinksASquareToItsCentre",
                    {Erosion},
                    FromPicture({".......", ".......", "..###..", "..###..", "..###..", ".......",
                                 "......."}),
                    FromPicture({".......", ".......", ".......", "...#...", ".......", ".......",
                                 "......."})},
        PictureCase{"ErosionRemovesASpeck",
                    {Erosion},
                    FromPicture({".....", ".....", "..#..", ".....", "....."}),
                    FromPicture({".....", ".....", ".....", ".....", "....."})},
        PictureCase{"ErosionKeepsGraysAwayFromBlack",
                    {Erosion},
                    FromPicture({"gggg", "g+gg", "gggg", "gg.g"}),
                    FromPicture({"gggg", "g+gg", "g..g", "gg.g"})},
        PictureCase{
            "OpeningRemovesSpeckAndRestoresSquare",
            {Erosion, Dilation},
            FromPicture({"..............", ".##...........", ".##...........", "..............",
                         "......#####...", "......#####...", "......#####...", "......#####...",
                         "......#####...", ".............."}),
            FromPicture({"..............", "..............", "..............", "..............",
                         "......#####...", "......#####...", "......#####...", "......#####...",
                         "......#####...", ".............."})}),
    [](const auto& info) { return std::string(info.param.name); });

// Every 3 x 3 black-and-white window: a selection network that picks the median of all of them
// picks it of any nine values (0-1 principle). Random windows with repeated levels check the
// same against a full sort.
TEST(MedianFilterTest, PicksTheFifthSmallestOfEveryWindow) {
  for (int bits = 0; bits < 512; ++bits) {
    GrayImage window(3, 3);
    for (int k = 0; k < 9; ++k) window.samples[k] = (bits >> k) & 1 ? 255 : 0;
    const int whites = __builtin_popcount(bits);
    ASSERT_EQ(Apply(MedianFilter, window).At(1, 1), whites >= 5 ? 255 : 0) << "bits " << bits;
  }
  std::mt19937 rng(3);
  for (int trial = 0; trial < 5000; ++trial) {
    const GrayImage window = test_support::RandomImage(3, 3, rng, 0, trial % 2 ? 3 : 255);
    std::array<unsigned char, 9> sorted;
    std::copy(window.samples.begin(), window.samples.end(), sorted.begin());
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(Apply(MedianFilter, window).At(1, 1), sorted[4]) << "trial " << trial;
  }
}

// The median as first written down: the nine samples of each block sorted, the fifth taken.
GrayImage LiteralMedian(const GrayImage& input) {
  GrayImage output = input;
  for (int y = 1; y < input.ysize - 1; ++y) {
    for (int x = 1; x < input.xsize - 1; ++x) {
      std::array<unsigned char, 9> block;
      for (int k = 0; k < 9; ++k) block[k] = input.At(x - 1 + k % 3, y - 1 + k / 3);
      std::sort(block.begin(), block.end());
      output.At(x, y) = block[4];
    }
  }
  return output;
}

// Whole rows, with widths that leave every tail after whole vectors, and the photograph.
TEST(MedianFilterTest, MatchesTheLiteralMedianOnPhotoAndRandomPlanes) {
  const GrayImage& photo = test_support::CameraPhoto();
  EXPECT_EQ(Apply(MedianFilter, photo), LiteralMedian(photo));
  std::mt19937 rng(17);
  std::uniform_int_distribution<int> width(3, 80);
  std::uniform_int_distribution<int> height(3, 6);
  for (int trial = 0; trial < 200; ++trial) {
    const GrayImage input =
        test_support::RandomImage(width(rng), height(rng), rng, 0, trial % 2 ? 255 : 4);
    ASSERT_EQ(Apply(MedianFilter, input), LiteralMedian(input)) << "trial " << trial;
  }
}

// Dilation (erosion) as first written down: a sample becomes 255 (0) when one of its eight
// neighbours is exactly 255 (0), and keeps its value otherwise.
GrayImage LiteralMorphology(const GrayImage& input, unsigned char value) {
  GrayImage output = input;
  for (int y = 1; y < input.ysize - 1; ++y) {
    for (int x = 1; x < input.xsize - 1; ++x) {
      for (int k = 0; k < 9; ++k) {
        if (k != 4 && input.At(x - 1 + k % 3, y - 1 + k / 3) == value) output.At(x, y) = value;
      }
    }
  }
  return output;
}

// Both parities of the number of rows, widths that leave every tail after whole vectors, values
// next to 0 and 255, and the photograph.
TEST(DilationErosionTest, FollowTheLiteralRulesOnPhotoAndRandomPlanes) {
  std::vector<GrayImage> planes = {test_support::CameraPhoto()};
  std::mt19937 rng(29);
  std::uniform_int_distribution<int> width(3, 80);
  std::uniform_int_distribution<int> height(3, 8);
  constexpr unsigned char kValues[] = {0, 1, 77, 254, 255};
  for (int trial = 0; trial < 100; ++trial) {
    GrayImage plane = test_support::RandomImage(width(rng), height(rng), rng, 0, 4);
    for (unsigned char& sample : plane.samples) sample = kValues[sample];
    planes.push_back(std::move(plane));
  }
  for (const GrayImage& input : planes) {
    ASSERT_EQ(Apply(Dilation, input), LiteralMorphology(input, 255));
    ASSERT_EQ(Apply(Erosion, input), LiteralMorphology(input, 0));
  }
}

class NoiseRemovalPlaneTest : public ::testing::TestWithParam<Filter> {};

TEST_P(NoiseRemovalPlaneTest, WritesOnlyTheInteriorAndReadsOnlyTheInput) {
  std::mt19937 rng(13);
  for (const auto& [xsize, ysize] :
       {std::pair{1, 1}, {2, 2}, {1, 9}, {9, 1}, {2, 9}, {9, 2}, {0, 5}, {3, 3}, {31, 17}}) {
    // Black and white samples so that dilation and erosion do change the interior.
    GrayImage input = test_support::RandomImage(xsize, ysize, rng, 0, 2);
    for (unsigned char& sample : input.samples) sample = sample == 2 ? 255 : sample;
    const GrayImage before = input;
    const GrayImage untouched = test_support::RandomImage(xsize, ysize, rng);
    GrayImage output = untouched;
    GetParam()(input.data(), output.data(), xsize, ysize);
    EXPECT_EQ(input, before);
    EXPECT_TRUE(test_support::FrameUnchanged(output, untouched));
  }
}

INSTANTIATE_TEST_SUITE_P(Filters, NoiseRemovalPlaneTest,
                         ::testing::Values(MovingAverage, MedianFilter, Dilation, Erosion));

}  // namespace
}  // namespace quno
