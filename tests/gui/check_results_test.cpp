// Checking results by hand: the numbers an operation chose in the status bar, the results window
// with the regions of the coins against quno-cli's table and the selected region outlined in the
// view, and the pixel values written on the pixels at high zoom, legible on black and on white.
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QStatusBar>
#include <QTableWidget>
#include <QtTest>
#include <cmath>
#include <vector>

#include "app/main_frame.h"
#include "app/results_window.h"
#include "dialogs/binary_dlg.h"
#include "dialogs/cabstract_dlg.h"
#include "dialogs/col_abstract_dlg.h"
#include "dialogs/hist_dlg.h"
#include "dialogs/pattern_recog_dlg.h"
#include "drawing/histogram_plot.h"
#include "gui_test_support.h"
#include "imagestore/imagestore.h"
#include "imaging/histogram.h"
#include "imaging/regions.h"
#include "res/binary_dlg_template.h"
#include "res/cabstract_dlg_template.h"
#include "res/col_abstract_dlg_template.h"
#include "res/hist_dlg_template.h"
#include "res/pattern_recog_dlg_template.h"
#include "res/resource.h"
#include "view/quno_view.h"
#include "view/zoom.h"

using namespace quno;
using namespace quno::res;
using namespace quno::testing;

namespace {

using Plane = std::vector<unsigned char>;

QString ChosenText(Workspace& w) {
  return w.frame->statusBar()->findChild<QLabel*>(QStringLiteral("chosenNumbers"))->text();
}

bool BinarizeByOtsu(Workspace& w) {
  return WorkModal<CBinaryDlg>([&] { w.route(ID_BINARIZE); },
                               [](CBinaryDlg& dlg) {
                                 Click(dlg, IDC_BINARY_OTSU);
                                 Click(dlg, IDC_BINARY_RUN);
                               });
}

bool Measure(Workspace& w) {
  return WorkModal<CCAbstractDlg>([&] { w.route(ID_FEATURE_EXTRACTION); },
                                  [](CCAbstractDlg& dlg) { Click(dlg, IDC_ABSTRACT_MEASURE); });
}

// quno-cli's standard output for arguments; fails the test when it does not succeed.
QByteArray RunCli(const QStringList& arguments) {
  QProcess cli;
  cli.start(QStringLiteral(QUNO_CLI), arguments);
  if (!cli.waitForFinished(60000) || cli.exitCode() != 0)
    qFatal("quno-cli %s failed: %s", qPrintable(arguments.join(' ')),
           cli.readAllStandardError().constData());
  return cli.readAllStandardOutput();
}

// The view's viewport as painted now.
QImage Rendered(CQUNOView& view) {
  view.viewport()->repaint();
  return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Pixels of a screen rectangle of an image that differ from the colour of its first pixel.
struct Ink {
  int count = 0;
  int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
  QRgb ground = 0;
  QRgb darkest = 0xFFFFFFFF, lightest = 0;
};

Ink InkIn(const QImage& image, QRect area) {
  Ink ink;
  ink.ground = image.pixel(area.topLeft());
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb p = image.pixel(x, y);
      if (p == ink.ground) continue;
      ++ink.count;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
      if (qGray(p) < qGray(ink.darkest)) ink.darkest = p;
      if (qGray(p) > qGray(ink.lightest)) ink.lightest = p;
    }
  }
  return ink;
}

// The statistics of a histogram worked out here, apart from the program's: long double sums, the
// median by walking the counts, the deviation about the mean.
QString ExpectedStatistics(const Histogram& hist) {
  long long count = 0;
  long double sum = 0;
  int minimum = -1, maximum = 0, mode = 0;
  for (int level = 0; level < 256; ++level) {
    if (hist[level] == 0) continue;
    if (minimum < 0) minimum = level;
    maximum = level;
    count += hist[level];
    sum += static_cast<long double>(level) * hist[level];
    if (hist[level] > hist[mode]) mode = level;
  }
  const long double mean = sum / count;
  long double squares = 0;
  long long below = 0;
  int median = -1;
  for (int level = 0; level < 256; ++level) {
    squares += hist[level] * (level - mean) * (level - mean);
    below += hist[level];
    if (median < 0 && below > (count - 1) / 2) median = level;
  }
  const double deviation = static_cast<double>(std::sqrt(squares / count));
  return QStringLiteral("像素数 %1  最小 %2  最大 %3\n平均 %4  中值 %5  众数 %6  标准差 %7")
      .arg(count)
      .arg(minimum)
      .arg(maximum)
      .arg(QString::number(static_cast<double>(mean), 'f', 3))
      .arg(median)
      .arg(mode)
      .arg(QString::number(deviation, 'f', 3));
}

