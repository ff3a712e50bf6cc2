// The image commands of the view, chosen through the main frame: what each one needs, what it
// says when that is missing, what it does when it runs, and the direct gray operations when the
// store's image has changed behind the view.
#include <QtTest>
#include <random>
#include <vector>

#include "app/main_frame.h"
#include "dialogs/differen_dlg.h"
#include "dialogs/hough_trans_dlg.h"
#include "gui_test_support.h"
#include "imagestore/imagestore.h"
#include "operations/gray.h"
#include "operations/planes.h"
#include "res/resource.h"
#include "view/quno_view.h"

using namespace quno;
using namespace quno::testing;

namespace {

using quno::Plane;

enum class Kind { None, G1, G2, G3, C1, C2 };
enum class Shown { NoImage, Gray, Colour, FourBit };
// What a command does once its checks pass. SetsLoaded: sets m_bLoaded, then a modal dialog.
enum class Action { Nothing, Modal, Modeless, Message, Direct, ToGray, SetsLoaded };

struct ImageCommand {
  int id;
  const char* name;
  Kind kind;
  Action action;
  int dialog = 0;                 // template of a modal or modeless dialog
  const char* message = nullptr;  // the one message of a command that runs
};

const char* const kFourierNote = "注意：图像的长和宽必须是2的次方。";

const ImageCommand kCommands[] = {
    {res::ID_COLOR_TO_GRAY, "colour to gray", Kind::C2, Action::ToGray},
    {res::ID_BINARIZE, "binarization", Kind::G1, Action::Modal, 9},
    {res::ID_HISTOGRAM, "histogram", Kind::G1, Action::Modal, 311},
    {res::ID_DIFFERENTIAL, "differential", Kind::G2, Action::Modeless, 313},
    {res::ID_THINNING, "thinning", Kind::G2, Action::Direct},
    {res::ID_MOVING_AVERAGE, "moving average", Kind::G2, Action::Direct},
    {res::ID_MEDIAN, "median", Kind::G2, Action::Direct},
    {res::ID_DILATION, "dilation", Kind::G2, Action::Direct},
    {res::ID_EROSION, "erosion", Kind::G2, Action::Direct},
    {res::ID_FEATURE_EXTRACTION, "feature extraction", Kind::G2, Action::Modal, 315},
    {res::ID_COLOR_TRANSFORM, "colour transform", Kind::C1, Action::Modal, 316},
    {res::ID_COLOR_SEGMENTATION, "colour segmentation", Kind::C1, Action::Modal, 318},
    {res::ID_IMAGE_SYNTHESIS, "image compositing", Kind::None, Action::SetsLoaded, 319},
    {res::ID_GEOMETRIC, "geometric", Kind::G3, Action::Modal, 320},
    {res::ID_HOUGH, "Hough", Kind::G1, Action::Modeless, 321},
    {res::ID_FOURIER, "Fourier", Kind::G3, Action::Modal, 322, kFourierNote},
    {res::ID_WAVELET, "wavelet", Kind::G3, Action::Modal, 323},
    {res::ID_PATTERN_RECOGNITION, "pattern recognition", Kind::G2, Action::Modal, 324},
};

// The refusals of each kind: with no image, and with an image of the wrong type.
struct Refusals {
  const char* notLoaded;  // nullptr: nothing happens
  const char* wrongType;
  int neededType;
};

Refusals RefusalsOf(Kind kind) {
  switch (kind) {
    case Kind::G1:
      return {"请读入灰度图像。", "该命令只能处理灰度图像。", kGrayImageType};
    case Kind::G2:
      return {nullptr, "该命令只能处理灰度图像。", kGrayImageType};
    case Kind::G3:
      return {"请预先读入灰度图像。", "请读入一幅灰度图象。", kGrayImageType};
    case Kind::C1:
      return {"请预先读入彩色图像。", "请读入一幅彩色图象。", kColourImageType};
    case Kind::C2:
      return {"请预先读入彩色图像。", nullptr, kColourImageType};
    case Kind::None:
      break;
  }
  return {nullptr, nullptr, 0};
}

int TypeOf(Shown shown) {
  switch (shown) {
    case Shown::Gray:
      return kGrayImageType;
    case Shown::Colour:
      return kColourImageType;
    case Shown::FourBit:
      return 4;
    case Shown::NoImage:
      break;
  }
  return 0;
}

// A binary picture with some structure, so that every gray operation changes something.
Plane BinaryPattern(int width, int height, unsigned seed) {
  std::mt19937 random(seed);
  Plane plane(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const bool block = x > width / 4 && x < 3 * width / 4 && y > height / 4 && y < 3 * height / 4;
      plane[y * width + x] = (block || random() % 5 == 0) ? 255 : 0;
    }
  return plane;
}

Plane ColourPattern(int width, int height) {
  Plane rgb(static_cast<std::size_t>(width) * height * 3);
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<unsigned char>(i * 37 % 251);
  return rgb;
}

QString ImageFileOf(Shown shown) {
  switch (shown) {
    case Shown::Gray:
      return WriteBmp("gray16.bmp", GrayBmp(16, 16, BinaryPattern(16, 16, 1)));
    case Shown::Colour:
      return WriteBmp("colour16.bmp", ColourBmp(16, 16, ColourPattern(16, 16)));
    case Shown::FourBit:
      return WriteBmp("four16.bmp", FourBitBmp(16, 16));
    case Shown::NoImage:
      break;
  }
  return {};
}

DirectOperation OperationOf(int id) {
  switch (id) {
    case res::ID_THINNING:
      return DirectOperation::Thinning;
    case res::ID_MOVING_AVERAGE:
      return DirectOperation::MovingAverage;
    case res::ID_MEDIAN:
      return DirectOperation::Median;
    case res::ID_DILATION:
      return DirectOperation::Dilation;
  }
  return DirectOperation::Erosion;
}

// The command's recipe on a plane.
Plane Direct(int id, const Plane& in, int xsize, int ysize) {
  Plane out(in.size());
  RunDirect(PlaneView(in, xsize, ysize), OperationOf(id), out.data());
  return out;
}

// The interior of a plane: the gray operations define nothing on the frame.
Plane Interior(const Plane& plane, int width, int height) {
  Plane inner;
  for (int y = 1; y < height - 1; ++y)
    for (int x = 1; x < width - 1; ++x) inner.push_back(plane[y * width + x]);
  return inner;
}

}  // namespace

