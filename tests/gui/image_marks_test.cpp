// Measuring part of an image: a selection dragged under zoom and scroll, its histogram and
// statistics in the panel, handles and Esc; the profile along a line with its CSV; copying and
// cropping the selected pixels; the marks through undo and a new image.
#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScrollBar>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/main_frame.h"
#include "dialogs/binary_dlg.h"
#include "drawing/profile_plot.h"
#include "gui_test_support.h"
#include "imagestore/imagestore.h"
#include "res/binary_dlg_template.h"
#include "res/resource.h"
#include "view/image_marks.h"
#include "view/measurement_panels.h"
#include "view/quno_doc.h"
#include "view/quno_view.h"

using namespace quno;
using namespace quno::testing;

namespace {

using Plane = std::vector<unsigned char>;

// Samples that tell every position apart within a few hundred pixels.
int GrayAt(int x, int y) {
  return (x * 3 + y * 5) % 256;
}
QRgb ColourAt(int x, int y) {
  return qRgb((x * 7) % 256, (y * 11) % 256, (x + 2 * y) % 256);
}

QString OpenPattern(Workspace& w, int width, int height, bool colour) {
  Plane gray, rgb;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      gray.push_back(static_cast<unsigned char>(GrayAt(x, y)));
      const QRgb c = ColourAt(x, y);
      rgb.insert(rgb.end(),
                 {static_cast<unsigned char>(qRed(c)), static_cast<unsigned char>(qGreen(c)),
                  static_cast<unsigned char>(qBlue(c))});
    }
  const QString name =
      QStringLiteral("%1 %2x%3.bmp").arg(colour ? "colour" : "gray").arg(width).arg(height);
  const QString path = colour ? WriteBmp(name, ColourBmp(width, height, rgb))
                              : WriteBmp(name, GrayBmp(width, height, gray));
  return w.open(path) ? path : QString();
}

void SendMouse(CQUNOView& view, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
  QWidget* viewport = view.viewport();
  QMouseEvent event(type, QPointF(at), QPointF(viewport->mapToGlobal(at)),
                    type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                    Qt::NoModifier);
  QApplication::sendEvent(viewport, &event);
}

// Drags with the left button through points of the viewport, the first pressed, the last released.
void Drag(CQUNOView& view, const QList<QPoint>& points) {
  SendMouse(view, QEvent::MouseButtonPress, points.front(), Qt::LeftButton);
  for (const QPoint& p : points.mid(1)) SendMouse(view, QEvent::MouseMove, p, Qt::LeftButton);
  SendMouse(view, QEvent::MouseButtonRelease, points.back(), Qt::NoButton);
  QCoreApplication::processEvents();
}

SelectionPanel& Selection(Workspace& w) {
  return *w.frame->findChild<SelectionPanel*>();
}
ProfilePanel& Profile(Workspace& w) {
  return *w.frame->findChild<ProfilePanel*>();
}
QString MarksPane(Workspace& w) {
  return w.frame->findChild<QLabel*>(QStringLiteral("marksInfo"))->text();
}

// The statistics worked out directly from the samples of a rectangle: sorted, summed in double.
struct Expected {
  std::vector<int> samples;  // sorted
  double mean = 0;
  double deviation = 0;
};
Expected ExpectedIn(const QRect& rect, int (*sample)(int, int)) {
  Expected e;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x) e.samples.push_back(sample(x, y));
  std::sort(e.samples.begin(), e.samples.end());
  double sum = 0;
  for (const int s : e.samples) sum += s;
  e.mean = sum / e.samples.size();
  double squares = 0;
  for (const int s : e.samples) squares += (s - e.mean) * (s - e.mean);
  e.deviation = std::sqrt(squares / e.samples.size());
  return e;
}

void CompareStatistics(const SampleStatistics& shown, const Expected& e) {
  QCOMPARE(shown.count, static_cast<std::int64_t>(e.samples.size()));
  QCOMPARE(shown.minimum, e.samples.front());
  QCOMPARE(shown.maximum, e.samples.back());
  QCOMPARE(shown.median, e.samples[(e.samples.size() - 1) / 2]);  // the lower middle
  // Summed here in double in another order: the last bits may differ.
  QVERIFY(std::abs(shown.mean - e.mean) < 1e-9);
  QVERIFY(std::abs(shown.standardDeviation - e.deviation) < 1e-9);
  std::array<int, 256> hist{};
  for (const int s : e.samples) ++hist[s];
  QCOMPARE(shown.histogram, hist);
}

