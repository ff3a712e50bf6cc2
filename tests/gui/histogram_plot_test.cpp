// The percentage plot: its layout worked by hand for a few static sizes and largest shares, and the
// pixels it paints.
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QtTest>
#include <array>
#include <cmath>
#include <limits>

#include "drawing/histogram_plot.h"

using namespace quno;

namespace {

using Percentages = std::array<float, 256>;
using Labels = QStringList;

// 30 % at level 100, 3.5 % at level 200, nothing elsewhere.
Percentages TwoBars() {
  Percentages percent{};
  percent[100] = 30.0f;
  percent[200] = 3.5f;
  return percent;
}

HistogramPlotLayout Layout(int width, int height, float maxPercent,
                           const Percentages& percent = Percentages{}) {
  return LayoutHistogramPlot(QRect(0, 0, width, height), percent.data(), maxPercent);
}

Labels Texts(const std::vector<PlotLabel>& labels) {
  Labels texts;
  for (const PlotLabel& label : labels) texts << label.text;
  return texts;
}

QList<int> Column(const std::vector<PlotLabel>& labels, int PlotLabel::*coordinate) {
  QList<int> values;
  for (const PlotLabel& label : labels) values << label.*coordinate;
  return values;
}

QList<int> TickYs(const std::vector<PlotLine>& ticks) {
  QList<int> ys;
  for (const PlotLine& tick : ticks) ys << tick.from.y();
  return ys;
}

bool SameLine(const PlotLine& line, QPoint from, QPoint to) {
  return line.from == from && line.to == to;
}

const QColor kBackground(128, 128, 128);

QFont LabelFont() {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(12);
  return font;
}

// The plot painted over a gray background, as a dialog would show it in its static.
QImage Render(int width, int height, const Percentages& percent, float maxPercent) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(kBackground);
  QPainter painter(&image);
  painter.setFont(LabelFont());
  DrawHistogramPlot(painter, image.rect(), percent.data(), maxPercent, Qt::red);
  return image;
}

bool IsDark(QRgb pixel) {
  return qGray(pixel) < 128;
}

}  // namespace

Q_DECLARE_METATYPE(Percentages)

class HistogramPlotTest : public QObject {
  Q_OBJECT

 private slots:
  void fullScaleFollowsTheLargestShare_data() {
    QTest::addColumn<float>("maxPercent");
    QTest::addColumn<int>("scale");
    QTest::addColumn<int>("ystep");
    QTest::addColumn<Labels>("labels");
    const Labels upTo50{"0 %", " 10", " 20", " 30", " 40", " 50"};
    QTest::newRow("30 %") << 30.0f << 50 << 10 << upTo50;
    QTest::newRow("3.5 %") << 3.5f << 5 << 1 << Labels{"0 %", "  1", "  2", "  3", "  4", "  5"};
    QTest::newRow("1.5 %") << 1.5f << 2 << 1 << Labels{"0 %", "  1", "  2"};
    // The share plus one is truncated before the scale is chosen.
    QTest::newRow("24.5 %: 25") << 24.5f << 25 << 5
                                << Labels{"0 %", "  5", " 10", " 15", " 20", " 25"};
    QTest::newRow("25 %: 50") << 25.0f << 50 << 10 << upTo50;
    QTest::newRow("4 %: 5") << 4.0f << 5 << 1 << Labels{"0 %", "  1", "  2", "  3", "  4", "  5"};
    QTest::newRow("9 %: 10") << 9.0f << 10 << 2 << Labels{"0 %", "  2", "  4", "  6", "  8", " 10"};
    const Labels upTo100{"0 %", " 20", " 40", " 60", " 80", "100"};
    QTest::newRow("100 %") << 100.0f << 100 << 20 << upTo100;
    // Shares no histogram gives are limited to 0 .. 100 before they choose the scale.
    QTest::newRow("empty histogram") << 0.0f << 2 << 1 << Labels{"0 %", "  1", "  2"};
    QTest::newRow("negative") << -5.0f << 2 << 1 << Labels{"0 %", "  1", "  2"};
    QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << 2 << 1
                         << Labels{"0 %", "  1", "  2"};
    QTest::newRow("infinite") << std::numeric_limits<float>::infinity() << 100 << 20 << upTo100;
  }