Q_DECLARE_METATYPE(Shown)

class ViewCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseTemporaryProfile(); }

  void checksComeFirst_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<Shown>("shown");
    const std::pair<Shown, const char*> images[] = {{Shown::NoImage, "no image"},
                                                    {Shown::Gray, "gray"},
                                                    {Shown::Colour, "colour"},
                                                    {Shown::FourBit, "4-bit"}};
    for (std::size_t c = 0; c < std::size(kCommands); ++c)
      for (const auto& [shown, name] : images)
        QTest::addRow("%d %s, %s", kCommands[c].id, kCommands[c].name, name)
            << static_cast<int>(c) << shown;
  }

  // Every image command against every kind of image: the refusal texts of its kind, or what it
  // does when its checks pass; a refusal changes nothing at all.
  void checksComeFirst() {
    QFETCH(int, command);
    QFETCH(Shown, shown);
    const ImageCommand& cmd = kCommands[command];
    Workspace w;
    if (shown != Shown::NoImage) QVERIFY(w.open(ImageFileOf(shown)));
    QCOMPARE(w.view->m_bLoaded, shown != Shown::NoImage);
    QCOMPARE(GetImageType(), TypeOf(shown));

    const Refusals refusals = RefusalsOf(cmd.kind);
    const bool runs =
        cmd.kind == Kind::None || (shown != Shown::NoImage && TypeOf(shown) == refusals.neededType);
    QStringList expectedMessages;
    if (!runs) {
      const char* text = shown == Shown::NoImage ? refusals.notLoaded : refusals.wrongType;
      if (text) expectedMessages << QString::fromUtf8(text);
    } else if (cmd.message) {
      expectedMessages << QString::fromUtf8(cmd.message);
    }

    const StoreState storeBefore = CaptureStore();
    const ViewState viewBefore = CaptureView(*w.view);
    MessageRecorder messages;
    const QList<int> modals = RunClosingModals([&] { QVERIFY(w.route(cmd.id)); });
    QCOMPARE(messages.texts(), expectedMessages);

    const Action action = runs ? cmd.action : Action::Nothing;
    const bool modal = action == Action::Modal || action == Action::SetsLoaded;
    QCOMPARE(modals, modal ? QList<int>{cmd.dialog} : QList<int>{});
    // The view's modeless dialogs whose window the command opened.
    QList<int> modeless;
    for (fw::Dialog* dialog : {static_cast<fw::Dialog*>(w.view->m_pDifferenDlg.get()),
                               static_cast<fw::Dialog*>(w.view->m_pHoughDlg.get())}) {
      if (!dialog || !dialog->IsWindow()) continue;
      modeless << dialog->Template().id;
      dialog->DestroyWindow();
    }
    QCOMPARE(modeless, action == Action::Modeless ? QList<int>{cmd.dialog} : QList<int>{});

    switch (action) {
      case Action::Nothing:
      case Action::Message:
      case Action::Modeless:
        QCOMPARE(CaptureStore(), storeBefore);
        QCOMPARE(CaptureView(*w.view), viewBefore);
        break;
      case Action::Modal:
        break;  // what a dialog does is its own affair
      case Action::SetsLoaded: {
        QCOMPARE(CaptureStore(), storeBefore);
        ViewState expected = viewBefore;
        expected.loaded = true;
        QCOMPARE(CaptureView(*w.view), expected);
        break;
      }
      case Action::ToGray: {
        const StoreState after = CaptureStore();
        QCOMPARE(after.type, kGrayImageType);
        QCOMPARE(after.gray, storeBefore.gray);
        QCOMPARE(w.view->m_pImage, after.gray);
        break;
      }
      case Action::Direct: {
        // The view's plane holds the input; the store holds the operation's result.
        const StoreState after = CaptureStore();
        QCOMPARE(after.type, kGrayImageType);
        QCOMPARE(after.width, 16);
        QCOMPARE(after.height, 16);
        QCOMPARE(w.view->m_pImage, storeBefore.gray);
        const Plane expected = Direct(cmd.id, storeBefore.gray, 16, 16);
        QCOMPARE(Interior(after.gray, 16, 16), Interior(expected, 16, 16));
        QVERIFY(after.gray != storeBefore.gray);
        break;
      }
    }
  }

  void differentialOpensOneWindowOnly() {
    Workspace w;
    QVERIFY(w.open(ImageFileOf(Shown::Gray)));
    MessageRecorder messages;
    QVERIFY(w.route(res::ID_DIFFERENTIAL));
    QDialog* first = w.view->m_pDifferenDlg->GetSafeHwnd();
    QVERIFY(first);
    QVERIFY(first->isVisible());
    QVERIFY(w.route(res::ID_DIFFERENTIAL));
    QCOMPARE(w.view->m_pDifferenDlg->GetSafeHwnd(), first);
    QCOMPARE(w.view->findChildren<fw::DialogWindow*>().size(), 1);
    QVERIFY(messages.texts().isEmpty());
    // Closing destroys the window only; the next command creates it again on the same object.
    CDifferenDlg* object = w.view->m_pDifferenDlg.get();
    object->DestroyWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!object->IsWindow());
    QVERIFY(w.route(res::ID_DIFFERENTIAL));
    QCOMPARE(w.view->m_pDifferenDlg.get(), object);
    QVERIFY(object->IsWindow());
    object->DestroyWindow();
  }

  void fourierNotesPowersOfTwoWhateverTheSize_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("16 x 16") << 16 << 16;
    QTest::newRow("10 x 6") << 10 << 6;
    QTest::newRow("256 x 200") << 256 << 200;
  }

  void fourierNotesPowersOfTwoWhateverTheSize() {
    QFETCH(int, width);
    QFETCH(int, height);
    Workspace w;
    QVERIFY(
        w.open(WriteBmp("fourier.bmp", GrayBmp(width, height, BinaryPattern(width, height, 2)))));
    MessageRecorder messages;
    QCOMPARE(RunClosingModals([&] { QVERIFY(w.route(res::ID_FOURIER)); }), QList<int>{322});
    QCOMPARE(messages.texts(), QStringList{kFourierNote});
  }

  void waveletWantsASquareImage_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QList<int>>("dialogs");
    const QStringList notSquare{"请读入一幅长和宽相等的灰度图象。"};
    QTest::newRow("256 x 200") << 256 << 200 << notSquare << QList<int>{};
    QTest::newRow("200 x 256") << 200 << 256 << notSquare << QList<int>{};
    QTest::newRow("64 x 64") << 64 << 64 << QStringList{} << QList<int>{323};
  }

  void waveletWantsASquareImage() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QStringList, messages);
    QFETCH(QList<int>, dialogs);
    Workspace w;
    QVERIFY(
        w.open(WriteBmp("wavelet.bmp", GrayBmp(width, height, BinaryPattern(width, height, 3)))));
    const StoreState before = CaptureStore();
    MessageRecorder recorder;
    QCOMPARE(RunClosingModals([&] { QVERIFY(w.route(res::ID_WAVELET)); }), dialogs);
    QCOMPARE(recorder.texts(), messages);
    // The dialog shows nothing until a button is pressed.
    QCOMPARE(CaptureStore(), before);
  }

  // Compositing runs with no image: afterwards the view no longer draws the banner. Until an
  // image is loaded it shows the workspace's dark ground, not a white page.
  void compositingWithoutAnImageEndsTheBanner() {
    Workspace w;
    QVERIFY(!w.view->m_bLoaded);
    const QColor banner(0, 0, 255);
    QCOMPARE(w.view->viewport()->grab().toImage().pixelColor(5, 5), banner);
    MessageRecorder messages;
    const QList<int> modals = RunClosingModals([&] { QVERIFY(w.route(res::ID_IMAGE_SYNTHESIS)); });
    QCOMPARE(modals, QList<int>{319});
    QVERIFY(messages.texts().isEmpty());
    QVERIFY(w.view->m_bLoaded);
    const QColor ground = w.view->palette().color(QPalette::Dark);
    QCOMPARE(w.view->viewport()->grab().toImage().pixelColor(5, 5), ground);
  }

  void directOperationsFollowTheStore_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("before");
    for (int id : {res::ID_THINNING, res::ID_MOVING_AVERAGE, res::ID_MEDIAN, res::ID_DILATION,
                   res::ID_EROSION}) {
      // A smaller and a larger gray image than the one the view opened.
      QTest::addRow("%d after a larger gray image", id) << id << "gray 40 x 30";
      QTest::addRow("%d after a smaller gray image", id) << id << "gray 6 x 5";
      // The view never had a gray plane.
      QTest::addRow("%d after a colour image", id) << id << "colour";
      // Compositing shows an image that the view never read.
      QTest::addRow("%d after compositing", id) << id << "compositing";
    }
  }

  // The store's image changes size behind the view (compositing, the store loading a file of
  // its own): a direct operation works on the store's image at its size, and the view's size
  // follows the store's.
  void directOperationsFollowTheStore() {
    QFETCH(int, command);
    QFETCH(QString, before);
    Workspace w;
    if (before == "gray 40 x 30")
      QVERIFY(w.open(WriteBmp("g40.bmp", GrayBmp(40, 30, BinaryPattern(40, 30, 4)))));
    else if (before == "gray 6 x 5")
      QVERIFY(w.open(WriteBmp("g6.bmp", GrayBmp(6, 5, BinaryPattern(6, 5, 5)))));
    else if (before == "colour")
      QVERIFY(w.open(WriteBmp("c.bmp", ColourBmp(9, 7, ColourPattern(9, 7)))));
    else
      RunClosingModals([&] { QVERIFY(w.route(res::ID_IMAGE_SYNTHESIS)); });

    const Plane input = BinaryPattern(23, 17, 6);
    QVERIFY(Load_original_image(WriteBmp("behind.bmp", GrayBmp(23, 17, input))));
    MessageRecorder messages;
    QVERIFY(w.route(command));
    QVERIFY(messages.texts().isEmpty());

    QCOMPARE(GetXSize(), 23);
    QCOMPARE(GetYSize(), 17);
    QCOMPARE(w.view->m_xsize, 23);
    QCOMPARE(w.view->m_ysize, 17);
    QCOMPARE(w.view->m_pImage, input);
    const Plane expected = Direct(command, input, 23, 17);
    QCOMPARE(Interior(StoreGray(), 23, 17), Interior(expected, 23, 17));
  }

  // Operations chain: each works on what the one before it showed.
  void directOperationsChain() {
    Workspace w;
    const Plane input = BinaryPattern(20, 20, 7);
    QVERIFY(w.open(WriteBmp("chain.bmp", GrayBmp(20, 20, input))));
    QVERIFY(w.route(res::ID_DILATION));
    const Plane dilated = StoreGray();
    QVERIFY(w.route(res::ID_EROSION));
    QCOMPARE(w.view->m_pImage, dilated);
    const Plane expected = Direct(res::ID_EROSION, dilated, 20, 20);
    QCOMPARE(Interior(StoreGray(), 20, 20), Interior(expected, 20, 20));
  }
};

QTEST_MAIN(ViewCommandsTest)
#include "view_commands_test.moc"
