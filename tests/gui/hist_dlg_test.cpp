// The histogram dialog driven through its controls: every button against the histogram operations,
// the plot it shows, the wait message of the equalization, refused and odd factors, and the
// dialog opened by the view's command.
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <array>
#include <vector>

#include "dialogs/hist_dlg.h"
#include "dialogs/histogram_plot.h"
#include "framework/data_exchange.h"
#include "gui_test_support.h"
#include "imagestore/imagestore.h"
#include "imaging/histogram.h"
#include "res/hist_dlg_template.h"
#include "res/resource.h"
#include "view/quno_doc.h"
#include "view/quno_view.h"

using namespace quno;
using namespace quno::res;
using namespace quno::testing;

namespace {

using Plane = std::vector<unsigned char>;
using Histogram = std::array<int, 256>;

// The image the dialog opened on, with the operations' results computed from it directly.
struct Image {
  int xsize = 0;
  int ysize = 0;
  Plane plane;

  static Image FromStore() { return {GetXSize(), GetYSize(), StoreGray()}; }

  Histogram histogram() const { return HistogramOf(plane); }
  Histogram HistogramOf(const Plane& p) const {
    Histogram hist{};
    CountHistogram(p.data(), xsize, ysize, hist.data());
    return hist;
  }
  Plane brightened(float factor) const {
    Plane out(plane.size());
    ScaleBrightness(plane.data(), out.data(), xsize, ysize, factor);
    return out;
  }
  Plane stretched() const {
    const auto [lo, hi] = std::minmax_element(plane.begin(), plane.end());
    Plane out(plane.size());
    StretchRange(plane.data(), out.data(), xsize, ysize, *hi, *lo);
    return out;
  }
  Plane equalized() const {
    Histogram hist = histogram();
    Plane out(plane.size());
    EqualizeHistogram(plane.data(), out.data(), xsize, ysize, hist.data());
    return out;
  }
  Plane histogramImage(const Histogram& hist) const {
    Plane out(plane.size(), 0);
    DrawHistogramImage(hist.data(), out.data(), xsize, ysize);
    return out;
  }
};

Histogram Smoothed(const Histogram& hist) {
  Histogram out{};
  SmoothHistogram(hist.data(), out.data());
  return out;
}

// Records the text of a label each time it is painted, and whether the wait cursor was up.
class PaintRecorder : public QObject {
 public:
  explicit PaintRecorder(QLabel* label) : label_(label) { label->installEventFilter(this); }
  QStringList texts;
  QList<bool> waitCursor;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      texts << label_->text();
      const QCursor* cursor = QApplication::overrideCursor();
      waitCursor << (cursor && cursor->shape() == Qt::WaitCursor);
    }
    return false;
  }

 private:
  QLabel* label_;
};

// The dialog's window opened modelessly on a stand-in view, so that its buttons can be clicked
// without a nested event loop.
struct OpenDialog {
  QWidget view;
  CHistDlg dlg{&view};

  OpenDialog() {
    view.resize(64, 64);
    view.show();
    dlg.Create(&view);
    dlg.GetSafeHwnd()->show();
  }

  QWidget* plotStatic() const { return dlg.GetDlgItem(IDC_HIST_PLOT); }

  // The plot as the static paints it now, within the area the plot erases.
  QImage shownPlot() const {
    const QImage image = plotStatic()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return image.copy(plotArea());
  }

  // The plot of a histogram drawn apart, in the static's font and size.
  QImage plotOf(const Histogram& hist) const {
    std::array<float, 256> percent{};
    float maxPercent = 0;
    HistogramPercent(hist.data(), percent.data(), &maxPercent);
    QImage image(plotStatic()->size(), QImage::Format_RGB32);
    image.fill(Qt::gray);
    QPainter painter(&image);
    painter.setFont(plotStatic()->font());
    DrawHistogramPlot(painter, image.rect(), percent.data(), maxPercent, QColor(255, 0, 0));
    painter.end();
    return image.copy(plotArea());
  }

