// The histogram dialog driven through its controls: every button against the histogram operations,
// the plot it shows, the wait message of the equalization, a refused factor, and the dialog opened
// by the view's command. Following a replaced store image is tested with the other dialogs in
// dialog_snapshot_test.cpp.
#include <QApplication>
#include <QLabel>
#include <QtTest>
#include <algorithm>
#include <vector>

#include "dialogs/hist_dlg.h"
#include "framework/data_exchange.h"
#include "gui_test_support.h"
#include "imagestore/imagestore.h"
#include "operations/gray.h"
#include "res/hist_dlg_template.h"
#include "res/resource.h"
#include "view/quno_doc.h"
#include "view/quno_view.h"

using namespace quno;
using namespace quno::res;
using namespace quno::testing;

namespace {

// The image the dialog opened on, with the operations' results computed from it directly.
struct Image {
  int xsize = 0;
  int ysize = 0;
  Plane plane;

  static Image FromStore() { return {GetXSize(), GetYSize(), StoreGray()}; }

  Histogram histogram() const { return HistogramOf(plane); }
  Histogram HistogramOf(const Plane& p) const { return testing::HistogramOf(p, xsize, ysize); }
  PlaneView view() const { return PlaneView(plane, xsize, ysize); }
  Plane brightened(float factor) const {
    Plane out(plane.size());
    Brightness(view(), {factor}, out.data());
    return out;
  }
  Plane stretched() const {
    Plane out(plane.size());
    Stretch(view(), out.data());
    return out;
  }
  Plane equalized() const {
    Plane out(plane.size());
    Equalize(view(), out.data());
    return out;
  }
  Plane histogramImage(const Histogram& hist) const {
    Plane out(plane.size());
    HistogramPicture(hist, xsize, ysize, out.data());
    return out;
  }
};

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

// The dialog opened on a stand-in view, with its plot as shown and as drawn apart.
struct OpenHistDlg : OpenDialog<CHistDlg> {
  QWidget* plotStatic() const { return dlg.GetDlgItem(IDC_HIST_PLOT); }
  QImage shownPlot() const { return ShownPlot(plotStatic()); }
  QImage plotOf(const Histogram& hist) const { return PlotOf(plotStatic(), hist, Qt::red); }
  QRect plotArea() const { return PlotArea(plotStatic()); }
};

}  // namespace

class HistDlgTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { QVERIFY(Load_original_image(SamplePath("camera.bmp"))); }

  void opensWithItsDefaultsAndPlotsTheImage() {
    const Image image = Image::FromStore();
    OpenHistDlg d;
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
    OpenHistDlg d;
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
    OpenHistDlg d;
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
    OpenHistDlg d;
    Click(d.dlg, IDC_HIST_STRETCH);
    QCOMPARE(StoreGray(), (Plane{0, 127, 255, 63, 191, 255}));
  }

  // A factor that is not a number brings the standard complaint, and the brightness runs with the
  // factor read last; painting the plot does not read the edit and complains no more.
  void aFactorThatIsNoNumberKeepsTheLastOne() {
    MessageRecorder messages;
    const Image image = Image::FromStore();
    OpenHistDlg d;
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
    OpenHistDlg d;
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
    OpenHistDlg d;
    TypeText(d.dlg, IDC_HIST_FACTOR, "2");
    for (const int id : clicks) Click(d.dlg, id);
    Click(d.dlg, IDC_HIST_IMAGE);
    const Histogram hist = image.HistogramOf(image.brightened(factor));
    QCOMPARE(StoreGray(), image.histogramImage(smoothed ? Smoothed(hist) : hist));
  }

  // Enter runs the default button.
  void enterDrawsTheHistogramImage() {
    const Image image = Image::FromStore();
    OpenHistDlg d;
    QTest::keyClick(d.dlg.GetSafeHwnd(), Qt::Key_Return);
    QCOMPARE(StoreGray(), image.histogramImage(image.histogram()));
  }

  // Too narrow for a histogram image: the cleared plane is shown.
  void aNarrowImageGetsABlackHistogramImage() {
    LoadGrayImage(40, 3, Plane(120, 200));
    OpenHistDlg d;
    Click(d.dlg, IDC_HIST_IMAGE);
    QCOMPARE(StoreGray(), Plane(120, 0));
  }

  // Esc closes the dialog; what it showed last stays shown.
  void escapeClosesAndTheResultStays() {
    const Image image = Image::FromStore();
    OpenHistDlg d;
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

    QWidget* viewOfDialog = nullptr;
    QString factorShown;
    const bool opened = WorkModal<CHistDlg>([&] { view.OnCommand(ID_HISTOGRAM); },
                                            [&](CHistDlg& dlg) {
                                              viewOfDialog = dlg.m_pView;
                                              factorShown = dlg.GetDlgItemText(IDC_HIST_FACTOR);
                                              TypeText(dlg, IDC_HIST_FACTOR, "2");
                                              Click(dlg, IDC_HIST_BRIGHTNESS);
                                              QTest::keyClick(dlg.GetSafeHwnd(), Qt::Key_Escape);
                                            });
    QVERIFY(opened);
    QCOMPARE(viewOfDialog, &view);
    QCOMPARE(factorShown, QString("1"));
    QVERIFY(!fw::Dialog::ActiveModal());
    QCOMPARE(StoreGray(), image.brightened(2.0f));
  }
};

QTEST_MAIN(HistDlgTest)
#include "hist_dlg_test.moc"