ViewZoom ZoomTwo() {
  ViewZoom zoom;
  zoom.zoomIn();
  return zoom;
}

void SmallWindow(Workspace& w) {
  qobject_cast<QMdiSubWindow*>(w.view->parentWidget())->resize(360, 300);
  QCoreApplication::processEvents();
}

void Scroll(CQUNOView& view, QPoint to) {
  view.horizontalScrollBar()->setValue(to.x());
  view.verticalScrollBar()->setValue(to.y());
  QCOMPARE(QPoint(view.horizontalScrollBar()->value(), view.verticalScrollBar()->value()), to);
}

}  // namespace

class ImageMarksTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseTemporaryProfile(); }
  void init() { SetMarkTool(MarkTool::None); }

  // At 2 times, scrolled to (100, 60): a press at (21, 29) is content (121, 89), whose nearest
  // grid point is (61, 45) (60.5 and 44.5 rounded up); the release at (100, 70) is content
  // (200, 130), grid point (100, 65). The panel follows the drag live.
  void selectionDraggedAtZoomTwoOnAScrolledView() {
    Workspace w;
    QVERIFY(!OpenPattern(w, 400, 300, false).isEmpty());
    SmallWindow(w);
    CQUNOView& v = *w.view;
    v.ZoomAbout(ZoomTwo(), QPoint(0, 0));
    Scroll(v, QPoint(100, 60));
    QVERIFY(!w.frame->action(res::ID_EDIT_CROP)->isEnabled());
    QVERIFY(w.route(res::ID_VIEW_SELECT_RECT));
    QVERIFY(w.frame->action(res::ID_VIEW_SELECT_RECT)->isChecked());

    SendMouse(v, QEvent::MouseButtonPress, QPoint(21, 29), Qt::LeftButton);
    SendMouse(v, QEvent::MouseMove, QPoint(60, 50), Qt::LeftButton);
    QCoreApplication::processEvents();
    // Halfway: content (160, 110), grid point (80, 55).
    QCOMPARE(Selection(w).measured(), QRect(QPoint(61, 45), QPoint(79, 54)));
    QVERIFY(w.frame->findChild<QDockWidget*>(QStringLiteral("selectionDock"))->isVisible());
    SendMouse(v, QEvent::MouseMove, QPoint(100, 70), Qt::LeftButton);
    SendMouse(v, QEvent::MouseButtonRelease, QPoint(100, 70), Qt::NoButton);
    QCoreApplication::processEvents();

    const QRect expected(61, 45, 39, 20);
    QCOMPARE(v.marks().selection(), std::optional<QRect>(expected));
    QCOMPARE(MarksPane(w), QStringLiteral("选区 x=61, y=45, 39×20, 780 个像素"));
    QVERIFY(w.frame->action(res::ID_EDIT_CROP)->isEnabled());
    QCOMPARE(Selection(w).statistics().size(), std::size_t{1});
    const Expected e = ExpectedIn(expected, GrayAt);
    CompareStatistics(Selection(w).statistics()[0], e);
    QCOMPARE(Selection(w).cellText(0, 0), QStringLiteral("780"));
    QCOMPARE(Selection(w).cellText(3, 0), QString::number(e.mean, 'f', 3));
  }

  // A colour selection is measured per channel, each against its own samples.
  void colourSelectionPerChannel() {
    Workspace w;
    QVERIFY(!OpenPattern(w, 60, 40, true).isEmpty());
    w.view->SetSelection(QRect(5, 7, 13, 9));
    QCoreApplication::processEvents();
    QCOMPARE(Selection(w).statistics().size(), std::size_t{3});
    CompareStatistics(
        Selection(w).statistics()[0],
        ExpectedIn(QRect(5, 7, 13, 9), [](int x, int y) { return qRed(ColourAt(x, y)); }));
    CompareStatistics(
        Selection(w).statistics()[1],
        ExpectedIn(QRect(5, 7, 13, 9), [](int x, int y) { return qGreen(ColourAt(x, y)); }));
    CompareStatistics(
        Selection(w).statistics()[2],
        ExpectedIn(QRect(5, 7, 13, 9), [](int x, int y) { return qBlue(ColourAt(x, y)); }));
  }

  // Handles move the edges they sit on, a drag inside moves the selection within the image, a
  // click beside it clears it, and so does Esc.
  void handlesInsideAndEsc() {
    Workspace w;
    QVERIFY(!OpenPattern(w, 200, 150, false).isEmpty());
    CQUNOView& v = *w.view;
    QVERIFY(w.route(res::ID_VIEW_SELECT_RECT));
    Drag(v, {QPoint(10, 10), QPoint(30, 20), QPoint(50, 40)});
    QCOMPARE(v.marks().selection(), std::optional<QRect>(QRect(10, 10, 40, 30)));
    // The bottom right handle sits on (50, 40).
    Drag(v, {QPoint(50, 40), QPoint(55, 45), QPoint(60, 42)});
    QCOMPARE(v.marks().selection(), std::optional<QRect>(QRect(10, 10, 50, 32)));
    // The left edge's handle, dragged past the right edge: the selection turns over.
    Drag(v, {QPoint(10, 26), QPoint(40, 26), QPoint(70, 26)});
    QCOMPARE(v.marks().selection(), std::optional<QRect>(QRect(60, 10, 10, 32)));
    // Inside: moved, but not beyond the image's right edge.
    Drag(v, {QPoint(65, 20), QPoint(150, 25), QPoint(300, 30)});
    QCOMPARE(v.marks().selection(), std::optional<QRect>(QRect(190, 20, 10, 32)));
    Drag(v, {QPoint(20, 100), QPoint(21, 100)});  // a click beside it
    QCOMPARE(v.marks().selection(), std::nullopt);

    v.SetSelection(QRect(1, 2, 3, 4));
    v.setFocus();
    QTest::keyClick(&v, Qt::Key_Escape);
    QCOMPARE(v.marks().selection(), std::nullopt);
    QCOMPARE(MarksPane(w), QString());
  }

  void profileAlongALine_data() {
    QTest::addColumn<bool>("colour");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QList<QPoint>>("pixels");  // worked by hand
    QTest::newRow("gray, horizontal")
        << false << QPoint(10, 20) << QPoint(14, 20)
        << QList<QPoint>{{10, 20}, {11, 20}, {12, 20}, {13, 20}, {14, 20}};
    QTest::newRow("gray, diagonal") << false << QPoint(9, 9) << QPoint(5, 5)
                                    << QList<QPoint>{{9, 9}, {8, 8}, {7, 7}, {6, 6}, {5, 5}};
    QTest::newRow("colour, diagonal") << true << QPoint(3, 12) << QPoint(7, 8)
                                      << QList<QPoint>{{3, 12}, {4, 11}, {5, 10}, {6, 9}, {7, 8}};
  }

  // The plot holds the samples on the line's pixels, from its start; the pointer reads one out,
  // and "复制" and "保存为 CSV" give index, x, y and the value (or the three channels).
  void profileAlongALine() {
    QFETCH(bool, colour);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QList<QPoint>, pixels);
    Workspace w;
    QVERIFY(!OpenPattern(w, 40, 30, colour).isEmpty());
    QVERIFY(w.route(res::ID_VIEW_LINE_PROFILE));
    CQUNOView& v = *w.view;
    // 1:1, not scrolled: the centre of a pixel is half a pixel in.
    Drag(v, {from, (from + to) / 2, to});
    QCOMPARE(v.marks().line(), std::optional<QLine>(QLine(from, to)));

    const ProfilePanel::Profile& profile = Profile(w).profile();
    QCOMPARE(static_cast<qsizetype>(profile.points.size()), pixels.size());
    QStringList csv = {colour ? "index,x,y,red,green,blue" : "index,x,y,value"};
    for (qsizetype i = 0; i < pixels.size(); ++i) {
      const QPoint p = pixels[i];
      QCOMPARE(QPoint(profile.points[i].x, profile.points[i].y), p);
      const QRgb c = ColourAt(p.x(), p.y());
      const std::vector<int> values = colour ? std::vector<int>{qRed(c), qGreen(c), qBlue(c)}
                                             : std::vector<int>{GrayAt(p.x(), p.y())};
      QCOMPARE(profile.channels.size(), values.size());
      QString row = QStringLiteral("%1,%2,%3").arg(i).arg(p.x()).arg(p.y());
      for (std::size_t c2 = 0; c2 < values.size(); ++c2) {
        QCOMPARE(int(profile.channels[c2][i]), values[c2]);
        row += QStringLiteral(",%1").arg(values[c2]);
      }
      csv << row;
    }
    const QString text = csv.join('\n') + '\n';

    // The mouse over the plot at the third sample.
    QWidget* plot = Profile(w).plot();
    const QFontMetrics metrics(plot->font());
    const ProfilePlotLayout layout =
        LayoutProfilePlot(plot->rect(), static_cast<int>(pixels.size()),
                          {metrics.horizontalAdvance(QLatin1Char('0')), metrics.height()});
    const QPoint over(static_cast<int>(layout.xOf(2)), layout.plot.center().y());
    QMouseEvent move(QEvent::MouseMove, QPointF(over), QPointF(plot->mapToGlobal(over)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(plot, &move);
    const QPoint third = pixels[2];
    const QRgb c = ColourAt(third.x(), third.y());
    QCOMPARE(
        Profile(w).pointerText(),
        QStringLiteral("序号 2：x=%1, y=%2  ").arg(third.x()).arg(third.y()) +
            (colour ? QStringLiteral("R=%1 G=%2 B=%3").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c))
                    : QStringLiteral("灰度=%1").arg(GrayAt(third.x(), third.y()))));
    QCOMPARE(v.PointedPixel(), std::optional<QPoint>(third));

    Profile(w).copyToClipboard();
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
    const QString path = QDir(TempDir()).filePath(QStringLiteral("profile.csv"));
    FileChooserScript chooser({path});
    QVERIFY(Profile(w).saveAsCsv());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()), text);
  }

  // A line of one pixel: at 2 times, dragged out of pixel (7, 7) and back into it.
  void profileOfOnePixel() {
    Workspace w;
    QVERIFY(!OpenPattern(w, 20, 20, false).isEmpty());
    w.view->ZoomAbout(ZoomTwo(), QPoint(0, 0));
    QVERIFY(w.route(res::ID_VIEW_LINE_PROFILE));
    Drag(*w.view, {QPoint(14, 14), QPoint(17, 14), QPoint(15, 15)});
    QCOMPARE(w.view->marks().line(), std::optional<QLine>(QLine(7, 7, 7, 7)));
    QCOMPARE(Profile(w).profile().channels,
             (std::vector<Plane>{{static_cast<unsigned char>(GrayAt(7, 7))}}));
  }

  void cropOpensTheSelectedPixelsAndSavesThem_data() {
    QTest::addColumn<bool>("colour");
    QTest::newRow("gray") << false;
    QTest::newRow("colour") << true;
  }

  // "裁剪为新窗口": a new, unsaved window with exactly the selected pixels and a history of its
  // own; "保存" asks for a name and writes them; the original keeps its image and selection.
  void cropOpensTheSelectedPixelsAndSavesThem() {
    QFETCH(bool, colour);
    Workspace w;
    const QString path = OpenPattern(w, 50, 40, colour);
    QVERIFY(!path.isEmpty());
    CQUNOView* original = w.view;
    const StoreState before = CaptureStore();
    const QRect rect(7, 5, 11, 6);
    original->SetSelection(rect);
    QVERIFY(w.route(res::ID_EDIT_CROP));
    CQUNOView* crop = w.frame->activeView();
    QVERIFY(crop != original);
    const QString name = QFileInfo(path).fileName();
    QCOMPARE(crop->parentWidget()->windowTitle().remove(QStringLiteral("[*]")),
             name + QStringLiteral(" 的裁剪"));
    const StoreState cut = CaptureStore();
    QCOMPARE(QSize(cut.width, cut.height), rect.size());
    QCOMPARE(cut.type, colour ? 24 : 8);
    QCOMPARE(cut.fileName, QString());
    for (int y = 0; y < rect.height(); ++y)
      for (int x = 0; x < rect.width(); ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * rect.width() + x;
        const QRgb c = ColourAt(rect.x() + x, rect.y() + y);
        if (colour)
          QCOMPARE(qRgb(cut.red[i], cut.green[i], cut.blue[i]), c);
        else
          QCOMPARE(int(cut.gray[i]), GrayAt(rect.x() + x, rect.y() + y));
      }
    // Its history starts here, and no file holds the image yet.
    QVERIFY(!crop->history().stack().canUndo());
    QVERIFY(crop->GetDocument()->IsModified());

    const QString saved = QDir(TempDir()).filePath(QStringLiteral("crop.bmp"));
    FileChooserScript chooser({saved});
    QVERIFY(w.route(res::ID_FILE_SAVE));
    QCOMPARE(chooser.asked(), 1);
    const bmp::Image file = ReadBmp(saved);
    QCOMPARE(QSize(file.width, file.height), rect.size());
    if (colour) {
      Plane rgb;
      for (std::size_t i = 0; i < cut.red.size(); ++i)
        rgb.insert(rgb.end(), {cut.red[i], cut.green[i], cut.blue[i]});
      QCOMPARE(file.rgb, rgb);
    } else {
      QCOMPARE(file.indices, cut.gray);
    }
    QCOMPARE(CaptureStore().fileName, saved);
    QCOMPARE(crop->parentWidget()->windowTitle().remove(QStringLiteral("[*]")),
             QStringLiteral("crop.bmp"));
    QVERIFY(!crop->GetDocument()->IsModified());

    w.frame->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(original->parentWidget()));
    QCoreApplication::processEvents();
    QCOMPARE(CaptureStore(), before);
    QCOMPARE(original->marks().selection(), std::optional<QRect>(rect));
  }

  // "复制" with a selection puts the selected pixels on the clipboard.
  void copyOfTheSelection() {
    Workspace w;
    QVERIFY(!OpenPattern(w, 30, 20, true).isEmpty());
    w.view->SetSelection(QRect(4, 3, 5, 2));
    QVERIFY(w.route(res::ID_EDIT_COPY));
    const QImage copied = QGuiApplication::clipboard()->image();
    QCOMPARE(copied.size(), QSize(5, 2));
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 5; ++x)
        QCOMPARE(copied.pixel(x, y) | 0xFF000000u, ColourAt(4 + x, 3 + y));
  }

  // Operations still work on the whole image; undo and redo keep the marks, whose measurements
  // follow the picture; another image in the window clears them.
  void marksThroughOperationsUndoAndANewImage() {
    Workspace w;
    QVERIFY(!OpenPattern(w, 64, 48, false).isEmpty());
    CQUNOView& v = *w.view;
    const QRect rect(10, 10, 20, 10);
    v.SetSelection(rect);
    v.SetProfileLine(QLine(0, 0, 63, 47));
    QCoreApplication::processEvents();
    const SampleStatistics original = Selection(w).statistics()[0];
    WorkModal<CBinaryDlg>([&] { w.route(res::ID_BINARIZE); },
                          [](CBinaryDlg& dlg) {
                            Click(dlg, res::IDC_BINARY_RUN);
                            Click(dlg, fw::IDCANCEL);
                          });
    QCoreApplication::processEvents();
    // The whole image is binarized, not only the selection.
    const Plane shown = StoreGray();
    QVERIFY(std::all_of(shown.begin(), shown.end(),
                        [](unsigned char s) { return s == 0 || s == 255; }));
    QCOMPARE(v.marks().selection(), std::optional<QRect>(rect));
    // The panel measures the new picture once it has been painted.
    QTRY_COMPARE(Selection(w).statistics()[0].maximum, 255);
    QVERIFY(w.route(res::ID_EDIT_UNDO));
    QCOMPARE(v.marks().selection(), std::optional<QRect>(rect));
    QTRY_COMPARE(Selection(w).statistics()[0].histogram, original.histogram);
    QCOMPARE(Profile(w).profile().points.size(), std::size_t{64});

    QVERIFY(!OpenPattern(w, 20, 10, false).isEmpty());
    QCOMPARE(v.marks().selection(), std::nullopt);
    QCOMPARE(v.marks().line(), std::nullopt);
    QVERIFY(!w.frame->findChild<QDockWidget*>(QStringLiteral("selectionDock"))->isVisible());
  }

  // The plot's mapping between samples and pixels, worked by hand: a client of 330 x 220 with
  // digits 7 wide and lines 12 high leaves the curves 3 * 7 + 4 + 8 = 33 pixels on the left and
  // 12 + 4 + 4 below, 287 wide; 41 samples from its left to its right edge, 286 / 40 = 7.15 apart.
  void profilePlotMapping() {
    const ProfilePlotLayout p = LayoutProfilePlot(QRect(0, 0, 330, 220), 41, {7, 12});
    QVERIFY(p.drawn);
    QCOMPARE(p.plot, QRect(QPoint(33, 8), QPoint(319, 199)));
    QCOMPARE(p.xOf(0), 33.0);
    QCOMPARE(p.xOf(40), 319.0);
    QCOMPARE(p.yOf(255), 8.0);
    QCOMPARE(p.yOf(0), 199.0);
    QCOMPARE(p.indexAt(33 + 7.15 * 20 - 3.5), 20);
    QCOMPARE(p.indexAt(33 + 7.15 * 20 + 3.5), 20);
    QCOMPARE(p.indexAt(28), -1);
    QCOMPARE(p.indexAt(324), -1);
    // Labels of two digits take 28 pixels each: 0, 5, ..., 40 fit in 287, every 2 do not.
    QCOMPARE(p.xStep, 5);
    QVERIFY(!LayoutProfilePlot(QRect(0, 0, 330, 220), 0, {7, 12}).drawn);
  }
};

QTEST_MAIN(ImageMarksTest)
#include "image_marks_test.moc"