  QRect plotArea() const {
    const float none[256] = {};
    return LayoutHistogramPlot(plotStatic()->rect(), none, 0).erase;
  }
};

}  // namespace

class HistDlgTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { QVERIFY(Load_original_image(SamplePath("camera.bmp"))); }

  void opensWithItsDefaultsAndPlotsTheImage() {
    const Image image = Image::FromStore();
    OpenDialog d;
    QCOMPARE(d.dlg.GetSafeHwnd()->windowTitle(), QString("直方图"));
    QCOMPARE(d.dlg.GetDlgItemText(IDC_HIST_FACTOR), QString("1"));
    QVERIFY(d.dlg.IsDlgButtonChecked(IDC_HIST_ORIGINAL));
    QCOMPARE(d.dlg.GetDlgItemText(IDC_HIST_WAIT), QString());
    QCOMPARE(d.dlg.RadioGroup(IDC_HIST_ORIGINAL),
             (std::vector<int>{IDC_HIST_ORIGINAL, IDC_HIST_SMOOTH, IDC_HIST_BRIGHTNESS,
                               IDC_HIST_STRETCH, IDC_HIST_EQUALIZE}));
    QVERIFY(!d.dlg.GetDlgItem(fw::IDOK) && !d.dlg.GetDlgItem(fw::IDCANCEL));
    QVERIFY(d.plotArea().width() > 200);
    QCOMPARE(d.shownPlot(), d.plotOf(image.histogram()));
    QCOMPARE(StoreGray(), image.plane);
  }

  // Smoothing replots without touching the shown image; "原数据" brings back the plain histogram.
  void smoothingChangesOnlyThePlot() {
    const Image image = Image::FromStore();
    OpenDialog d;
    Click(d.dlg, IDC_HIST_SMOOTH);
    QCOMPARE(d.dlg.m_method, 1);
    QCOMPARE(StoreGray(), image.plane);
    QCOMPARE(d.shownPlot(), d.plotOf(Smoothed(image.histogram())));
    QVERIFY(d.shownPlot() != d.plotOf(image.histogram()));

    Click(d.dlg, IDC_HIST_ORIGINAL);
    QCOMPARE(d.dlg.m_method, 0);
    QCOMPARE(d.shownPlot(), d.plotOf(image.histogram()));
  }

  // Every transform starts from the image the dialog opened on: nothing accumulates.
  void transformsShowTheirResultAndItsHistogram_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("sample");
    QTest::newRow("亮度") << IDC_HIST_BRIGHTNESS << "camera.bmp";
    // The camera already spans 0 .. 255; the text spans 10 .. 197.
    QTest::newRow("扩展亮度范围") << IDC_HIST_STRETCH << "text.bmp";
    QTest::newRow("直方图均衡化") << IDC_HIST_EQUALIZE << "camera.bmp";
    QTest::newRow("直方图均衡化 of the coins") << IDC_HIST_EQUALIZE << "coins.bmp";
  }

  void transformsShowTheirResultAndItsHistogram() {
    QFETCH(int, button);
    QFETCH(QString, sample);
    QVERIFY(Load_original_image(SamplePath(sample)));
    const Image image = Image::FromStore();
    OpenDialog d;
    TypeText(d.dlg, IDC_HIST_FACTOR, "2");
    const Plane expected = button == IDC_HIST_BRIGHTNESS ? image.brightened(2.0f)
                           : button == IDC_HIST_STRETCH  ? image.stretched()
                                                         : image.equalized();
    QVERIFY(expected != image.plane);
    for (int run = 0; run < 2; ++run) {
      Click(d.dlg, button);
      QCOMPARE(StoreGray(), expected);
      QCOMPARE(d.shownPlot(), d.plotOf(image.HistogramOf(expected)));
    }
    Click(d.dlg, IDC_HIST_ORIGINAL);
    QCOMPARE(StoreGray(), image.plane);
  }

  // Range expansion finds the darkest and brightest sample itself.
  void rangeExpansionSpreadsTheLevelsFound() {
    LoadGrayImage(3, 2, {50, 100, 150, 75, 125, 150});
    OpenDialog d;
    Click(d.dlg, IDC_HIST_STRETCH);
    QCOMPARE(StoreGray(), (Plane{0, 127, 255, 63, 191, 255}));
  }

  // Texts the exchange takes as numbers but that are no sensible factor still give a picture.
  void oddFactorsAreSafe_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("factor");
    QTest::newRow("0.5") << "0.5" << 0.5f;
    QTest::newRow("largest float") << "3.4028235e38" << std::numeric_limits<float>::max();
    QTest::newRow("-2") << "-2" << -2.0f;
  }

  void oddFactorsAreSafe() {
    QFETCH(QString, text);
    QFETCH(float, factor);
    MessageRecorder messages;
    const Image image = Image::FromStore();
    OpenDialog d;
    TypeText(d.dlg, IDC_HIST_FACTOR, text);
    Click(d.dlg, IDC_HIST_BRIGHTNESS);
    QCOMPARE(StoreGray(), image.brightened(factor));
    QVERIFY(messages.texts().isEmpty());
    if (factor < 0) QCOMPARE(StoreGray(), Plane(image.plane.size(), 0));
  }

  // A factor that is not a number brings the standard complaint, and the brightness runs with the
  // factor read last; painting the plot does not read the edit and complains no more.
  void aFactorThatIsNoNumberKeepsTheLastOne() {
    MessageRecorder messages;
    const Image image = Image::FromStore();
    OpenDialog d;
    TypeText(d.dlg, IDC_HIST_FACTOR, "2");
    Click(d.dlg, IDC_HIST_BRIGHTNESS);
    TypeText(d.dlg, IDC_HIST_FACTOR, "zwei");
    Click(d.dlg, IDC_HIST_BRIGHTNESS);
    QVERIFY(!messages.texts().isEmpty());
    for (const QString& text : messages.texts()) QCOMPARE(text, QString(fw::kNotANumber));
    QCOMPARE(d.dlg.m_multiple, 2.0f);
    QCOMPARE(d.dlg.m_method, 2);
    QCOMPARE(StoreGray(), image.brightened(2.0f));

    messages.clear();
    d.dlg.GetSafeHwnd()->repaint();
    QCOMPARE(d.shownPlot(), d.plotOf(image.HistogramOf(image.brightened(2.0f))));
    QVERIFY(messages.texts().isEmpty());
  }

  // The wait message is on the screen, under the wait cursor, while the equalization runs.
  void equalizationShowsTheWaitMessageMeanwhile() {
    OpenDialog d;
    QVERIFY(QTest::qWaitForWindowExposed(d.dlg.GetSafeHwnd()));
    PaintRecorder recorder(qobject_cast<QLabel*>(d.dlg.GetDlgItem(IDC_HIST_WAIT)));
    Click(d.dlg, IDC_HIST_EQUALIZE);
    const int shown = recorder.texts.indexOf("处理时间较长，请稍等候！！");
    QVERIFY(shown >= 0);
    QVERIFY(recorder.waitCursor[shown]);
    QCOMPARE(d.dlg.GetDlgItemText(IDC_HIST_WAIT), QString());
    QVERIFY(!QApplication::overrideCursor());
  }

  void histogramImageShowsTheSelectedHistogram_data() {
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<bool>("smoothed");
    QTest::addColumn<float>("factor");  // of the image whose histogram is drawn
    QTest::newRow("at once") << QList<int>{} << false << 1.0f;
    QTest::newRow("after 亮度") << QList<int>{IDC_HIST_BRIGHTNESS} << false << 2.0f;
    QTest::newRow("after 平滑化") << QList<int>{IDC_HIST_SMOOTH} << true << 1.0f;
    // Smoothing works on the histogram of the image last shown.
    QTest::newRow("after 亮度 and 平滑化")
        << QList<int>{IDC_HIST_BRIGHTNESS, IDC_HIST_SMOOTH} << true << 2.0f;
  }

  void histogramImageShowsTheSelectedHistogram() {
    QFETCH(QList<int>, clicks);
    QFETCH(bool, smoothed);
    QFETCH(float, factor);
    const Image image = Image::FromStore();
    OpenDialog d;
    TypeText(d.dlg, IDC_HIST_FACTOR, "2");
    for (const int id : clicks) Click(d.dlg, id);
    Click(d.dlg, IDC_HIST_IMAGE);
    const Histogram hist = image.HistogramOf(image.brightened(factor));
    QCOMPARE(StoreGray(), image.histogramImage(smoothed ? Smoothed(hist) : hist));
  }

  // Enter runs the default button.
  void enterDrawsTheHistogramImage() {
    const Image image = Image::FromStore();
    OpenDialog d;
    QTest::keyClick(d.dlg.GetSafeHwnd(), Qt::Key_Return);
    QCOMPARE(StoreGray(), image.histogramImage(image.histogram()));
  }

  // Too narrow for a histogram image: the cleared plane is shown.
  void aNarrowImageGetsABlackHistogramImage() {
    LoadGrayImage(40, 3, Plane(120, 200));
    OpenDialog d;
    Click(d.dlg, IDC_HIST_IMAGE);
    QCOMPARE(StoreGray(), Plane(120, 0));
  }

  // Should the store hold an image of another size, the dialog's planes are not shown in it.
  void aStoreImageOfAnotherSizeIsLeftAlone() {
    OpenDialog d;
    const Plane other(5 * 7, 9);
    LoadGrayImage(5, 7, other);
    for (const int id : {IDC_HIST_ORIGINAL, IDC_HIST_SMOOTH, IDC_HIST_BRIGHTNESS, IDC_HIST_STRETCH,
                         IDC_HIST_EQUALIZE, IDC_HIST_IMAGE}) {
      Click(d.dlg, id);
      QCOMPARE(StoreGray(), other);
    }
  }

  // Esc closes the dialog; what it showed last stays shown.
  void escapeClosesAndTheResultStays() {
    const Image image = Image::FromStore();
    OpenDialog d;
    TypeText(d.dlg, IDC_HIST_FACTOR, "0.5");
    Click(d.dlg, IDC_HIST_BRIGHTNESS);
    QTest::keyClick(d.dlg.GetSafeHwnd(), Qt::Key_Escape);
    QVERIFY(!d.dlg.IsWindow());
    QCOMPARE(StoreGray(), image.brightened(0.5f));
  }

  // The view's command opens the dialog modally on the view, with its defaults.
  void theViewsCommandOpensTheDialog() {
    CQUNODoc doc;
    CQUNOView view(&doc);
    view.OnInitialUpdate();
    QVERIFY(view.OpenImageFile(SamplePath("camera.bmp")));
    const Image image = Image::FromStore();

    CHistDlg* opened = nullptr;
    QWidget* viewOfDialog = nullptr;
    QString factorShown;
    QTimer::singleShot(0, [&] {
      fw::Dialog* modal = fw::Dialog::ActiveModal();
      if (!modal) return;
      opened = dynamic_cast<CHistDlg*>(modal);
      if (opened) {
        viewOfDialog = opened->m_pView;
        factorShown = opened->GetDlgItemText(IDC_HIST_FACTOR);
        TypeText(*opened, IDC_HIST_FACTOR, "2");
        opened->SendCommand(IDC_HIST_BRIGHTNESS);
      }
      QTest::keyClick(modal->GetSafeHwnd(), Qt::Key_Escape);
      if (modal->IsWindow()) modal->EndDialog(fw::IDCANCEL);
    });
    view.OnCommand(ID_HISTOGRAM);

    QVERIFY(opened);
    QCOMPARE(viewOfDialog, &view);
    QCOMPARE(factorShown, QString("1"));
    QVERIFY(!fw::Dialog::ActiveModal());
    QCOMPARE(StoreGray(), image.brightened(2.0f));
  }
};

QTEST_MAIN(HistDlgTest)
#include "hist_dlg_test.moc"
