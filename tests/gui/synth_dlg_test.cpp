// The compositing dialog driven through its controls: images loaded through the file chooser,
// each key and composite compared with the kernels called directly, the enabling of the display
// radios, the refusals, and the awkward paths: a cancelled choice, a refused image, keys left from
// an earlier foreground, files that changed size on disk, typed text, tiny images, short memory.
// The chain on the blue-screen samples runs through the menu command.
#include <QtTest>
#include <vector>

#include "dialogs/synth_dlg.h"
#include "gui_test_support.h"
#include "imagestore/allocation.h"
#include "imagestore/imagestore.h"
#include "operations/colour.h"
#include "operations/planes.h"
#include "res/resource.h"
#include "res/synth_dlg_template.h"
#include "view/quno_view.h"

using namespace quno;
using namespace quno::res;
using namespace quno::testing;

namespace {

using quno::Plane;

const QString kNeedColour = "请读入彩色图像。";
const QString kNeedOneSize = "请读入两副大小相同的图像。";
const QString kOutOfMemory = "内存不足，无法完成该操作。";
const QString kNotAnInteger = "请输入一个整数。";

// A colour picture as three planes.
struct RgbPicture {
  int width = 0;
  int height = 0;
  Plane r, g, b;
  bool operator==(const RgbPicture&) const = default;
};

// Colours that the keys tell apart at their defaults: the backdrop's blue, white (hard 255, soft
// 23), yellow, a colour on the soft ramp, and a mix of others, shifted by seed.
RgbPicture MakePicture(int width, int height, int seed) {
  static const unsigned char colours[][3] = {
      {0, 0, 255},    {255, 255, 255}, {255, 255, 0},  {200, 100, 50}, {30, 60, 200},
      {120, 90, 100}, {0, 0, 0},       {90, 200, 140}, {10, 20, 120},  {250, 10, 160},
  };
  RgbPicture p{width, height, {}, {}, {}};
  const int count = width * height;
  for (int i = 0; i < count; ++i) {
    const unsigned char* c = colours[(i * 7 + seed) % 10];
    p.r.push_back(static_cast<unsigned char>(c[0] ^ (seed * 3 & 7)));
    p.g.push_back(static_cast<unsigned char>(c[1] ^ (i & 3)));
    p.b.push_back(static_cast<unsigned char>(c[2] ^ (seed & 1)));
  }
  return p;
}

QString WritePicture(const QString& name, const RgbPicture& p) {
  Plane rgb;
  for (std::size_t i = 0; i < p.r.size(); ++i) rgb.insert(rgb.end(), {p.r[i], p.g[i], p.b[i]});
  return WriteBmp(name, ColourBmp(p.width, p.height, rgb));
}

RgbPicture FromBmp(const QString& path) {
  const bmp::Image image = ReadBmp(path);
  RgbPicture p{image.width, image.height, {}, {}, {}};
  for (std::size_t i = 0; i < image.rgb.size(); i += 3) {
    p.r.push_back(image.rgb[i]);
    p.g.push_back(image.rgb[i + 1]);
    p.b.push_back(image.rgb[i + 2]);
  }
  return p;
}

ColourView ViewOf(const RgbPicture& picture) {
  return ColourView(picture.r.data(), picture.g.data(), picture.b.data(), picture.width,
                    picture.height);
}

Plane Hard(const RgbPicture& fore, int threshold) {
  Plane key(fore.r.size());
  ComputeKey(ViewOf(fore), KeyKind::Hard, {threshold, 0, 0}, key.data());
  return key;
}

Plane Soft(const RgbPicture& fore, int lower, int upper) {
  Plane key(fore.r.size());
  ComputeKey(ViewOf(fore), KeyKind::Soft, {0, lower, upper}, key.data());
  return key;
}

// The two composites: by the key, and without the border.
enum Composite { KeyComposite, KeyCompositeNoBorder };

RgbPicture Composed(Composite composite, const RgbPicture& f, const RgbPicture& b,
                    const Plane& key) {
  RgbPicture out{f.width, f.height, Plane(key.size()), Plane(key.size()), Plane(key.size())};
  CompositeByKey(ViewOf(f), ViewOf(b), key.data(), composite == KeyCompositeNoBorder, out.r.data(),
                 out.g.data(), out.b.data());
  return out;
}

RgbPicture StorePicture() {
  const StoreState s = CaptureStore();
  return {s.width, s.height, s.red, s.green, s.blue};
}

// The store shows a gray key of the picture's size.
void VerifyStoreShowsKey(const Plane& key, int width, int height) {
  const StoreState s = CaptureStore();
  QCOMPARE(s.type, kGrayImageType);
  QCOMPARE(QSize(s.width, s.height), QSize(width, height));
  QCOMPARE(s.gray, key);
}

constexpr int kDisplayRadios[] = {IDC_SYNTH_SHOW_FORE,      IDC_SYNTH_SHOW_BACK,
                                  IDC_SYNTH_SOFT_KEY,       IDC_SYNTH_SOFT_COMPOSITE,
                                  IDC_SYNTH_SOFT_NO_BORDER, IDC_SYNTH_HARD_KEY,
                                  IDC_SYNTH_HARD_COMPOSITE};

// The dialog opened on a stand-in view, recording the sizes it fits the view to.
struct Synth {
  QList<QSize> fits;
  OpenDialog<CSynthDlg> d{CSynthDlg::FitToImage([this](int x, int y) { fits << QSize(x, y); })};
  CSynthDlg& dlg = d.dlg;