  void fullScaleFollowsTheLargestShare() {
    QFETCH(float, maxPercent);
    QFETCH(int, scale);
    QFETCH(int, ystep);
    QFETCH(Labels, labels);
    const HistogramPlotLayout p = Layout(400, 220, maxPercent);
    QCOMPARE(p.scale, scale);
    QCOMPARE(p.ystep, ystep);
    QCOMPARE(Texts(p.yLabels), labels);
    // Whatever the scale, its top lies at 100 / 120 of the plot height: 175 of 210 pixels.
    QVERIFY(SameLine(p.yAxis, {62, 188}, {62, 13}));
  }

  // A 400 x 220 static: plot rectangle 2, 8 .. 398, 218, so w = 396 and h = 210; xs = 336 / 280
  // = 1.2 (as a float, 1.2000000477), ys = 210 / 120 = 1.75, axis line at 218 - 30 = 188.
  void layoutOfAFullScaleOf50() {
    const HistogramPlotLayout p = Layout(400, 220, 30.0f, TwoBars());
    QVERIFY(p.drawn);
    QCOMPARE(p.erase, QRect(QPoint(2, 8), QPoint(398, 218)));
    QCOMPARE(p.xs, 1.2f);
    QCOMPARE(p.ys, 1.75f);
    QCOMPARE(p.yf, 2.0f);
    QCOMPARE(p.axisY, 188);
    QVERIFY(SameLine(p.xAxis, {62, 188}, {368, 188}));  // 255 x 1.2 = 306.00001

    QCOMPARE(p.xMinorTicks.size(), std::size_t{52});
    QVERIFY(SameLine(p.xMinorTicks[1], {68, 188}, {68, 190}));
    QVERIFY(SameLine(p.xMinorTicks[51], {368, 188}, {368, 190}));
    QCOMPARE(p.xMajorTicks.size(), std::size_t{11});
    QVERIFY(SameLine(p.xMajorTicks[1], {92, 188}, {92, 192}));
    QVERIFY(SameLine(p.xMajorTicks[10], {362, 188}, {362, 192}));

    // Minor steps of 1 %: 3.5 pixels each, truncated.
    QCOMPARE(p.yMinorTicks.size(), std::size_t{51});
    QVERIFY(SameLine(p.yMinorTicks[7], {62, 164}, {60, 164}));
    QVERIFY(SameLine(p.yMinorTicks[50], {62, 13}, {60, 13}));
    QCOMPARE(TickYs(p.yMajorTicks), (QList<int>{188, 153, 118, 83, 48, 13}));
    QVERIFY(SameLine(p.yMajorTicks[1], {62, 153}, {58, 153}));

    QCOMPARE(p.grid.size(), std::size_t{6});
    QVERIFY(SameLine(p.grid[0], {62, 188}, {368, 188}));
    QVERIFY(SameLine(p.grid[5], {62, 13}, {368, 13}));

    QCOMPARE(Column(p.yLabels, &PlotLabel::x), (QList<int>{19, 5, 5, 5, 5, 5}));
    QCOMPARE(Column(p.yLabels, &PlotLabel::bottom), (QList<int>{198, 163, 128, 93, 58, 23}));
    QCOMPARE(Texts(p.xLabels),
             (Labels{"  0", " 25", " 50", " 75", "100", "125", "150", "175", "200", "225", "250"}));
    QCOMPARE(Column(p.xLabels, &PlotLabel::x),
             (QList<int>{47, 77, 107, 137, 167, 197, 227, 257, 287, 317, 347}));
    QCOMPARE(Column(p.xLabels, &PlotLabel::bottom), QList<int>(11, 213));

    QCOMPARE(p.bars.size(), std::size_t{256});
    QVERIFY(SameLine(p.bars[100], {182, 188}, {182, 83}));   // 30 x 1.75 x 2 = 105
    QVERIFY(SameLine(p.bars[200], {302, 188}, {302, 176}));  // 3.5 x 3.5 = 12.25
    QVERIFY(SameLine(p.bars[0], {62, 188}, {62, 188}));
  }

