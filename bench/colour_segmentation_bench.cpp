// Colour segmentation on 2048 x 2048 images, photograph-like and noise: the two-dimensional
// histograms ("横轴R-纵轴G") and the extraction by ranges ("抽出") at the dialog's defaults.
#include <benchmark/benchmark.h>

#include <vector>

#include "colour_image.h"
#include "imaging/colour_segmentation.h"

namespace {

using quno::bench::ColourImage;
using quno::bench::MakeColourImage;
using quno::bench::Pattern;
using quno::bench::SetPixelsProcessed;

void BM_Histogram2D(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  // The image is made before the loop, so its cost is not timed. The second argument is the
  // Pattern value: 0 for the photograph-like image, 1 for noise.
  const ColourImage image = MakeColourImage(size, static_cast<Pattern>(state.range(1)));
  std::vector<unsigned char> out(image.r.size());
  for (auto _ : state) {
    quno::Histogram2D(image.r.data(), image.g.data(), out.data(), size, size);
    benchmark::DoNotOptimize(out.data());
  }
  // Counts pixels, not calls: 2048 x 2048 is 4194304 items per iteration.
  SetPixelsProcessed(state, size);
}

void BM_ColorExtract(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const ColourImage image = MakeColourImage(size, static_cast<Pattern>(state.range(1)));
  // Separate output planes leave the source untouched, so every iteration extracts from the same
  // colours.
  std::vector<unsigned char> r(image.r.size()), g(image.r.size()), b(image.r.size());
  for (auto _ : state) {
    // The same range, 100 to 255, is passed for all three channels.
    quno::ColorExtract(image.r.data(), image.g.data(), image.b.data(), r.data(), g.data(), b.data(),
                       size, size, 100, 255, 100, 255, 100, 255);
    benchmark::DoNotOptimize(b.data());
  }
  SetPixelsProcessed(state, size);
}

// ColourArguments registers each function twice, once per pattern, in milliseconds.
BENCHMARK(BM_Histogram2D)->Apply(quno::bench::ColourArguments);
BENCHMARK(BM_ColorExtract)->Apply(quno::bench::ColourArguments);

}  // namespace
