// The Fourier pictures and the wavelet pictures.
#include "cli/operations.h"
#include "imaging/imaging.h"

namespace quno::cli {

namespace {

bool IsPowerOfTwo(int n) {
  return n > 0 && (n & (n - 1)) == 0;
}

// The wavelet bands of a square image and their names on the command line.
struct WaveletBands {
  std::vector<double> lowLow;
  std::vector<double> right;
  std::vector<double> below;
  std::vector<double> diagonal;

  std::vector<double>& Band(WaveletBand which) {
    switch (which) {
      case WaveletBand::kLowLow:
        return lowLow;
      case WaveletBand::kRight:
        return right;
      case WaveletBand::kBelow:
        return below;
      case WaveletBand::kDiagonal:
        break;
    }
    return diagonal;
  }
};

WaveletBand BandOfName(const std::string& name) {
  if (name == "low") return WaveletBand::kLowLow;
  if (name == "right") return WaveletBand::kRight;
  if (name == "below") return WaveletBand::kBelow;
  return WaveletBand::kDiagonal;
}

}  // namespace

Product RunFourier(const Source& source, const Arguments& arguments) {
  const std::string picture = arguments.Choice("picture");
  const auto [inner, outer] = arguments.Range("band");
  Plane out(source.gray.size(), 0);
  const unsigned char* in = source.gray.data();
  const int result = picture == "spectrum"
                         ? FourierSpectrum(in, out.data(), source.xsize, source.ysize)
                         : (picture == "filtered" ? FourierBandFilter : FourierBandSpectrum)(
                               in, out.data(), source.xsize, source.ysize, inner, outer);
  if (result != 0) throw Failure(QStringLiteral("内存不足，无法完成傅里叶变换"));
  Product product = GrayProduct(source, out);
  if (!IsPowerOfTwo(source.xsize) || !IsPowerOfTwo(source.ysize))
    product.warning =
        QStringLiteral("注意：“%1”的长和宽（%2 × %3）不是 2 的次方，傅里叶图像没有意义")
            .arg(source.path)
            .arg(source.xsize)
            .arg(source.ysize);
  return product;
}

// As the wavelet dialog: the bands of the input, the chosen bands set to zero, then the bands
// picture with those quadrants black, or the image reconstructed from the bands as they are.
// Where neither reaches (the last row and column of an odd side) the input's samples stay.
Product RunWavelet(const Source& source, const Arguments& arguments) {
  if (source.xsize != source.ysize)
    throw Failure(QStringLiteral("这是 %1 × %2 的图像，小波变换需要长和宽相等的灰度图像")
                      .arg(source.xsize)
                      .arg(source.ysize));
  const int xsize = source.xsize;
  const int ysize = source.ysize;
  const std::size_t bandSize = static_cast<std::size_t>(xsize / 2) * (ysize / 2);
  WaveletBands bands{std::vector<double>(bandSize), std::vector<double>(bandSize),
                     std::vector<double>(bandSize), std::vector<double>(bandSize)};
  WaveletDecompose(source.gray.data(), xsize, ysize, bands.lowLow.data(), bands.right.data(),
                   bands.below.data(), bands.diagonal.data());
  Plane display = source.gray;
  const bool picture = arguments.Choice("picture") == "bands";
  if (picture)
    ComposeWaveletImage(bands.lowLow.data(), bands.right.data(), bands.below.data(),
                        bands.diagonal.data(), xsize, ysize, display.data());
  for (const std::string& name : arguments.Bands("zero")) {
    const WaveletBand which = BandOfName(name);
    SuppressWaveletBand(bands.Band(which).data(), display.data(), xsize, ysize, which);
  }
  if (!picture)
    WaveletReconstruct(bands.lowLow.data(), bands.right.data(), bands.below.data(),
                       bands.diagonal.data(), xsize, ysize, display.data());
  return GrayProduct(source, display);
}

}  // namespace quno::cli
