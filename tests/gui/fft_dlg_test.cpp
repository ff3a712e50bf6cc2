// The Fourier dialog driven by id: the view's command with its note and the default band on a
// sample image, every button against the pictures of the kernels called directly on sizes that
// are and are not powers of two, typed radii of every kind in the exchange order, and a
// computation short of memory that says so and leaves the display alone.
#include <QtTest>
#include <climits>
#include <vector>

#include "dialogs/fft_dlg.h"
#include "gui_test_support.h"
#include "imagestore/allocation.h"
#include "imagestore/imagestore.h"
#include "imaging/working_memory.h"
#include "operations/frequency.h"
#include "operations/planes.h"
#include "res/fft_dlg_template.h"
#include "res/resource.h"
#include "view/quno_view.h"

using namespace quno;
using namespace quno::res;
using namespace quno::testing;

namespace {

using quno::Plane;

const QString kNote = QStringLiteral("注意：图像的长和宽必须是2的次方。");
const QString kOutOfMemory = QStringLiteral("内存不足，无法完成该操作。");
const QString kNotAnInteger = QStringLiteral("请输入一个整数。");

// Texture with a mean, edges and fine detail, so that every band keeps something different.
Plane Texture(int xsize, int ysize) {
  Plane plane(static_cast<std::size_t>(xsize) * ysize);
  for (int y = 0; y < ysize; ++y)
    for (int x = 0; x < xsize; ++x)
      plane[y * xsize + x] = static_cast<unsigned char>((x < xsize / 2 ? 60 : 170) +
                                                        (x * 7 + y * 13) % 40 + ((x ^ y) & 1) * 25);
  return plane;
}

struct Image {
  Plane samples;
  int xsize;
  int ysize;
};

Plane PictureOf(const Image& in, FourierPicture picture, int low, int high) {
  Plane out(in.samples.size());
  if (!FourierPictureOf(PlaneView(in.samples, in.xsize, in.ysize), {picture, low, high},
                        out.data()))
    qFatal("no memory");
  return out;
}

Plane Spectrum(const Image& in) {
  return PictureOf(in, FourierPicture::Spectrum, 0, 0);
}

Plane Filtered(const Image& in, int low, int high) {
  return PictureOf(in, FourierPicture::Filtered, low, high);
}

Plane BandSpectrum(const Image& in, int low, int high) {
  return PictureOf(in, FourierPicture::BandSpectrum, low, high);
}

Image LoadTexture(int xsize, int ysize) {
  Image image{Texture(xsize, ysize), xsize, ysize};
  LoadGrayImage(xsize, ysize, image.samples);
  return image;
}

using OpenFftDlg = OpenDialog<CFftDlg>;

void TypeBand(OpenFftDlg& d, const QString& low, const QString& high) {
  TypeText(d.dlg, IDC_FFT_BAND_LOW, low);
  TypeText(d.dlg, IDC_FFT_BAND_HIGH, high);
}

}  // namespace

class FftDlgTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseTemporaryProfile(); }

  // The note comes before the dialog, which opens with the band 10 .. 100 and shows nothing until
  // a button is pressed; the last picture stays after it closes.
  void commandNotesThenOpensWithTheDefaultBand() {
    Workspace w;
    QVERIFY(w.open(SamplePath("camera.bmp")));
    const Image camera{StoreGray(), GetXSize(), GetYSize()};
    MessageRecorder messages;
    QVERIFY(WorkModal<CFftDlg>([&] { w.route(ID_FOURIER); },
                               [&](CFftDlg& dlg) {
                                 QCOMPARE(messages.texts(), QStringList{kNote});
                                 QCOMPARE(dlg.GetSafeHwnd()->windowTitle(), QString("傅里叶变换"));
                                 QCOMPARE(dlg.GetDlgItemText(IDC_FFT_BAND_LOW), QString("10"));
                                 QCOMPARE(dlg.GetDlgItemText(IDC_FFT_BAND_HIGH), QString("100"));
                                 const std::pair<int, const char*> buttons[] = {
                                     {IDC_FFT_ORIGINAL, "原图像"},
                                     {IDC_FFT_SPECTRUM, "频率图像"},
                                     {IDC_FFT_FILTERED, "滤波后图像"},
                                     {IDC_FFT_BAND_SPECTRUM, "表示"},
                                     {fw::IDCANCEL, "关闭"}};
                                 for (const auto& [id, text] : buttons)
                                   QCOMPARE(dlg.GetDlgItemText(id), QString(text));
                                 QCOMPARE(StoreGray(), camera.samples);

                                 Click(dlg, IDC_FFT_SPECTRUM);
                                 QCOMPARE(StoreGray(), Spectrum(camera));
                                 Click(dlg, IDC_FFT_FILTERED);
                                 QCOMPARE(StoreGray(), Filtered(camera, 10, 100));
                                 Click(dlg, IDC_FFT_ORIGINAL);
                                 QCOMPARE(StoreGray(), camera.samples);
                                 Click(dlg, IDC_FFT_BAND_SPECTRUM);
                                 Click(dlg, fw::IDCANCEL);
                               }));
    QCOMPARE(StoreGray(), BandSpectrum(camera, 10, 100));
    QCOMPARE(messages.texts(), QStringList{kNote});
  }

  void everyButtonOnAnySize_data() {
    QTest::addColumn<int>("xsize");
    QTest::addColumn<int>("ysize");
    QTest::newRow("16 x 8") << 16 << 8;
    QTest::newRow("1 x 1") << 1 << 1;
    QTest::newRow("1 x 8") << 1 << 8;
    QTest::newRow("8 x 1") << 8 << 1;
    QTest::newRow("6 x 10, not powers of two") << 6 << 10;
    QTest::newRow("7 x 7, odd") << 7 << 7;
  }

  // Each button reaches its kernel with the snapshot and the typed band.
  void everyButtonOnAnySize() {
    QFETCH(int, xsize);
    QFETCH(int, ysize);
    const Image image = LoadTexture(xsize, ysize);
    MessageRecorder messages;
    OpenFftDlg d;
    TypeBand(d, "1", "3");
    Click(d.dlg, IDC_FFT_SPECTRUM);
    QCOMPARE(StoreGray(), Spectrum(image));
    Click(d.dlg, IDC_FFT_FILTERED);
    QCOMPARE(StoreGray(), Filtered(image, 1, 3));
    Click(d.dlg, IDC_FFT_BAND_SPECTRUM);
    QCOMPARE(StoreGray(), BandSpectrum(image, 1, 3));
    Click(d.dlg, IDC_FFT_ORIGINAL);
    QCOMPARE(StoreGray(), image.samples);
    QVERIFY(messages.texts().isEmpty());
  }

  void typedRadii_data() {
    QTest::addColumn<QString>("low");
    QTest::addColumn<QString>("high");
    QTest::addColumn<int>("bandLow");
    QTest::addColumn<int>("bandHigh");
    QTest::addColumn<bool>("complaint");
    QTest::newRow("ring 2 .. 5") << "2"
                                 << "5" << 2 << 5 << false;
    QTest::newRow("inner above outer") << "9"
                                       << "4" << 9 << 4 << false;
    QTest::newRow("negative inner") << "-5"
                                    << "3" << -5 << 3 << false;
    QTest::newRow("huge outer") << "0"
                                << "2147483647" << 0 << INT_MAX << false;
    QTest::newRow("most negative") << "-2147483648"
                                   << "-1" << INT_MIN << -1 << false;
    // The outer radius is exchanged first: refused, it stops the exchange before the inner one.
    QTest::newRow("letters outer") << "3"
                                   << "abc" << 10 << 100 << true;
    QTest::newRow("empty outer") << "3"
                                 << "" << 10 << 100 << true;
    QTest::newRow("letters inner") << "x1"
                                   << "50" << 10 << 50 << true;
    QTest::newRow("beyond int") << "1"
                                << "99999999999" << 10 << 100 << true;
  }

  // "滤波后图像" and "表示" run with the members as the exchange leaves them.
  void typedRadii() {
    QFETCH(QString, low);
    QFETCH(QString, high);
    QFETCH(int, bandLow);
    QFETCH(int, bandHigh);
    QFETCH(bool, complaint);
    const Image image = LoadTexture(16, 16);
    MessageRecorder messages;
    OpenFftDlg d;
    TypeBand(d, low, high);
    Click(d.dlg, IDC_FFT_FILTERED);
    QCOMPARE(d.dlg.m_nBandLow, bandLow);
    QCOMPARE(d.dlg.m_nBandHigh, bandHigh);
    QCOMPARE(StoreGray(), Filtered(image, bandLow, bandHigh));
    Click(d.dlg, IDC_FFT_BAND_SPECTRUM);
    QCOMPARE(StoreGray(), BandSpectrum(image, bandLow, bandHigh));
    const QStringList complaints =
        complaint ? QStringList{kNotAnInteger, kNotAnInteger} : QStringList{};
    QCOMPARE(messages.texts(), complaints);
  }

  void shortOfMemoryTheDisplayStays_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("pictureMemory");  // the picture plane rather than the FFT's arrays
    QTest::newRow("频率图像") << IDC_FFT_SPECTRUM << false;
    QTest::newRow("滤波后图像") << IDC_FFT_FILTERED << false;
    QTest::newRow("表示") << IDC_FFT_BAND_SPECTRUM << false;
    QTest::newRow("滤波后图像, picture plane") << IDC_FFT_FILTERED << true;
    QTest::newRow("表示, picture plane") << IDC_FFT_BAND_SPECTRUM << true;
  }

  // The user is told, what was shown stays, and the next press computes as usual.
  void shortOfMemoryTheDisplayStays() {
    QFETCH(int, button);
    QFETCH(bool, pictureMemory);
    const Image image = LoadTexture(16, 8);
    OpenFftDlg d;
    Click(d.dlg, IDC_FFT_ORIGINAL);
    const StoreState shown = CaptureStore();
    MessageRecorder messages;
    {
      detail::ScopedAllocationFailure noWorkingMemory(pictureMemory ? -1 : 0);
      if (pictureMemory) SimulateAllocationFailure(0);
      Click(d.dlg, button);
    }
    QCOMPARE(messages.texts(), QStringList{kOutOfMemory});
    QCOMPARE(CaptureStore(), shown);

    Click(d.dlg, IDC_FFT_FILTERED);
    QCOMPARE(StoreGray(), Filtered(image, 10, 100));
    QCOMPARE(messages.texts(), QStringList{kOutOfMemory});
  }
};

QTEST_MAIN(FftDlgTest)
#include "fft_dlg_test.moc"