// Moves the mouse over a histogram plot to the bar of a level, and gives what the dialog says.
QString PointAtLevel(fw::Dialog& dlg, int plotId, int pointedId, int level, const Histogram& hist) {
  QWidget* plot = dlg.GetDlgItem(plotId);
  std::array<float, 256> percent{};
  float largest = 0;
  HistogramPercent(hist.data(), percent.data(), &largest);
  const HistogramPlotLayout layout = LayoutHistogramPlot(plot->rect(), percent.data(), largest);
  const QPoint at(layout.bars[level].from.x(), layout.axisY - 5);
  QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(plot->mapToGlobal(at)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(plot, &move);
  return dlg.GetDlgItemText(pointedId);
}

void ZoomTo(CQUNOView& view, int factor) {
  ViewZoom zoom;
  while (zoom.numerator() < factor && zoom.zoomIn()) {
  }
  view.ZoomAbout(zoom, QPoint(0, 0));
  QCoreApplication::processEvents();
}

}  // namespace

class CheckResultsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseTemporaryProfile(); }

  // Otsu's threshold stays in the status bar while commands leave the picture as it is, and goes
  // with the next command that changes it.
  void chosenNumbersStayUntilThePictureChanges() {
    MessageRecorder messages;
    Workspace w;
    QVERIFY(w.open(SamplePath("coins.bmp")));
    QVERIFY(BinarizeByOtsu(w));
    QCOMPARE(ChosenText(w), QStringLiteral("大津法阈值：107"));
    // Zooming changes nothing shown.
    QVERIFY(w.route(ID_VIEW_ZOOM_IN));
    QCOMPARE(ChosenText(w), QStringLiteral("大津法阈值：107"));
    // Opening the dialog and clicking a method does not either; thresholding below does.
    QVERIFY(WorkModal<CBinaryDlg>([&] { w.route(ID_BINARIZE); },
                                  [&](CBinaryDlg& dlg) {
                                    Click(dlg, IDC_BINARY_ABOVE);
                                    QCOMPARE(ChosenText(w), QStringLiteral("大津法阈值：107"));
                                    Click(dlg, IDC_BINARY_RUN);
                                    QCOMPARE(ChosenText(w), QString());
                                  }));
    QVERIFY(BinarizeByOtsu(w));
    QVERIFY(Measure(w));
    const QString regions = ChosenText(w);
    QVERIFY2(regions.startsWith(QStringLiteral("区域数：")), qPrintable(regions));
    // Undo shows the binary image again, whose numbers were said before.
    QVERIFY(w.route(ID_EDIT_UNDO));
    QCOMPARE(ChosenText(w), QString());
    QVERIFY(messages.texts().isEmpty());
  }

  void classSizesAfterClassifying() {
    MessageRecorder messages;
    Workspace w;
    QVERIFY(w.open(SamplePath("coins.bmp")));
    QVERIFY(BinarizeByOtsu(w));
    QVERIFY(WorkModal<CPatternRecogDlg>([&] { w.route(ID_PATTERN_RECOGNITION); },
                                        [](CPatternRecogDlg& dlg) {
                                          Click(dlg, IDC_PATTERN_MEASURE);
                                          Click(dlg, IDC_PATTERN_AREA);
                                          Click(dlg, IDC_PATTERN_CLASSIFY);
                                        }));
    const QStringList parts = ChosenText(w).split(QStringLiteral("，"));
    QCOMPARE(parts.size(), 2);
    QVERIFY2(parts[0].startsWith(QStringLiteral("分类的区域数：0 类 ")), qPrintable(parts[0]));
    const auto results = w.view->regionResults();
    QVERIFY(results && results->classes);
    const int sizes = parts[0].section(' ', -1).toInt() + parts[1].section(' ', -1).toInt();
    QCOMPARE(sizes, results->regions.count);
    // The results window lists the members: region, class and area.
    auto* window = w.frame->findChild<ResultsWindow*>();
    QVERIFY(window->isVisible());
    QCOMPARE(window->table()->rowCount(), results->regions.count);
    QCOMPARE(window->table()->horizontalHeaderItem(2)->text(), QStringLiteral("面积"));
  }

  // The table of the coins is quno-cli's "regions" table, row for row, and "保存为 CSV" writes it
  // byte for byte; "复制" gives the rows as shown, sorted or not.
  void resultsTableIsTheCommandLineTable() {
    MessageRecorder messages;
    Workspace w;
    QVERIFY(w.open(SamplePath("coins.bmp")));
    QVERIFY(BinarizeByOtsu(w));
    QVERIFY(Measure(w));
    const QString binary = TempDir() + QStringLiteral("/coins_otsu.bmp");
    RunCli({QStringLiteral("binarize"), QStringLiteral("--method"), QStringLiteral("otsu"),
            SamplePath("coins.bmp"), QStringLiteral("-o"), binary});
    const QByteArray expected = RunCli({QStringLiteral("regions"), binary});
    const QList<QByteArray> lines = expected.trimmed().split('\n');

    auto* window = w.frame->findChild<ResultsWindow*>();
    QVERIFY(window && window->isVisible());
    QTableWidget* table = window->table();
    QCOMPARE(table->rowCount(), lines.size() - 1);
    for (int r = 0; r < table->rowCount(); ++r) {
      const QList<QByteArray> fields = lines[r + 1].split(',');
      QCOMPARE(table->columnCount(), fields.size());
      for (int c = 0; c < table->columnCount(); ++c)
        QCOMPARE(table->item(r, c)->text(), QString::fromLatin1(fields[c]));
    }
    QStringList header;
    for (int c = 0; c < table->columnCount(); ++c) header << table->horizontalHeaderItem(c)->text();
    QCOMPARE(header, (QStringList{"编号", "面积", "周长", "圆形度", "重心 x", "重心 y"}));

    const QString csv = TempDir() + QStringLiteral("/coins_regions.csv");
    {
      FileChooserScript chooser({csv});
      QVERIFY(window->SaveCsv());
    }
    QFile saved(csv);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), expected);

    // Sorted by area, largest first: the clipboard has the rows in that order.
    table->sortByColumn(1, Qt::DescendingOrder);
    window->Copy();
    const QStringList copied = QGuiApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(copied.size(), lines.size());
    QCOMPARE(copied[0], header.join('\t'));
    int previous = 1 << 30;
    for (int r = 1; r < copied.size(); ++r) {
      const int area = copied[r].section('\t', 1, 1).toInt();
      QVERIFY(area <= previous);
      previous = area;
    }
    QVERIFY(messages.texts().isEmpty());
  }

  // Selecting a row outlines that region, and only there; no row, no outline.
  void selectedRowIsOutlinedInTheView() {
    MessageRecorder messages;
    Workspace w;
    QVERIFY(w.open(SamplePath("coins.bmp")));
    QVERIFY(BinarizeByOtsu(w));
    QVERIFY(Measure(w));
    auto* window = w.frame->findChild<ResultsWindow*>();
    const auto results = w.view->regionResults();
    QVERIFY(results && results->regions.count > 1);
    const QRgb yellow = qRgb(255, 255, 0);
    const auto yellowIn = [&](const QImage& image) {
      QRect box;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
          if (image.pixel(x, y) == yellow) box |= QRect(x, y, 1, 1);
      return box;
    };
    QVERIFY(yellowIn(Rendered(*w.view)).isEmpty());

    // The largest coin, chosen by its area in the table.
    int region = 0;
    for (int r = 0; r < results->regions.count; ++r)
      if (results->regions.area[r] > results->regions.area[region]) region = r;
    window->table()->selectRow(region);
    QCOMPARE(w.view->outlinedRegion(), region);
    const QImage shown = Rendered(*w.view);
    // The region's samples, from its label, as a box: the outline runs along its edges.
    QRect samples;
    for (int y = 0; y < results->regions.ysize; ++y)
      for (int x = 0; x < results->regions.xsize; ++x)
        if (results->regions.label[y * results->regions.xsize + x] == kFirstRegionLabel + region)
          samples |= QRect(x, y, 1, 1);
    const QRect outline = yellowIn(shown);
    QVERIFY(!outline.isEmpty());
    QVERIFY2(samples.adjusted(-1, -1, 1, 1).contains(outline), "the outline leaves the region");
    QVERIFY2(outline.adjusted(-1, -1, 1, 1).contains(samples), "the outline misses the region");
    window->table()->clearSelection();
    QVERIFY(yellowIn(Rendered(*w.view)).isEmpty());
  }

  // The histogram dialog says the statistics of the image shown, and the count and share of the
  // level under the mouse; after a transform, those of its result.
  void histogramStatisticsOfTheCamera() {
    MessageRecorder messages;
    Workspace w;
    QVERIFY(w.open(SamplePath("camera.bmp")));
    const Plane gray = StoreGray();
    const Histogram hist = HistogramOf(gray, GetXSize(), GetYSize());
    QVERIFY(WorkModal<CHistDlg>(
        [&] { w.route(ID_HISTOGRAM); },
        [&](CHistDlg& dlg) {
          QCOMPARE(dlg.GetDlgItemText(IDC_HIST_STATISTICS), ExpectedStatistics(hist));
          QCOMPARE(dlg.GetDlgItemText(IDC_HIST_POINTED), QString());
          std::array<float, 256> percent{};
          float largest = 0;
          HistogramPercent(hist.data(), percent.data(), &largest);
          for (const int level : {0, 100, 137, 255}) {
            const QString expected = QStringLiteral("灰度 %1：%2 个，").arg(level).arg(hist[level]);
            const QString pointed = PointAtLevel(dlg, IDC_HIST_PLOT, IDC_HIST_POINTED, level, hist);
            QVERIFY2(pointed.startsWith(expected), qPrintable(pointed));
            QCOMPARE(pointed.section(QStringLiteral("，"), 1).chopped(1).toFloat(), percent[level]);
          }
          QEvent leave(QEvent::Leave);
          QApplication::sendEvent(dlg.GetDlgItem(IDC_HIST_PLOT), &leave);
          QCOMPARE(dlg.GetDlgItemText(IDC_HIST_POINTED), QString());
          Click(dlg, IDC_HIST_EQUALIZE);
          QCOMPARE(dlg.GetDlgItemText(IDC_HIST_STATISTICS),
                   ExpectedStatistics(HistogramOf(StoreGray(), GetXSize(), GetYSize())));
        }));
    QVERIFY(messages.texts().isEmpty());
  }

  // The colour segmentation's plot says the statistics of the channel it plots.
  void channelStatisticsOfAColourImage() {
    MessageRecorder messages;
    Workspace w;
    QVERIFY(w.open(SamplePath("chelsea.bmp")));
    const StoreState store = CaptureStore();
    QVERIFY(WorkModal<CColAbstractDlg>(
        [&] { w.route(ID_COLOR_SEGMENTATION); },
        [&](CColAbstractDlg& dlg) {
          QCOMPARE(dlg.GetDlgItemText(IDC_COLSEG_STATISTICS),
                   ExpectedStatistics(HistogramOf(store.red, store.width, store.height)));
          Click(dlg, IDC_COLSEG_BLUE);
          const Histogram blue = HistogramOf(store.blue, store.width, store.height);
          QCOMPARE(dlg.GetDlgItemText(IDC_COLSEG_STATISTICS), ExpectedStatistics(blue));
          QVERIFY(PointAtLevel(dlg, IDC_COLSEG_PLOT, IDC_COLSEG_POINTED, 50, blue)
                      .startsWith(QStringLiteral("B 50：")));
        }));
    QVERIFY(messages.texts().isEmpty());
  }

  // At 32 times each pixel shows its value: white digits on black, black digits on white, three
  // digits wider than one, and R, G, B on three lines of a colour pixel.
  void pixelValuesAtHighZoom() {
    MessageRecorder messages;
    Workspace w;
    // 0 and 255 side by side, then 7 and 200.
    const QString gray = WriteBmp(QStringLiteral("values.bmp"), GrayBmp(4, 1, {0, 255, 7, 200}));
    QVERIFY(w.open(gray));
    ZoomTo(*w.view, 24);
    QCOMPARE(InkIn(Rendered(*w.view), QRect(0, 0, 24, 24)).count, 0);  // too small to read
    ZoomTo(*w.view, 32);
    QCOMPARE(w.view->zoom().numerator(), 32);
    const QImage shown = Rendered(*w.view);
    const Ink black = InkIn(shown, QRect(0, 0, 32, 32));
    const Ink white = InkIn(shown, QRect(32, 0, 32, 32));
    QCOMPARE(black.ground, qRgb(0, 0, 0));
    QCOMPARE(white.ground, qRgb(255, 255, 255));
    QVERIFY(black.count > 5 && white.count > 5);
    // Legible: the digits' own colour stands out from the pixel by far.
    QVERIFY(qGray(black.lightest) > 200);
    QVERIFY(qGray(white.darkest) < 55);
    // "255" is wider than "0", and inside its pixel.
    QVERIFY(white.right - white.left > 2 * (black.right - black.left));
    QVERIFY(white.left > 32 && white.right < 64 && white.top >= 0 && white.bottom < 32);

    const QString colour = WriteBmp(QStringLiteral("colour.bmp"), ColourBmp(1, 1, {200, 10, 30}));
    QVERIFY(w.open(colour));
    ZoomTo(*w.view, 32);
    const QImage rgb = Rendered(*w.view);
    for (int line = 0; line < 3; ++line) {
      const Ink digits = InkIn(rgb, QRect(0, line * 32 / 3 + 1, 32, 32 / 3 - 1));
      QVERIFY2(digits.count > 3, qPrintable(QStringLiteral("line %1").arg(line)));
    }
    QVERIFY(messages.texts().isEmpty());
  }
};

QTEST_MAIN(CheckResultsTest)
#include "check_results_test.moc"