  // Clicks a load button, the file chooser answering path (an empty path cancels).
  void load(int button, const QString& path) {
    FileChooserScript chooser({path});
    Click(dlg, button);
    QCOMPARE(chooser.asked(), 1);
  }
  void loadBoth(const QString& fore, const QString& back) {
    load(IDC_SYNTH_LOAD_FORE, fore);
    load(IDC_SYNTH_LOAD_BACK, back);
  }
  // The display radios that are enabled, in the order of kDisplayRadios.
  QList<int> enabledRadios() const {
    QList<int> ids;
    for (int id : kDisplayRadios)
      if (d.enabled(id)) ids << id;
    return ids;
  }
};

// The files most tests use: a 5 x 4 foreground and background.
struct Pair {
  RgbPicture fore = MakePicture(5, 4, 1);
  RgbPicture back = MakePicture(5, 4, 6);
  QString forePath = WritePicture("fore.bmp", fore);
  QString backPath = WritePicture("back.bmp", back);
};

// Binary horse mask of the samples: which pixels lie at least radius pixels inside the region of
// the given level (the chessboard distance, so a (2 radius + 1)-square fits around them).
std::vector<bool> WellInside(const bmp::Image& mask, unsigned char level, int radius) {
  const int w = mask.width;
  const int h = mask.height;
  std::vector<bool> inside(static_cast<std::size_t>(w) * h, false);
  for (int y = radius; y < h - radius; ++y)
    for (int x = radius; x < w - radius; ++x) {
      bool all = true;
      for (int v = y - radius; all && v <= y + radius; ++v)
        for (int u = x - radius; all && u <= x + radius; ++u)
          all = (mask.palette[mask.indices[v * w + u]] & 0xFF) == level;
      inside[y * w + x] = all;
    }
  return inside;
}

// Pixels where a composite equals a picture exactly, and how many pixels were looked at.
void VerifyEqualWhere(const RgbPicture& shown, const RgbPicture& expected,
                      const std::vector<bool>& where) {
  int looked = 0;
  for (std::size_t i = 0; i < where.size(); ++i) {
    if (!where[i]) continue;
    ++looked;
    if (shown.r[i] != expected.r[i] || shown.g[i] != expected.g[i] || shown.b[i] != expected.b[i])
      QFAIL(qPrintable(QString("pixel %1 differs").arg(i)));
  }
  QVERIFY(looked > 1000);
}

// Texts typed into 1094, 1097 and 319 before a key button, and the thresholds the key is then
// computed with: the exchange stops at a refused text, the members after it keep their values.
struct TypedCase {
  const char* name;
  int button;
  const char* hard;
  const char* low;
  const char* high;
  bool refused;
  int threshold;
  int lower;
  int upper;
};

constexpr int kBig = 2147483647;
const TypedCase kTypedCases[] = {
    {"hard letters", IDC_SYNTH_HARD_KEY, "abc", "0", "0", true, -100, -10, 100},
    {"hard empty", IDC_SYNTH_HARD_KEY, "", "0", "0", true, -100, -10, 100},
    {"hard +max", IDC_SYNTH_HARD_KEY, "2147483647", "0", "0", false, kBig, 0, 0},
    {"hard -max", IDC_SYNTH_HARD_KEY, "-2147483647", "0", "0", false, -kBig, 0, 0},
    {"soft max refused", IDC_SYNTH_SOFT_KEY, "5", "-20", "x", true, 5, -20, 100},
    {"soft min empty", IDC_SYNTH_SOFT_KEY, "5", "", "50", true, 5, -10, 100},
    {"soft max beyond 32 bits", IDC_SYNTH_SOFT_KEY, "5", "-20", "2147483648", true, 5, -20, 100},
    {"soft -max .. +max", IDC_SYNTH_SOFT_KEY, "0", "-2147483647", "2147483647", false, 0, -kBig,
     kBig},
    {"soft +max .. -max", IDC_SYNTH_SOFT_KEY, "0", "2147483647", "-2147483647", false, 0, kBig,
     -kBig},
    {"soft -2^31 .. +max", IDC_SYNTH_SOFT_KEY, "0", "-2147483648", "2147483647", false, 0,
     -kBig - 1, kBig},
    {"soft equal: a step", IDC_SYNTH_SOFT_KEY, "0", "20", "20", false, 0, 20, 20},
};

}  // namespace

class SynthDlgTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseTemporaryProfile(); }
  void init() { ResetImageStore(); }

  // The controls with their texts, the two radio groups and the state the dialog opens in.
  void opensWithItsControlsAndDefaults() {
    const fw::DialogTemplate& t = SynthDlgTemplate();
    QCOMPARE(ControlOutside(t), nullptr);
    Synth s;
    QCOMPARE(
        s.dlg.RadioGroup(IDC_SYNTH_SHOW_FORE),
        (std::vector<int>{IDC_SYNTH_SHOW_FORE, IDC_SYNTH_SHOW_BACK, IDC_SYNTH_SOFT_KEY,
                          IDC_SYNTH_SOFT_COMPOSITE, IDC_SYNTH_SOFT_NO_BORDER, IDC_SYNTH_HARD_KEY}));
    QCOMPARE(s.dlg.RadioGroup(IDC_SYNTH_HARD_COMPOSITE),
             std::vector<int>{IDC_SYNTH_HARD_COMPOSITE});
    QCOMPARE(s.dlg.GetSafeHwnd()->windowTitle(), QString("图像合成"));
    const std::pair<int, const char*> texts[] = {
        {IDC_SYNTH_LOAD_FORE, "前景图像"},
        {IDC_SYNTH_LOAD_BACK, "背景图像"},
        {IDC_SYNTH_SHOW_FORE, "前景图像"},
        {IDC_SYNTH_SHOW_BACK, "背景图像"},
        {IDC_SYNTH_HARD_KEY, "合成键"},
        {IDC_SYNTH_HARD_COMPOSITE, "合成图像"},
        {IDC_SYNTH_SOFT_KEY, "合成键"},
        {IDC_SYNTH_SOFT_COMPOSITE, "合成图像"},
        {IDC_SYNTH_SOFT_NO_BORDER, "合成图像(去除边界)"},
        {fw::IDCANCEL, "关闭"},
        {IDC_SYNTH_HARD_THRESHOLD, "-100"},
        {IDC_SYNTH_SOFT_MIN, "-10"},
        {IDC_SYNTH_SOFT_MAX, "100"},
    };
    for (const auto& [id, text] : texts) QCOMPARE(s.d.text(id), QString::fromUtf8(text));
    QCOMPARE(s.enabledRadios(), QList<int>{});
    for (int id : {IDC_SYNTH_LOAD_FORE, IDC_SYNTH_LOAD_BACK, IDC_SYNTH_HARD_THRESHOLD,
                   IDC_SYNTH_SOFT_MIN, IDC_SYNTH_SOFT_MAX, int(fw::IDCANCEL)})
      QVERIFY(s.d.enabled(id));
    for (int id : kDisplayRadios) QVERIFY(!s.dlg.IsDlgButtonChecked(id));
    QCOMPARE(s.dlg.m_nShow, -1);
  }

  // Each step enables its radios, in either order of loading, and nothing is disabled again:
  // not by loading either image again, nor by a refused image.
  void radiosAreEnabledStepByStep_data() {
    QTest::addColumn<bool>("backFirst");
    QTest::newRow("foreground first") << false;
    QTest::newRow("background first") << true;
  }

  void radiosAreEnabledStepByStep() {
    QFETCH(bool, backFirst);
    Pair pair;
    Synth s;
    const int first = backFirst ? IDC_SYNTH_LOAD_BACK : IDC_SYNTH_LOAD_FORE;
    const int second = backFirst ? IDC_SYNTH_LOAD_FORE : IDC_SYNTH_LOAD_BACK;
    const int firstRadio = backFirst ? IDC_SYNTH_SHOW_BACK : IDC_SYNTH_SHOW_FORE;
    s.load(first, backFirst ? pair.backPath : pair.forePath);
    QCOMPARE(s.enabledRadios(), QList<int>{firstRadio});
    QVERIFY(s.dlg.IsDlgButtonChecked(firstRadio));
    QCOMPARE(s.dlg.m_nShow, backFirst ? 1 : 0);
    s.load(second, backFirst ? pair.forePath : pair.backPath);
    const QList<int> bothLoaded{IDC_SYNTH_SHOW_FORE, IDC_SYNTH_SHOW_BACK, IDC_SYNTH_SOFT_KEY,
                                IDC_SYNTH_HARD_KEY};
    QCOMPARE(s.enabledRadios(), bothLoaded);
    Click(s.dlg, IDC_SYNTH_HARD_KEY);
    QCOMPARE(s.enabledRadios(), bothLoaded + QList<int>{IDC_SYNTH_HARD_COMPOSITE});
    Click(s.dlg, IDC_SYNTH_SOFT_KEY);
    const QList<int> all(std::begin(kDisplayRadios), std::end(kDisplayRadios));
    QCOMPARE(s.enabledRadios(), all);

    MessageRecorder messages;
    s.load(IDC_SYNTH_LOAD_FORE, WriteBmp("gray.bmp", GrayBmp(3, 3, Plane(9, 80))));
    s.load(IDC_SYNTH_LOAD_FORE, pair.forePath);
    s.load(IDC_SYNTH_LOAD_BACK, pair.backPath);
    QCOMPARE(messages.texts(), QStringList{kNeedColour});
    QCOMPARE(s.enabledRadios(), all);
  }

  // Every button by id: the store shows what the kernel computes from the loaded files with the
  // typed thresholds, and the view is fitted and repainted for every image loaded or shown again.
  void everyButtonShowsWhatItsKernelComputes_data() {
    QTest::addColumn<int>("button");
    QTest::newRow("1093 hard key") << IDC_SYNTH_HARD_KEY;
    QTest::newRow("1095 soft key") << IDC_SYNTH_SOFT_KEY;
    QTest::newRow("1096 hard composite") << IDC_SYNTH_HARD_COMPOSITE;
    QTest::newRow("1100 soft composite") << IDC_SYNTH_SOFT_COMPOSITE;
    QTest::newRow("1101 soft composite without border") << IDC_SYNTH_SOFT_NO_BORDER;
    QTest::newRow("1099 foreground again") << IDC_SYNTH_SHOW_FORE;
    QTest::newRow("1092 background again") << IDC_SYNTH_SHOW_BACK;
  }

  void everyButtonShowsWhatItsKernelComputes() {
    QFETCH(int, button);
    Pair pair;
    Synth s;
    s.loadBoth(pair.forePath, pair.backPath);
    QCOMPARE(s.fits, (QList<QSize>{QSize(5, 4), QSize(5, 4)}));
    TypeText(s.dlg, IDC_SYNTH_HARD_THRESHOLD, "-40");
    TypeText(s.dlg, IDC_SYNTH_SOFT_MIN, "-60");
    TypeText(s.dlg, IDC_SYNTH_SOFT_MAX, "30");
    Click(s.dlg, IDC_SYNTH_HARD_KEY);
    Click(s.dlg, IDC_SYNTH_SOFT_KEY);
    // A refused file in the store, so that showing an image again is seen.
    MessageRecorder messages;
    s.load(IDC_SYNTH_LOAD_FORE, WriteBmp("gray.bmp", GrayBmp(5, 4, Plane(20, 9))));
    QCOMPARE(messages.texts(), QStringList{kNeedColour});
    messages.clear();
    const int paintsBefore = s.d.view.paints;
    s.fits.clear();
    Click(s.dlg, button);
    QVERIFY(messages.texts().isEmpty());
    const Plane hard = Hard(pair.fore, -40);
    const Plane soft = Soft(pair.fore, -60, 30);
    switch (button) {
      case IDC_SYNTH_HARD_KEY:
        VerifyStoreShowsKey(hard, 5, 4);
        break;
      case IDC_SYNTH_SOFT_KEY:
        VerifyStoreShowsKey(soft, 5, 4);
        break;
      case IDC_SYNTH_HARD_COMPOSITE:
        QCOMPARE(StorePicture(), Composed(KeyComposite, pair.fore, pair.back, hard));
        break;
      case IDC_SYNTH_SOFT_COMPOSITE:
        QCOMPARE(StorePicture(), Composed(KeyComposite, pair.fore, pair.back, soft));
        break;
      case IDC_SYNTH_SOFT_NO_BORDER:
        QCOMPARE(StorePicture(), Composed(KeyCompositeNoBorder, pair.fore, pair.back, soft));
        break;
      case IDC_SYNTH_SHOW_FORE:
        QCOMPARE(StorePicture(), pair.fore);
        QCOMPARE(s.fits, QList<QSize>{QSize(5, 4)});
        break;
      case IDC_SYNTH_SHOW_BACK:
        QCOMPARE(StorePicture(), pair.back);
        QCOMPARE(s.fits, QList<QSize>{QSize(5, 4)});
        break;
    }
    QTRY_VERIFY(s.d.view.paints > paintsBefore);
  }

  // 1096 is alone in its group: checking it clears none of the others, nor they it.
  void theHardCompositeRadioStandsAlone() {
    Pair pair;
    Synth s;
    s.loadBoth(pair.forePath, pair.backPath);
    Click(s.dlg, IDC_SYNTH_HARD_KEY);
    Click(s.dlg, IDC_SYNTH_HARD_COMPOSITE);
    QVERIFY(s.dlg.IsDlgButtonChecked(IDC_SYNTH_HARD_KEY));
    QVERIFY(s.dlg.IsDlgButtonChecked(IDC_SYNTH_HARD_COMPOSITE));
    Click(s.dlg, IDC_SYNTH_SOFT_KEY);
    QVERIFY(!s.dlg.IsDlgButtonChecked(IDC_SYNTH_HARD_KEY));
    QVERIFY(s.dlg.IsDlgButtonChecked(IDC_SYNTH_HARD_COMPOSITE));
    QCOMPARE(s.dlg.m_nShow, 2);
  }

  // A cancelled choice changes nothing: not the store, not the dialog's images or radios. The
  // background stays unloaded after a cancel, rather than taking the foreground still shown.
  void cancellingAChoiceChangesNothing() {
    Pair pair;
    Synth s;
    MessageRecorder messages;
    s.load(IDC_SYNTH_LOAD_FORE, "");
    QCOMPARE(s.enabledRadios(), QList<int>{});
    s.load(IDC_SYNTH_LOAD_FORE, pair.forePath);
    const StoreState fore = CaptureStore();
    s.fits.clear();
    s.load(IDC_SYNTH_LOAD_BACK, "");
    QCOMPARE(CaptureStore(), fore);
    QCOMPARE(s.enabledRadios(), QList<int>{IDC_SYNTH_SHOW_FORE});
    QCOMPARE(s.fits, QList<QSize>{});

    // With both loaded, a cancelled foreground leaves the composites on the loaded pair.
    s.load(IDC_SYNTH_LOAD_BACK, pair.backPath);
    Click(s.dlg, IDC_SYNTH_HARD_KEY);
    const StoreState key = CaptureStore();
    s.load(IDC_SYNTH_LOAD_FORE, "");
    QCOMPARE(CaptureStore(), key);
    Click(s.dlg, IDC_SYNTH_HARD_COMPOSITE);
    QCOMPARE(StorePicture(), Composed(KeyComposite, pair.fore, pair.back, Hard(pair.fore, -100)));
    QVERIFY(messages.texts().isEmpty());
  }

  // A file gone from disk cannot be shown again: the store says so, and the dialog goes on with
  // the planes it read before.
  void aFileGoneFromDiskChangesNothing() {
    Pair pair;
    Synth s;
    s.loadBoth(pair.forePath, pair.backPath);
    Click(s.dlg, IDC_SYNTH_HARD_KEY);
    const StoreState key = CaptureStore();
    QVERIFY(QFile::remove(pair.forePath));
    MessageRecorder messages;
    s.fits.clear();
    Click(s.dlg, IDC_SYNTH_SHOW_FORE);
    QCOMPARE(messages.texts().size(), 1);
    QVERIFY(messages.texts().front().startsWith("无法打开图像文件"));
    QCOMPARE(CaptureStore(), key);
    QCOMPARE(s.fits, QList<QSize>{});
    Click(s.dlg, IDC_SYNTH_HARD_COMPOSITE);
    QCOMPARE(StorePicture(), Composed(KeyComposite, pair.fore, pair.back, Hard(pair.fore, -100)));
    QCOMPARE(messages.texts().size(), 1);
  }

  // An image that is not colour is shown, the view fitted to it, and refused; the dialog keeps
  // its images. Keys and composites asked for afterwards are shown at the pair's size.
  void aNonColourImageIsShownAndRefused_data() {
    QTest::addColumn<int>("bits");
    QTest::newRow("8-bit gray") << 8;
    QTest::newRow("4-bit palette") << 4;
  }

  void aNonColourImageIsShownAndRefused() {
    QFETCH(int, bits);
    Pair pair;
    Synth s;
    s.loadBoth(pair.forePath, pair.backPath);
    const QString other = bits == 8 ? WriteBmp("gray.bmp", GrayBmp(7, 3, Plane(21, 77)))
                                    : WriteBmp("four.bmp", FourBitBmp(7, 3));
    const bmp::Image onDisk = ReadBmp(other);
    MessageRecorder messages;
    s.fits.clear();
    s.load(IDC_SYNTH_LOAD_FORE, other);
    QCOMPARE(messages.texts(), QStringList{kNeedColour});
    QCOMPARE(CaptureStore().type, bits);
    QCOMPARE(s.fits, QList<QSize>{QSize(7, 3)});
    QVERIFY(s.dlg.IsDlgButtonChecked(IDC_SYNTH_SHOW_BACK));

    Click(s.dlg, IDC_SYNTH_HARD_KEY);
    VerifyStoreShowsKey(Hard(pair.fore, -100), 5, 4);
    QCOMPARE(s.fits.last(), QSize(5, 4));
    s.load(IDC_SYNTH_LOAD_BACK, other);
    Click(s.dlg, IDC_SYNTH_HARD_COMPOSITE);
    QCOMPARE(StorePicture(), Composed(KeyComposite, pair.fore, pair.back, Hard(pair.fore, -100)));
    QCOMPARE(messages.texts(), (QStringList{kNeedColour, kNeedColour}));
    QVERIFY(ReadBmp(other) == onDisk);
  }

  // Images of different sizes: every key and composite says so and shows nothing.
  void differentSizesAreRefusedByEveryKeyAndComposite_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QSize>("backSize");
    for (const QSize size : {QSize(6, 4), QSize(5, 3)})
      for (int button : {IDC_SYNTH_HARD_KEY, IDC_SYNTH_SOFT_KEY, IDC_SYNTH_HARD_COMPOSITE,
                         IDC_SYNTH_SOFT_COMPOSITE, IDC_SYNTH_SOFT_NO_BORDER})
        QTest::addRow("%d, background %d x %d", button, size.width(), size.height())
            << button << size;
  }

  void differentSizesAreRefusedByEveryKeyAndComposite() {
    QFETCH(int, button);
    QFETCH(QSize, backSize);
    Pair pair;
    Synth s;
    s.loadBoth(pair.forePath, pair.backPath);
    Click(s.dlg, IDC_SYNTH_HARD_KEY);
    Click(s.dlg, IDC_SYNTH_SOFT_KEY);
    s.load(IDC_SYNTH_LOAD_BACK,
           WritePicture("other.bmp", MakePicture(backSize.width(), backSize.height(), 3)));
    const StoreState other = CaptureStore();
    MessageRecorder messages;
    Click(s.dlg, button);
    QCOMPARE(messages.texts(), QStringList{kNeedOneSize});
    QCOMPARE(CaptureStore(), other);
  }

  // A composite after its image was loaded again computes its key again, from the thresholds last
  // read, for the foreground now loaded: never a stale key, never an empty one.
  void compositesNeverShowAStaleKey() {
    Pair pair;
    const RgbPicture fore2 = MakePicture(5, 4, 4);
    const QString fore2Path = WritePicture("fore2.bmp", fore2);
    Synth s;
    s.loadBoth(pair.forePath, pair.backPath);
    TypeText(s.dlg, IDC_SYNTH_HARD_THRESHOLD, "10");
    Click(s.dlg, IDC_SYNTH_HARD_KEY);
    Click(s.dlg, IDC_SYNTH_SOFT_KEY);
    TypeText(s.dlg, IDC_SYNTH_HARD_THRESHOLD, "-300");  // never read

    s.load(IDC_SYNTH_LOAD_FORE, fore2Path);
    QCOMPARE(s.d.text(IDC_SYNTH_HARD_THRESHOLD), QString("10"));  // the members written back
    Click(s.dlg, IDC_SYNTH_HARD_COMPOSITE);
    QCOMPARE(StorePicture(), Composed(KeyComposite, fore2, pair.back, Hard(fore2, 10)));
    Click(s.dlg, IDC_SYNTH_SOFT_NO_BORDER);
    QCOMPARE(StorePicture(),
             Composed(KeyCompositeNoBorder, fore2, pair.back, Soft(fore2, -10, 100)));

    // The hard key reads the soft thresholds too; a background loaded again makes the soft key
    // plane afresh, so the next soft composite uses them.
    TypeText(s.dlg, IDC_SYNTH_SOFT_MIN, "0");
    TypeText(s.dlg, IDC_SYNTH_SOFT_MAX, "40");
    Click(s.dlg, IDC_SYNTH_HARD_KEY);
    s.load(IDC_SYNTH_LOAD_BACK, pair.backPath);
    Click(s.dlg, IDC_SYNTH_SOFT_COMPOSITE);
    QCOMPARE(StorePicture(), Composed(KeyComposite, fore2, pair.back, Soft(fore2, 0, 40)));
  }

  // Files that changed size on disk, shown again: planes and keys follow the new size, the keys
  // computed again; only one of them changed: the pair is refused.
  void imagesShownAgainFollowTheirFiles() {
    Pair pair;
    Synth s;
    s.loadBoth(pair.forePath, pair.backPath);
    Click(s.dlg, IDC_SYNTH_HARD_KEY);
    Click(s.dlg, IDC_SYNTH_SOFT_KEY);
    const RgbPicture fore = MakePicture(3, 7, 2);
    const RgbPicture back = MakePicture(3, 7, 5);
    WritePicture("fore.bmp", fore);
    WritePicture("back.bmp", back);

    MessageRecorder messages;
    s.fits.clear();
    Click(s.dlg, IDC_SYNTH_SHOW_FORE);
    QCOMPARE(StorePicture(), fore);
    Click(s.dlg, IDC_SYNTH_HARD_COMPOSITE);
    QCOMPARE(messages.texts(), QStringList{kNeedOneSize});
    Click(s.dlg, IDC_SYNTH_SHOW_BACK);
    QCOMPARE(s.fits, (QList<QSize>{QSize(3, 7), QSize(3, 7)}));
    Click(s.dlg, IDC_SYNTH_HARD_COMPOSITE);
    QCOMPARE(StorePicture(), Composed(KeyComposite, fore, back, Hard(fore, -100)));
    Click(s.dlg, IDC_SYNTH_SOFT_COMPOSITE);
    QCOMPARE(StorePicture(), Composed(KeyComposite, fore, back, Soft(fore, -10, 100)));
    Click(s.dlg, IDC_SYNTH_SOFT_KEY);
    VerifyStoreShowsKey(Soft(fore, -10, 100), 3, 7);
    QCOMPARE(messages.texts(), QStringList{kNeedOneSize});
  }

  // The radio group is read first, then 1094, 1097, 319; a refused text stops the exchange there
  // and the key is computed with the members as they are. Any integer gives a defined key.
  void typedThresholdsReachTheKeys_data() {
    QTest::addColumn<int>("row");
    for (std::size_t i = 0; i < std::size(kTypedCases); ++i)
      QTest::newRow(kTypedCases[i].name) << static_cast<int>(i);
  }

  void typedThresholdsReachTheKeys() {
    QFETCH(int, row);
    const TypedCase& c = kTypedCases[row];
    Pair pair;
    Synth s;
    s.loadBoth(pair.forePath, pair.backPath);
    TypeText(s.dlg, IDC_SYNTH_HARD_THRESHOLD, c.hard);
    TypeText(s.dlg, IDC_SYNTH_SOFT_MIN, c.low);
    TypeText(s.dlg, IDC_SYNTH_SOFT_MAX, c.high);
    MessageRecorder messages;
    Click(s.dlg, c.button);
    QCOMPARE(messages.texts(), c.refused ? QStringList{kNotAnInteger} : QStringList{});
    QCOMPARE(s.dlg.m_nShow, c.button == IDC_SYNTH_HARD_KEY ? 5 : 2);
    QCOMPARE(s.dlg.m_nKeyThreshold, c.threshold);
    QCOMPARE(s.dlg.m_nSoftMin, c.lower);
    QCOMPARE(s.dlg.m_nSoftMax, c.upper);
    const bool hard = c.button == IDC_SYNTH_HARD_KEY;
    const Plane key = hard ? Hard(pair.fore, c.threshold) : Soft(pair.fore, c.lower, c.upper);
    VerifyStoreShowsKey(key, 5, 4);
    // The composite reads no edit.
    TypeText(s.dlg, IDC_SYNTH_SOFT_MIN, "oops");
    Click(s.dlg, hard ? IDC_SYNTH_HARD_COMPOSITE : IDC_SYNTH_SOFT_COMPOSITE);
    QCOMPARE(StorePicture(), Composed(KeyComposite, pair.fore, pair.back, key));
  }

  // 1 x 1, 1 x N and N x 1 images through every button.
  void tinyImagesGoThroughEveryButton_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("1 x 1") << QSize(1, 1);
    QTest::newRow("1 x 9") << QSize(1, 9);
    QTest::newRow("9 x 1") << QSize(9, 1);
  }

  void tinyImagesGoThroughEveryButton() {
    QFETCH(QSize, size);
    const RgbPicture fore = MakePicture(size.width(), size.height(), 0);
    const RgbPicture back = MakePicture(size.width(), size.height(), 9);
    Synth s;
    MessageRecorder messages;
    s.loadBoth(WritePicture("tf.bmp", fore), WritePicture("tb.bmp", back));
    Click(s.dlg, IDC_SYNTH_HARD_KEY);
    VerifyStoreShowsKey(Hard(fore, -100), size.width(), size.height());
    Click(s.dlg, IDC_SYNTH_HARD_COMPOSITE);
    QCOMPARE(StorePicture(), Composed(KeyComposite, fore, back, Hard(fore, -100)));
    Click(s.dlg, IDC_SYNTH_SOFT_KEY);
    VerifyStoreShowsKey(Soft(fore, -10, 100), size.width(), size.height());
    Click(s.dlg, IDC_SYNTH_SOFT_COMPOSITE);
    QCOMPARE(StorePicture(), Composed(KeyComposite, fore, back, Soft(fore, -10, 100)));
    Click(s.dlg, IDC_SYNTH_SOFT_NO_BORDER);
    QCOMPARE(StorePicture(), Composed(KeyCompositeNoBorder, fore, back, Soft(fore, -10, 100)));
    Click(s.dlg, IDC_SYNTH_SHOW_FORE);
    QCOMPARE(StorePicture(), fore);
    Click(s.dlg, IDC_SYNTH_SHOW_BACK);
    QCOMPARE(StorePicture(), back);
    QVERIFY(messages.texts().isEmpty());
  }

  // Loading a foreground that fails for memory at any allocation: the user is told, and the
  // dialog goes on with the foreground it had.
  void aLoadShortOfMemoryKeepsTheImageItHad() {
    Pair pair;
    const QString otherPath = WritePicture("other.bmp", MakePicture(5, 4, 3));
    for (int successes = 0;; ++successes) {
      Synth s;
      s.loadBoth(pair.forePath, pair.backPath);
      MessageRecorder messages;
      SimulateAllocationFailure(successes);
      s.load(IDC_SYNTH_LOAD_FORE, otherPath);
      if (AllocationFailurePending()) {  // every allocation of a load has been made to fail
        CancelAllocationFailure();
        QVERIFY(successes > 2);
        break;
      }
      QCOMPARE(messages.texts().size(), 1);
      Click(s.dlg, IDC_SYNTH_HARD_KEY);
      VerifyStoreShowsKey(Hard(pair.fore, -100), 5, 4);
    }
  }

  void aCompositeShortOfMemoryShowsNothing() {
    Pair pair;
    Synth s;
    s.loadBoth(pair.forePath, pair.backPath);
    Click(s.dlg, IDC_SYNTH_SOFT_KEY);
    const StoreState key = CaptureStore();
    for (int successes = 0; successes < 3; ++successes) {
      MessageRecorder messages;
      SimulateAllocationFailure(successes);
      Click(s.dlg, IDC_SYNTH_SOFT_NO_BORDER);
      QCOMPARE(messages.texts(), QStringList{kOutOfMemory});
      QCOMPARE(CaptureStore(), key);
    }
  }

  // Through the menu command on the blue-screen samples: both keys at their defaults and all three
  // composites. The backdrop shows the background exactly in all three; well inside the horse the
  // hard composite shows the foreground exactly. The view's own planes stay as they were.
  void composesTheBlueScreenSamples() {
    const QString forePath = SamplePath("bluescreen_fore.bmp");
    const QString backPath = SamplePath("bluescreen_back.bmp");
    const RgbPicture fore = FromBmp(forePath);
    const RgbPicture back = FromBmp(backPath);
    const bmp::Image horse = ReadBmp(SamplePath("horse.bmp"));
    QCOMPARE(QSize(horse.width, horse.height), QSize(fore.width, fore.height));
    const std::vector<bool> backdrop = WellInside(horse, 0, 2);
    const std::vector<bool> insideHorse = WellInside(horse, 255, 4);
    const Plane hard = Hard(fore, -100);
    const Plane soft = Soft(fore, -10, 100);

    Workspace w;
    QVERIFY(w.open(WriteBmp("opened.bmp", GrayBmp(4, 3, Plane(12, 50)))));
    const ViewState before = CaptureView(*w.view);
    MessageRecorder messages;
    const bool seen = WorkModal<CSynthDlg>(
        [&] { w.route(ID_IMAGE_SYNTHESIS); },
        [&](CSynthDlg& d) {
          FileChooserScript chooser({forePath, backPath});
          Click(d, IDC_SYNTH_LOAD_FORE);
          Click(d, IDC_SYNTH_LOAD_BACK);
          QCOMPARE(w.view->viewport()->size(), QSize(fore.width, fore.height));
          Click(d, IDC_SYNTH_HARD_KEY);
          VerifyStoreShowsKey(hard, fore.width, fore.height);
          Click(d, IDC_SYNTH_HARD_COMPOSITE);
          const RgbPicture hardComposite = StorePicture();
          QCOMPARE(hardComposite, Composed(KeyComposite, fore, back, hard));
          VerifyEqualWhere(hardComposite, back, backdrop);
          VerifyEqualWhere(hardComposite, fore, insideHorse);

          Click(d, IDC_SYNTH_SOFT_KEY);
          VerifyStoreShowsKey(soft, fore.width, fore.height);
          Click(d, IDC_SYNTH_SOFT_COMPOSITE);
          QCOMPARE(StorePicture(), Composed(KeyComposite, fore, back, soft));
          VerifyEqualWhere(StorePicture(), back, backdrop);
          Click(d, IDC_SYNTH_SOFT_NO_BORDER);
          QCOMPARE(StorePicture(), Composed(KeyCompositeNoBorder, fore, back, soft));
          VerifyEqualWhere(StorePicture(), back, backdrop);
        });
    QVERIFY(seen);
    QVERIFY(messages.texts().isEmpty());
    // The last composite stays shown; the view kept its own planes and draws the store. The
    // window is titled by the file that "保存" now writes: the background, loaded last.
    QCOMPARE(StorePicture(), Composed(KeyCompositeNoBorder, fore, back, soft));
    ViewState after = CaptureView(*w.view);
    after.frameSize = before.frameSize;
    QCOMPARE(ImageFileName(), QFileInfo(backPath).absoluteFilePath());
    QCOMPARE(after.title, QFileInfo(backPath).fileName());
    after.title = before.title;
    QCOMPARE(after, before);
  }
};

QTEST_MAIN(SynthDlgTest)
#include "synth_dlg_test.moc"
