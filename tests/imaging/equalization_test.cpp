#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <random>
#include <string>
#include <vector>

#include "camera_photo.h"
#include "imaging/histogram.h"
#include "operations/planes.h"

namespace quno {
namespace {

using Histogram = std::array<int, kHistogramLevels>;

Histogram Count(const Plane& plane, int xsize, int ysize) {
  Histogram hist;
  CountHistogram(plane.data(), xsize, ysize, hist.data());
  return hist;
}

// ---------------------------------------------------------------------------------------------
// The equalization as first written down: a full raster scan and fresh keys for every output
// level, candidates ordered by exchanging pairs. Quadratic, kept as the oracle for the fast
// EqualizeHistogram. Its guards for a histogram that does not match the plane are the product's:
// the downward walk stops at level 0, at most the existing candidates are handed out, and the
// consumed count saturates.

struct Candidate {
  int index;  // raster index, ascending in the order of collection
  int key;
};

void OrderByExchange(std::vector<Candidate>& candidates) {
  const int count = static_cast<int>(candidates.size());
  for (int f = 0; f < count - 1; ++f) {
    for (int j = f + 1; j < count; ++j) {
      if (candidates[f].key <= candidates[j].key) std::swap(candidates[f], candidates[j]);
    }
  }
}

void EqualizeLiterally(const unsigned char* in, unsigned char* out, int xsize, int ysize,
                       int* hist) {
  const int n = xsize * ysize;
  std::fill(out, out + n, 0);
  const int quota = n / kHistogramLevels;
  if (quota == 0) return;
  std::vector<unsigned char> w(in, in + n);
  std::vector<bool> assigned(n, false);
  const size_t capacity = std::max(0, *std::max_element(hist, hist + kHistogramLevels));
  std::vector<Candidate> candidates;
  int top = 255;
  for (int outLevel = 255; outLevel >= 1; --outLevel) {
    long long sum = 0;
    int k = top;
    for (;; --k) {
      sum += hist[k];
      if (sum >= quota || k == 0) break;
    }
    const long long need = quota - (sum - hist[k]);

    candidates.clear();
    for (int y = 0; y < ysize; ++y) {
      for (int x = 0; x < xsize && candidates.size() < capacity; ++x) {
        const int i = y * xsize + x;
        if (!assigned[i] && w[i] == k) {
          candidates.push_back({i, NeighbourKey(w.data(), xsize, ysize, x, y)});
        }
      }
    }
    OrderByExchange(candidates);

    if (k < top) {
      for (int i = 0; i < n; ++i) {
        if (w[i] > k && w[i] <= top) out[i] = static_cast<unsigned char>(outLevel);
      }
    }
    for (long long c = 0; c < need && c < static_cast<long long>(candidates.size()); ++c) {
      const int i = candidates[c].index;
      out[i] = static_cast<unsigned char>(outLevel);
      w[i] = 0;
      assigned[i] = true;
    }
    hist[k] = static_cast<int>(std::max<long long>(hist[k] - need, INT_MIN));
    top = k;
  }
}

// ---------------------------------------------------------------------------------------------
// Candidate order: the exchange rule equals a sort by descending key with ties broken by
// descending raster index. (Each pass moves the last of the largest keys to the front and keeps
// the relative order of equal keys among the rest.)

TEST(CandidateOrder, ExchangeRuleIsDescendingKeyThenDescendingIndex) {
  std::mt19937 random(1234);
  for (int trial = 0; trial < 4000; ++trial) {
    const int count = std::uniform_int_distribution<int>(0, 40)(random);
    // Narrow key ranges give many ties, the full range spreads them out.
    const int largestKey =
        trial % 2 == 0 ? std::uniform_int_distribution<int>(0, 4)(random) : 8 * 255;
    std::uniform_int_distribution<int> keyOf(0, largestKey);
    std::vector<Candidate> literal;
    for (int i = 0; i < count; ++i) literal.push_back({i, keyOf(random)});
    std::vector<Candidate> ranked = literal;

    OrderByExchange(literal);
    std::sort(ranked.begin(), ranked.end(), [](const Candidate& a, const Candidate& b) {
      return detail::CandidateRank(a.key, a.index) > detail::CandidateRank(b.key, b.index);
    });

    for (int i = 0; i < count; ++i) {
      ASSERT_EQ(literal[i].index, ranked[i].index) << "trial " << trial << " position " << i;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// NeighbourKey

struct KeyCase {
  const char* name;
  int xsize;
  int ysize;
  Plane plane;
  int x;
  int y;
  int expected;
};

class NeighbourKeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(NeighbourKeyTest, SumsEightNeighbours) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(NeighbourKey(c.plane.data(), c.xsize, c.ysize, c.x, c.y), c.expected);
}

const Plane kOneToNine = {1, 2, 3, 4, 5, 6, 7, 8, 9};

INSTANTIATE_TEST_SUITE_P(
    Cases, NeighbourKeyTest,
    testing::Values(KeyCase{"Interior", 3, 3, kOneToNine, 1, 1, 45 - 5},
                    // Outside coordinates become the pixel's own: 1 1 2 / 1 2 / 4 4 5.
                    KeyCase{"TopLeftCorner", 3, 3, kOneToNine, 0, 0, 20},
                    // 5 6 6 / 8 8 / 5 6 6
                    KeyCase{"BottomRightCorner", 3, 3, kOneToNine, 2, 2,
                            5 + 6 + 6 + 8 + 8 + 9 + 9 + 9},
                    KeyCase{"SinglePixelCountsItselfEightTimes", 1, 1, {7}, 0, 0, 56},
                    KeyCase{"OneColumn", 1, 3, {10, 20, 30}, 0, 1, 3 * 10 + 2 * 20 + 3 * 30},
                    KeyCase{"AllWhiteIsLargestKey", 3, 3, Plane(9, 255), 1, 1, 8 * 255}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// EqualizeHistogram against the literal procedure on random planes

enum class Content { kUniform, kTwoLevels, kFewLevels, kAnyLevels, kStripes, kBlocks };

struct Shape {
  int xsize;
  int ysize;
};

Plane MakePlane(Content content, Shape shape, std::mt19937& random) {
  std::uniform_int_distribution<int> anyLevel(0, 255);
  std::vector<int> levels;
  switch (content) {
    case Content::kUniform:
      levels = {anyLevel(random)};
      break;
    case Content::kTwoLevels:
      levels = {anyLevel(random), anyLevel(random)};
      break;
    case Content::kFewLevels:
    case Content::kStripes:
    case Content::kBlocks:
      for (int i = 0; i < 5; ++i) levels.push_back(anyLevel(random));
      break;
    case Content::kAnyLevels:
      break;
  }
  Plane plane(static_cast<size_t>(shape.xsize) * shape.ysize);
  std::uniform_int_distribution<size_t> pick(0, levels.empty() ? 0 : levels.size() - 1);
  for (int y = 0; y < shape.ysize; ++y) {
    for (int x = 0; x < shape.xsize; ++x) {
      unsigned char& sample = plane[y * shape.xsize + x];
      if (content == Content::kAnyLevels) {
        sample = static_cast<unsigned char>(anyLevel(random));
      } else if (content == Content::kStripes) {
        sample = static_cast<unsigned char>(levels[(x / 2 + y) % levels.size()]);
      } else if (content == Content::kBlocks) {
        sample = static_cast<unsigned char>(levels[(x / 4 * 3 + y / 3) % levels.size()]);
      } else {
        sample = static_cast<unsigned char>(levels[pick(random)]);
      }
    }
  }
  return plane;
}

void ExpectSameAsLiteral(const Plane& in, int xsize, int ysize, const Histogram& hist) {
  Histogram fastHist = hist;
  Histogram literalHist = hist;
  Plane fast(in.size(), 77);
  Plane literal(in.size(), 99);
  const Plane original = in;
  EqualizeHistogram(in.data(), fast.data(), xsize, ysize, fastHist.data());
  EqualizeLiterally(in.data(), literal.data(), xsize, ysize, literalHist.data());
  ASSERT_EQ(fast, literal);
  EXPECT_EQ(fastHist, literalHist) << "the histogram is consumed alike";
  EXPECT_EQ(in, original);
}

std::string ContentName(Content content) {
  switch (content) {
    case Content::kUniform:
      return "Uniform";
    case Content::kTwoLevels:
      return "TwoLevels";
    case Content::kFewLevels:
      return "FewLevels";
    case Content::kAnyLevels:
      return "AnyLevels";
    case Content::kStripes:
      return "Stripes";
    case Content::kBlocks:
      return "Blocks";
  }
  return "";
}

class EqualizeAgainstLiteral : public testing::TestWithParam<std::tuple<Content, Shape>> {};

TEST_P(EqualizeAgainstLiteral, GivesIdenticalOutput) {
  const auto [content, shape] = GetParam();
  std::mt19937 random(static_cast<unsigned>(shape.xsize * 7919 + shape.ysize * 31) +
                      static_cast<unsigned>(content));
  // A uniform plane orders its pixels the same way whatever its level.
  const int trials = content == Content::kUniform ? 3 : 12;
  for (int trial = 0; trial < trials; ++trial) {
    const Plane in = MakePlane(content, shape, random);
    SCOPED_TRACE("trial " + std::to_string(trial));
    ExpectSameAsLiteral(in, shape.xsize, shape.ysize, Count(in, shape.xsize, shape.ysize));
  }
}

// Fewer than 256 pixels, single rows and columns, sizes that are not multiples of 16, and a few
// where the quota is more than one pixel.
INSTANTIATE_TEST_SUITE_P(
    RandomPlanes, EqualizeAgainstLiteral,
    testing::Combine(testing::Values(Content::kUniform, Content::kTwoLevels, Content::kFewLevels,
                                     Content::kAnyLevels, Content::kStripes, Content::kBlocks),
                     testing::Values(Shape{1, 1}, Shape{15, 17}, Shape{1, 300}, Shape{300, 1},
                                     Shape{1, 256}, Shape{256, 1}, Shape{16, 16}, Shape{17, 16},
                                     Shape{23, 29}, Shape{37, 14}, Shape{40, 26}, Shape{2, 700},
                                     Shape{33, 31})),
    [](const auto& info) {
      const Shape shape = std::get<1>(info.param);
      return ContentName(std::get<0>(info.param)) + "_" + std::to_string(shape.xsize) + "x" +
             std::to_string(shape.ysize);
    });

// Crops of the photograph: sky, the figure and the ground, and one enlarged by repeating every
// sample, where runs of equal keys are long.
TEST(EqualizeHistogram, PhotoCropsFollowLiteral) {
  const test_support::GrayImage& photo = test_support::CameraPhoto();
  const auto planeOf = [](const test_support::GrayImage& image) {
    return Plane(image.samples.begin(), image.samples.end());
  };
  for (const auto& [x0, y0] : {std::pair{400, 20}, {180, 90}, {250, 420}}) {
    const Plane crop = planeOf(test_support::Crop(photo, x0, y0, 64, 48));
    SCOPED_TRACE("crop at " + std::to_string(x0) + ", " + std::to_string(y0));
    ExpectSameAsLiteral(crop, 64, 48, Count(crop, 64, 48));
  }
  const test_support::GrayImage part = test_support::Crop(photo, 150, 150, 40, 30);
  test_support::GrayImage enlarged(80, 60);
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 80; ++x) enlarged.At(x, y) = part.At(x / 2, y / 2);
  }
  const Plane plane = planeOf(enlarged);
  ExpectSameAsLiteral(plane, 80, 60, Count(plane, 80, 60));
}

// A histogram that does not belong to the plane must not lead outside the histogram or the
// planes, and the fast procedure follows the guarded literal one there as well.
TEST(EqualizeHistogram, MismatchedHistogramIsSafeAndFollowsLiteral) {
  std::mt19937 random(99);
  const Shape shapes[] = {{20, 20}, {1, 300}, {33, 17}};
  for (const Shape shape : shapes) {
    for (int trial = 0; trial < 30; ++trial) {
      const Plane in =
          MakePlane(trial % 2 == 0 ? Content::kFewLevels : Content::kAnyLevels, shape, random);
      Histogram hist = Count(in, shape.xsize, shape.ysize);
      switch (trial % 5) {
        case 0:
          hist.fill(0);
          break;
        case 1:
          for (int& count : hist) count += std::uniform_int_distribution<int>(-20, 20)(random);
          break;
        case 2:
          hist[std::uniform_int_distribution<int>(0, 255)(random)] = INT_MAX;
          break;
        case 3:
          hist[std::uniform_int_distribution<int>(0, 255)(random)] = INT_MIN;
          break;
        case 4:
          for (int& count : hist) count /= 2;  // fewer candidates allowed than there are
          break;
      }
      SCOPED_TRACE("shape " + std::to_string(shape.xsize) + "x" + std::to_string(shape.ysize) +
                   " trial " + std::to_string(trial));
      ExpectSameAsLiteral(in, shape.xsize, shape.ysize, hist);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// EqualizeHistogram, known answers

class EqualizeQuotaTest : public testing::TestWithParam<Shape> {};

TEST_P(EqualizeQuotaTest, EveryOutputLevelAboveZeroGetsTheQuota) {
  const Shape shape = GetParam();
  std::mt19937 random(7);
  const Plane in = MakePlane(Content::kAnyLevels, shape, random);
  Histogram hist = Count(in, shape.xsize, shape.ysize);
  Plane out(in.size());
  EqualizeHistogram(in.data(), out.data(), shape.xsize, shape.ysize, hist.data());

  const int n = shape.xsize * shape.ysize;
  const int quota = n / 256;
  const Histogram result = Count(out, shape.xsize, shape.ysize);
  for (int level = 1; level < 256; ++level) ASSERT_EQ(result[level], quota) << "level " << level;
  EXPECT_EQ(result[0], n - 255 * quota);
}

INSTANTIATE_TEST_SUITE_P(Sizes, EqualizeQuotaTest,
                         testing::Values(Shape{256, 256}, Shape{100, 30}, Shape{17, 16},
                                         Shape{1, 1000}),
                         [](const auto& info) {
                           return std::to_string(info.param.xsize) + "x" +
                                  std::to_string(info.param.ysize);
                         });

class EqualizeTooSmallTest : public testing::TestWithParam<Shape> {};

TEST_P(EqualizeTooSmallTest, FewerThan256PixelsBecomeBlack) {
  const Shape shape = GetParam();
  std::mt19937 random(3);
  const Plane in = MakePlane(Content::kAnyLevels, shape, random);
  Histogram hist = Count(in, shape.xsize, shape.ysize);
  Plane out(in.size(), 77);
  EqualizeHistogram(in.data(), out.data(), shape.xsize, shape.ysize, hist.data());
  EXPECT_EQ(out, Plane(in.size(), 0));
}

INSTANTIATE_TEST_SUITE_P(Sizes, EqualizeTooSmallTest,
                         testing::Values(Shape{1, 1}, Shape{15, 17}, Shape{1, 255}, Shape{255, 1}),
                         [](const auto& info) {
                           return std::to_string(info.param.xsize) + "x" +
                                  std::to_string(info.param.ysize);
                         });

// 16 x 16 planes: the quota is one pixel, so every output level takes exactly one pixel.
class SixteenSquare {
 public:
  SixteenSquare() : in_(256, 0) {}
  void Set(int x, int y, unsigned char level) { in_[y * 16 + x] = level; }
  Plane Equalize() const {
    Histogram hist = Count(in_, 16, 16);
    Plane out(256);
    EqualizeHistogram(in_.data(), out.data(), 16, 16, hist.data());
    return out;
  }
  static int At(const Plane& plane, int x, int y) { return plane[y * 16 + x]; }

 private:
  Plane in_;
};

TEST(EqualizeHistogram, SplitLevelGivesHigherOutputToBrighterSurroundings) {
  SixteenSquare square;
  square.Set(3, 3, 200);  // earlier in raster order, bright surroundings
  for (int y = 2; y <= 4; ++y) {
    for (int x = 2; x <= 4; ++x) {
      if (x != 3 || y != 3) square.Set(x, y, 100);
    }
  }
  square.Set(12, 12, 200);  // later in raster order, dark surroundings
  const Plane out = square.Equalize();
  EXPECT_EQ(SixteenSquare::At(out, 3, 3), 255);
  EXPECT_EQ(SixteenSquare::At(out, 12, 12), 254);
}

TEST(EqualizeHistogram, EqualSurroundingsGoLaterInRasterOrderFirst) {
  SixteenSquare square;
  square.Set(2, 5, 200);
  square.Set(9, 5, 200);
  square.Set(4, 11, 200);
  const Plane out = square.Equalize();
  EXPECT_EQ(SixteenSquare::At(out, 4, 11), 255);
  EXPECT_EQ(SixteenSquare::At(out, 9, 5), 254);
  EXPECT_EQ(SixteenSquare::At(out, 2, 5), 253);
}

// The bright pixels are handed out first and their working value becomes 0, the value of the
// dark level that is scanned afterwards. All keys of that level are then 0 and ties favour the
// last raster positions, where the bright pixels sit: they must still keep their output levels.
TEST(EqualizeHistogram, AssignedPixelsKeepTheirLevelAfterTheScanReachesZero) {
  SixteenSquare square;
  for (int x = 6; x < 16; ++x) square.Set(x, 15, 255);
  const Plane out = square.Equalize();
  std::vector<int> bright;
  for (int x = 6; x < 16; ++x) bright.push_back(SixteenSquare::At(out, x, 15));
  std::sort(bright.begin(), bright.end());
  EXPECT_EQ(bright, (std::vector<int>{246, 247, 248, 249, 250, 251, 252, 253, 254, 255}));
  Histogram onePerLevel;
  onePerLevel.fill(1);
  EXPECT_EQ(Count(out, 16, 16), onePerLevel);
}

}  // namespace
}  // namespace quno
