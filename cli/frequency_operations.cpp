// The Fourier pictures and the wavelet pictures, by the recipes of operations/frequency.h.
#include "cli/operations.h"
#include "operations/frequency.h"

namespace quno::cli {

Product RunFourier(const Source& source, const Arguments& arguments) {
  const auto [inner, outer] = arguments.Range("band");
  const FourierParameters parameters{static_cast<FourierPicture>(arguments.ChoiceIndex("picture")),
                                     inner, outer};
  Plane out(source.gray.size(), 0);
  if (!FourierPictureOf(PlaneView(source.gray, source.xsize, source.ysize), parameters, out.data()))
    throw Failure(QStringLiteral("内存不足，无法完成傅里叶变换"));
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
  WaveletBands bands;
  DecomposeWavelet(PlaneView(source.gray, source.xsize, source.ysize), bands);
  Plane display = source.gray;
  const bool picture = arguments.Choice("picture") == "bands";
  if (picture) ComposeWaveletPicture(bands, display.data());
  const std::vector<std::string>& names = FindOperation("wavelet")->Find("zero")->choices;
  for (const std::string& name : arguments.Bands("zero")) {
    // The band names in the order of WaveletBand.
    const auto which =
        static_cast<WaveletBand>(std::find(names.begin(), names.end(), name) - names.begin());
    SuppressBand(bands, which, display.data());
  }
  if (!picture) ReconstructWavelet(bands, display.data());
  return GrayProduct(source, display);
}

}  // namespace quno::cli