  // The minor step 0.1 is a float just above 0.1: 5 / 0.1f + 1 truncates to 50, so the minor
  // ticks stop at 4.9 %; the major tick marks 5 %.
  void minorStepsOfATenthStopShortOfTheTop() {
    const HistogramPlotLayout five = Layout(400, 220, 3.5f);
    QCOMPARE(five.yminor, 0.1f);
    QCOMPARE(five.yf, 20.0f);
    QCOMPARE(five.yMinorTicks.size(), std::size_t{50});
    QCOMPARE(five.yMinorTicks[49].from.y(), 188 - 171);  // 4.9 x 1.75 x 20 = 171.5
    QCOMPARE(TickYs(five.yMajorTicks), (QList<int>{188, 153, 118, 83, 48, 13}));

    const HistogramPlotLayout two = Layout(400, 220, 1.5f);
    QCOMPARE(two.yMinorTicks.size(), std::size_t{20});
    QCOMPARE(TickYs(two.yMajorTicks), (QList<int>{188, 101, 13}));  // 87.5 pixels a percent
    QCOMPARE(Column(two.yLabels, &PlotLabel::bottom), (QList<int>{198, 110, 23}));
    // Five grid lines at the major steps: the upper three lie above the static.
    QCOMPARE(TickYs(two.grid), (QList<int>{188, 101, 13, -74, -162, -249}));
  }

  // Coordinates that fall just short of a whole number: the products are exact, so they truncate
  // downwards, while a label position rounded to a float first may reach the whole number.
  void truncationsSeeTheExactProducts() {
    // h = 100: ys = 0.8333333f; the minor tick 0.3 % lies 0.1f x 3 x ys x 20 = 4.99999996 up.
    const HistogramPlotLayout low = Layout(400, 110, 3.5f);
    QCOMPARE(low.axisY, 78);
    QCOMPARE(low.yMinorTicks[3].from.y(), 78 - 4);
    // h = 102: ys = 0.85000002f; the label of 10 % at 90 - 17.0000005, which rounds to 73.
    const HistogramPlotLayout label = Layout(400, 112, 30.0f);
    QCOMPARE(label.yLabels[1].bottom, 73);
    // w = 205: xs = 0.51785713f; level 56 lies 28.9999995 to the right of the vertical axis.
    const HistogramPlotLayout narrow = Layout(209, 220, 30.0f);
    QCOMPARE(narrow.bars[56].from.x(), 62 + 28);
  }

  // w = 200: xs = 0.5, labels 12.5 pixels apart; one is drawn only when more than 28 pixels lie
  // between it and the last one drawn.
  void horizontalLabelsTooCloseAreSkipped() {
    const HistogramPlotLayout p = Layout(204, 220, 30.0f);
    QCOMPARE(Texts(p.xLabels), (Labels{"  0", " 75", "150", "225"}));
    QCOMPARE(Column(p.xLabels, &PlotLabel::x), (QList<int>{47, 84, 122, 159}));
  }

