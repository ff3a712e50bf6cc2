// Operations chain through the store: coins binarized by Otsu's method in the modal binarization
// dialog that the view's command opens, then thinned by the view's own command.
#include <QtTest>
#include <algorithm>
#include <vector>

#include "dialogs/binary_dlg.h"
#include "gui_test_support.h"
#include "imagestore/imagestore.h"
#include "operations/planes.h"
#include "res/binary_dlg_template.h"
#include "res/resource.h"
#include "view/quno_doc.h"
#include "view/quno_view.h"

using namespace quno;
using namespace quno::testing;

namespace {

using quno::Plane;

int CountPieces(const Plane& plane, int xsize, int ysize) {
  return static_cast<int>(PieceSizes(plane, xsize, ysize).size());
}

long WhiteCount(const Plane& plane) {
  return std::count(plane.begin(), plane.end(), 255);
}

bool IsBinary(const Plane& plane) {
  return std::all_of(plane.begin(), plane.end(),
                     [](unsigned char v) { return v == 0 || v == 255; });
}

}  // namespace

class GrayChainTest : public QObject {
  Q_OBJECT

 private slots:
  void otsuThenThinningKeepsThePieces() {
    MessageRecorder messages;
    CQUNODoc doc;
    CQUNOView view(&doc);
    view.OnInitialUpdate();
    QVERIFY(view.OpenImageFile(SamplePath("coins.bmp")));
    const int xsize = GetXSize();
    const int ysize = GetYSize();

    // The command runs the dialog modally: work it from inside its event loop.
    bool closedByItsButton = false;
    int otsuThreshold = -1;
    Plane binary;
    QVERIFY(WorkModal<CBinaryDlg>([&] { view.OnCommand(res::ID_BINARIZE); },
                                  [&](CBinaryDlg& dlg) {
                                    Click(dlg, res::IDC_BINARY_OTSU);
                                    Click(dlg, res::IDC_BINARY_RUN);
                                    otsuThreshold = dlg.m_low;
                                    binary = StoreGray();
                                    Click(dlg, fw::IDCANCEL);
                                    // done() hides the window at once; the modal loop returns
                                    // afterwards.
                                    closedByItsButton = !dlg.GetSafeHwnd()->isVisible();
                                  }));
    QVERIFY(closedByItsButton);
    QVERIFY(messages.texts().isEmpty());
    QVERIFY(otsuThreshold > 0 && otsuThreshold < 255);
    QVERIFY(IsBinary(binary));
    QCOMPARE(StoreGray(), binary);  // stays shown after the dialog has closed

    view.OnCommand(res::ID_THINNING);
    const Plane thin = StoreGray();
    QVERIFY(IsBinary(thin));
    const int pieces = CountPieces(binary, xsize, ysize);
    QVERIFY(pieces > 1);
    QCOMPARE(CountPieces(thin, xsize, ysize), pieces);
    // Lines one sample wide: far fewer object samples than the filled shapes had.
    QVERIFY2(WhiteCount(thin) * 5 < WhiteCount(binary),
             qPrintable(QString("%1 of %2").arg(WhiteCount(thin)).arg(WhiteCount(binary))));

    // A thinned image is its own thinning.
    view.OnCommand(res::ID_THINNING);
    QCOMPARE(StoreGray(), thin);
    QVERIFY(messages.texts().isEmpty());
  }
};

QTEST_MAIN(GrayChainTest)
#include "gray_chain_test.moc"
