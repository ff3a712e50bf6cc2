// The wavelet dialog driven by id: the view's command on a sample image, every button against the
// kernels called directly (zeroing accumulates until "小波图像", "恢复图像" uses the bands as they
// are, a quadrant is blackened in whatever is shown), odd and tiny sides, images that are not
// square gray ones, and bands short of memory.
#include <QtTest>
#include <vector>

#include "dialogs/wavelet_dlg.h"
#include "gui_test_support.h"
#include "imagestore/allocation.h"
#include "imagestore/imagestore.h"
#include "operations/frequency.h"
#include "operations/planes.h"
#include "res/resource.h"
#include "res/wavelet_dlg_template.h"
#include "view/quno_view.h"

using namespace quno;
using namespace quno::res;
using namespace quno::testing;

namespace {

using quno::Plane;

const QString kNotSquare = QStringLiteral("请读入一幅长和宽相等的灰度图象。");

// Smooth shading with edges and fine detail, so that every band holds something.
Plane Scene(int side) {
  Plane plane(static_cast<std::size_t>(side) * side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      plane[y * side + x] = static_cast<unsigned char>(
          40 + x * 5 + y * 3 + (x > side / 2 ? 60 : 0) + ((x + 2 * y) % 3) * 20);
  return plane;
}

// What the store shows after each button, by the wavelet recipe's steps: the bands of the image,
// and the display that starts as a copy of the image.
class WaveletModel {
 public:
  WaveletModel(Plane input, int side) : input_(std::move(input)), side_(side), display_(input_) {
    Decompose();
  }

  const Plane& Press(int button) {
    switch (button) {
      case IDC_WAVELET_BANDS:
        Decompose();
        ComposeWaveletPicture(bands_, display_.data());
        return display_;
      case IDC_WAVELET_RECONSTRUCT:
        ReconstructWavelet(bands_, display_.data());
        return display_;
      case IDC_WAVELET_ORIGINAL:
        return input_;
      case IDC_WAVELET_ZERO_LOW:
        return Suppress(WaveletBand::kLowLow);
      case IDC_WAVELET_ZERO_RIGHT:
        return Suppress(WaveletBand::kRight);
      case IDC_WAVELET_ZERO_BELOW:
        return Suppress(WaveletBand::kBelow);
      default:
        return Suppress(WaveletBand::kDiagonal);
    }
  }

 private:
  void Decompose() { DecomposeWavelet(PlaneView(input_, side_, side_), bands_); }
  const Plane& Suppress(WaveletBand which) {
    SuppressBand(bands_, which, display_.data());
    return display_;
  }

  Plane input_;
  int side_;
  Plane display_;
  WaveletBands bands_;
};

// Zeroing before any picture, reconstructing with a band zeroed, zeroing a reconstruction,
// decomposing afresh, zeroing cumulatively, and the image itself.
const int kPresses[] = {IDC_WAVELET_ZERO_LOW,    IDC_WAVELET_RECONSTRUCT, IDC_WAVELET_ZERO_RIGHT,
                        IDC_WAVELET_BANDS,       IDC_WAVELET_ZERO_BELOW,  IDC_WAVELET_ZERO_DIAG,
                        IDC_WAVELET_RECONSTRUCT, IDC_WAVELET_ORIGINAL,    IDC_WAVELET_BANDS,
                        IDC_WAVELET_RECONSTRUCT};

const int kAllButtons[] = {IDC_WAVELET_BANDS,      IDC_WAVELET_RECONSTRUCT, IDC_WAVELET_ORIGINAL,
                           IDC_WAVELET_ZERO_RIGHT, IDC_WAVELET_ZERO_BELOW,  IDC_WAVELET_ZERO_DIAG,
                           IDC_WAVELET_ZERO_LOW};

using OpenWaveletDlg = OpenDialog<CWaveletDlg>;

}  // namespace

class WaveletDlgTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseTemporaryProfile(); }

  // Nothing is shown when the dialog opens; the bands picture, the exact reconstruction of an
  // even side, and a reconstruction without the low band, which is black where it went negative.
  void commandOpensOnTheSampleImage() {
    Workspace w;
    QVERIFY(w.open(SamplePath("camera.bmp")));
    const int side = GetXSize();
    QCOMPARE(GetYSize(), side);
    const Plane camera = StoreGray();
    WaveletModel model(camera, side);
    MessageRecorder messages;
    QVERIFY(WorkModal<CWaveletDlg>(
        [&] { w.route(ID_WAVELET); },
        [&](CWaveletDlg& dlg) {
          QCOMPARE(dlg.GetSafeHwnd()->windowTitle(), QString("小波变换"));
          const std::pair<int, const char*> buttons[] = {
              {IDC_WAVELET_BANDS, "小波图像"},    {IDC_WAVELET_RECONSTRUCT, "恢复图像"},
              {IDC_WAVELET_ORIGINAL, "原图像"},   {IDC_WAVELET_ZERO_RIGHT, "右侧"},
              {IDC_WAVELET_ZERO_BELOW, "下方"},   {IDC_WAVELET_ZERO_DIAG, "对角"},
              {IDC_WAVELET_ZERO_LOW, "低频置零"}, {fw::IDCANCEL, "关闭"}};
          for (const auto& [id, text] : buttons) QCOMPARE(dlg.GetDlgItemText(id), QString(text));
          QCOMPARE(StoreGray(), camera);

          Click(dlg, IDC_WAVELET_BANDS);
          QCOMPARE(StoreGray(), model.Press(IDC_WAVELET_BANDS));
          Click(dlg, IDC_WAVELET_RECONSTRUCT);
          QCOMPARE(StoreGray(), camera);
          Click(dlg, IDC_WAVELET_ZERO_LOW);
          Click(dlg, IDC_WAVELET_RECONSTRUCT);
          model.Press(IDC_WAVELET_ZERO_LOW);
          QCOMPARE(StoreGray(), model.Press(IDC_WAVELET_RECONSTRUCT));
          Click(dlg, fw::IDCANCEL);
        }));
    QCOMPARE(StoreGray(), model.Press(IDC_WAVELET_RECONSTRUCT));
    QVERIFY(messages.texts().isEmpty());
  }

  void everyButtonAgainstTheKernels_data() {
    QTest::addColumn<int>("side");
    QTest::newRow("8 x 8") << 8;
    QTest::newRow("6 x 6, not a power of two") << 6;
    QTest::newRow("7 x 7, odd") << 7;
    QTest::newRow("3 x 3, odd") << 3;
    QTest::newRow("2 x 2") << 2;
    QTest::newRow("1 x 1") << 1;
  }

  void everyButtonAgainstTheKernels() {
    QFETCH(int, side);
    const Plane image = Scene(side);
    LoadGrayImage(side, side, image);
    WaveletModel model(image, side);
    MessageRecorder messages;
    OpenWaveletDlg d;
    for (const int button : kPresses) {
      Click(d.dlg, button);
      QCOMPARE(StoreGray(), model.Press(button));
    }
    QVERIFY(messages.texts().isEmpty());
  }

  // Where the bands and the reconstruction do not reach, the image's own samples show.
  void anOddSideShowsTheImagesLastRowAndColumn() {
    const Plane image = Scene(7);
    LoadGrayImage(7, 7, image);
    OpenWaveletDlg d;
    for (const int button : {IDC_WAVELET_BANDS, IDC_WAVELET_ZERO_LOW, IDC_WAVELET_RECONSTRUCT}) {
      Click(d.dlg, button);
      const Plane shown = StoreGray();
      for (int i = 0; i < 7; ++i) {
        QCOMPARE(shown[6 * 7 + i], image[6 * 7 + i]);
        QCOMPARE(shown[i * 7 + 6], image[i * 7 + 6]);
      }
    }
  }

  void refusesWhatIsNotASquareGrayImage_data() {
    QTest::addColumn<QSize>("opened");    // the gray image the dialog opens on
    QTest::addColumn<QSize>("replaced");  // the image that takes its place: none when empty
    QTest::addColumn<bool>("colour");     // the replacement is a colour image
    QTest::addColumn<QString>("message");
    QTest::newRow("opened on 1 x 5") << QSize(1, 5) << QSize() << false << kNotSquare;
    QTest::newRow("opened on 5 x 1") << QSize(5, 1) << QSize() << false << kNotSquare;
    QTest::newRow("opened on 6 x 4") << QSize(6, 4) << QSize() << false << kNotSquare;
    QTest::newRow("replaced by 5 x 7") << QSize(8, 8) << QSize(5, 7) << false << kNotSquare;
    QTest::newRow("replaced by colour")
        << QSize(8, 8) << QSize(6, 6) << true << QString("请读入一幅灰度图象。");
  }

  // Every button says so and changes nothing.
  void refusesWhatIsNotASquareGrayImage() {
    QFETCH(QSize, opened);
    QFETCH(QSize, replaced);
    QFETCH(bool, colour);
    QFETCH(QString, message);
    LoadGrayImage(opened.width(), opened.height(),
                  Plane(static_cast<std::size_t>(opened.width()) * opened.height(), 70));
    OpenWaveletDlg d;
    if (colour)
      QVERIFY(Load_original_image(WriteBmp("colour.bmp", ColourBmp(6, 6, Plane(108, 120)))));
    else if (!replaced.isEmpty())
      LoadGrayImage(replaced.width(), replaced.height(),
                    Plane(static_cast<std::size_t>(replaced.width()) * replaced.height(), 90));
    const StoreState before = CaptureStore();
    for (const int button : kAllButtons) {
      MessageRecorder messages;
      Click(d.dlg, button);
      QCOMPARE(messages.texts(), QStringList{message});
      QCOMPARE(CaptureStore(), before);
    }
  }

  // Another square image takes the place of the one the dialog opened on: its bands are
  // decomposed afresh, whatever was zeroed before.
  void followsAnotherSquareImage() {
    LoadGrayImage(8, 8, Scene(8));
    OpenWaveletDlg d;
    Click(d.dlg, IDC_WAVELET_ZERO_LOW);
    const Plane other = Scene(6);
    LoadGrayImage(6, 6, other);
    Click(d.dlg, IDC_WAVELET_RECONSTRUCT);
    QCOMPARE(StoreGray(), other);
  }

  // Short of memory for the bands when the dialog opens: the user is told, nothing is shown, and
  // the next button has the bands made.
  void bandsShortOfMemoryAreMadeByTheNextButton() {
    const Plane image = Scene(8);
    LoadGrayImage(8, 8, image);
    MessageRecorder messages;
    // The snapshot takes the display plane and the image first; the first band fails.
    SimulateAllocationFailure(2);
    OpenWaveletDlg d;
    QVERIFY(!AllocationFailurePending());
    QCOMPARE(messages.texts(), QStringList{"内存不足，无法完成该操作。"});
    QCOMPARE(StoreGray(), image);
    Click(d.dlg, IDC_WAVELET_RECONSTRUCT);
    QCOMPARE(StoreGray(), image);
    WaveletModel model(image, 8);
    Click(d.dlg, IDC_WAVELET_BANDS);
    QCOMPARE(StoreGray(), model.Press(IDC_WAVELET_BANDS));
    QCOMPARE(messages.texts(), QStringList{"内存不足，无法完成该操作。"});
  }
};

QTEST_MAIN(WaveletDlgTest)
#include "wavelet_dlg_test.moc"