  void tooSmallARectangleDrawsNothing_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("drawn");
    // The plot rectangle is the static less 4 pixels across and 10 down.
    QTest::newRow("200 x 100") << 204 << 110 << true;
    QTest::newRow("199 wide") << 203 << 110 << false;
    QTest::newRow("99 high") << 204 << 109 << false;
    QTest::newRow("empty static") << 0 << 0 << false;
  }

  void tooSmallARectangleDrawsNothing() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, drawn);
    const HistogramPlotLayout p = Layout(width, height, 30.0f, TwoBars());
    QCOMPARE(p.drawn, drawn);
    if (drawn) return;
    QVERIFY(p.bars.empty() && p.grid.empty() && p.xLabels.empty() && p.yMinorTicks.empty());
    if (width == 0) return;
    const QImage image = Render(width, height, TwoBars(), 30.0f);
    QImage untouched(width, height, QImage::Format_RGB32);
    untouched.fill(kBackground);
    QCOMPARE(image, untouched);
  }

  // Shares no histogram gives still leave every coordinate defined.
  void oddSharesGiveNoBar() {
    Percentages percent{};
    percent[10] = std::numeric_limits<float>::quiet_NaN();
    percent[20] = -std::numeric_limits<float>::infinity();
    percent[30] = 1e30f;
    const HistogramPlotLayout p = Layout(400, 220, 30.0f, percent);
    QCOMPARE(p.bars[10].to.y(), 188);
    QVERIFY(p.bars[20].to.y() > 188);
    QVERIFY(p.bars[30].to.y() < 0);
    Render(400, 220, percent, 30.0f);  // clipped to the image
  }

  // The painted pixels of the 400 x 220 layout above.
  void paintsAxesTicksGridAndBars() {
    const QImage image = Render(400, 220, TwoBars(), 30.0f);
    const auto at = [&](int x, int y) { return QColor(image.pixel(x, y)); };
    const QColor black(Qt::black), white(Qt::white), red(Qt::red);

    // Erased from 2, 8 to 398, 218 inclusive; nothing outside.
    QCOMPARE(at(2, 8), white);
    QCOMPARE(at(398, 218), white);
    QCOMPARE(at(1, 100), kBackground);
    QCOMPARE(at(399, 100), kBackground);
    QCOMPARE(at(200, 7), kBackground);
    QCOMPARE(at(200, 219), kBackground);

    // The dotted grid redraws the axis line: three pixels black, three white, from x = 62; the
    // last pixel of a line is not drawn.
    for (int x : {62, 63, 64, 68, 69, 70}) QCOMPARE(at(x, 188), black);
    for (int x : {65, 66, 67, 71, 72, 73}) QCOMPARE(at(x, 188), white);
    QCOMPARE(at(367, 188), white);
    QCOMPARE(at(368, 188), black);  // not the axis line's, which ends here, but the tick at 255
    QCOMPARE(at(369, 188), white);
    // Minor ticks are 2 pixels long, major ticks 4.
    QCOMPARE(at(68, 189), black);
    QCOMPARE(at(68, 190), white);
    QCOMPARE(at(92, 191), black);
    QCOMPARE(at(92, 192), white);
    QCOMPARE(at(66, 189), white);

    // The vertical axis runs from the axis line up to, not including, 13; the top major tick and
    // grid line are drawn at 13.
    QCOMPARE(at(62, 100), black);
    QCOMPARE(at(62, 14), black);
    QCOMPARE(at(62, 12), white);
    QCOMPARE(at(61, 164), black);  // minor tick at 7 %
    QCOMPARE(at(60, 164), white);
    QCOMPARE(at(59, 153), black);  // major tick at 10 %
    QCOMPARE(at(58, 153), white);
    QCOMPARE(at(100, 153), black);  // grid run 36..38 from the axis
    QCOMPARE(at(103, 153), white);

    // Bars start on the axis line; a 30 % bar is 105 pixels high.
    QCOMPARE(at(182, 188), red);
    QCOMPARE(at(182, 84), red);
    QCOMPARE(at(182, 82), white);
    QCOMPARE(at(302, 177), red);
    QCOMPARE(at(302, 176), white);
    QCOMPARE(at(63, 187), white);  // level 1 has no share: no bar
  }

  // Labels are black on white, with the bottom edge of their text cell at the given y.
  void labelsSitOnTheirBottomEdge() {
    const QImage image = Render(400, 220, TwoBars(), 30.0f);
    const QFontMetrics metrics(LabelFont());
    for (const PlotLabel& label : Layout(400, 220, 30.0f).yLabels) {
      const QRect cell(label.x, label.bottom - metrics.height(),
                       metrics.horizontalAdvance(label.text), metrics.height());
      bool inked = false;
      for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) {
          const QRgb pixel = image.pixel(x, y);
          inked = inked || IsDark(pixel);
          QCOMPARE(qRed(pixel), qBlue(pixel));  // black text on white, no other colour
        }
      QVERIFY2(inked, qPrintable(label.text));
      for (int x = cell.left(); x <= cell.right(); ++x)
        QCOMPARE(QColor(image.pixel(x, label.bottom)), QColor(Qt::white));
    }
  }
};

QTEST_MAIN(HistogramPlotTest)
#include "histogram_plot_test.moc"
