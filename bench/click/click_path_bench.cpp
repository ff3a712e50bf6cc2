// What a click costs beyond its kernel on a 2048 x 2048 gray image, from the button to the
// repainted view (store -> planes -> kernel -> store and history -> display picture -> pixels of a
// 1280 x 960 view): a direct command of the menu and a button of a dialog, each measured next to
// its kernel alone on the same image.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "bench/bench_planes.h"
#include "dialogs/binary_dlg.h"
#include "imagestore/bmp_codec.h"
#include "imagestore/imagestore.h"
#include "imagestore/store_prompts.h"
#include "imaging/imaging.h"
#include "operations/gray.h"
#include "res/binary_dlg_template.h"
#include "res/resource.h"
#include "view/quno_doc.h"
#include "view/quno_view.h"

namespace {

constexpr int kSize = 2048;

// A gray 8-bit file of the enlarged camera photograph.
std::vector<unsigned char> PhotoFile(const std::vector<unsigned char>& photo) {
  quno::bmp::Image image;
  image.width = kSize;
  image.height = kSize;
  image.bitsPerPixel = 8;
  for (std::uint32_t level = 0; level < 256; ++level)
    image.palette.push_back((level << 16) | (level << 8) | level);
  image.indices = photo;
  return quno::bmp::Encode(image);
}

struct Window {
  QTemporaryDir folder;
  // What the screen gets: the viewport rendered as its paint event draws it (the offscreen
  // platform paints nothing on repaint()).
  QImage screen;
  quno::CQUNODoc document;
  std::unique_ptr<quno::CQUNOView> view;

  Window() {
    const QString path = folder.filePath(QStringLiteral("photo.bmp"));
    const std::vector<unsigned char> bytes = PhotoFile(quno::bench::Photo(kSize));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    file.close();
    view = std::make_unique<quno::CQUNOView>(&document);
    view->resize(1280, 960);
    view->OnInitialUpdate();
    view->show();
    view->OpenImageFile(path);
    // Opening fits the window to the image; a workspace keeps it on the screen.
    view->resize(1280, 960);
    screen = QImage(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    Paint();
  }

  void Paint() { view->viewport()->render(&screen); }
};

// Made in main after the application and gone before it.
std::unique_ptr<Window> theWindow;

Window& TheWindow() {
  return *theWindow;
}

// Each click with its repaint ("repaint:1"), and without it ("repaint:0": the command or button
// alone, what the store, the planes and the history cost).
void BM_ClickDilation(benchmark::State& state) {
  Window& window = TheWindow();
  const bool repaint = state.range(0) != 0;
  for (auto _ : state) {
    window.view->OnCommand(quno::res::ID_DILATION);
    if (repaint) window.Paint();
  }
}

// The repaint alone: the visible part of the display picture drawn into the viewport.
void BM_Repaint(benchmark::State& state) {
  Window& window = TheWindow();
  for (auto _ : state) window.Paint();
}

void BM_KernelDilation(benchmark::State& state) {
  std::vector<unsigned char> input(kSize * kSize), output(kSize * kSize);
  quno::ReadImageData(input.data());
  for (auto _ : state) {
    quno::Dilation(input.data(), output.data(), kSize, kSize);
    benchmark::DoNotOptimize(output.data());
  }
}

// The binarization dialog's button: the threshold is applied to the dialog's snapshot, so every
// click shows the same picture.
void BM_ClickBinarize(benchmark::State& state) {
  Window& window = TheWindow();
  const bool repaint = state.range(0) != 0;
  quno::CBinaryDlg dialog(window.view.get());
  window.view->RecordDialog(dialog);
  dialog.Create(window.view.get());
  for (auto _ : state) {
    dialog.SendCommand(quno::res::IDC_BINARY_RUN);
    if (repaint) window.Paint();
  }
  dialog.DestroyWindow();
}

void BM_KernelBinarize(benchmark::State& state) {
  std::vector<unsigned char> input(kSize * kSize), output(kSize * kSize);
  quno::ReadImageData(input.data());
  for (auto _ : state) {
    quno::Binarize(quno::PlaneView(input, kSize, kSize), quno::BinarizeParameters{}, output.data());
    benchmark::DoNotOptimize(output.data());
  }
}

// Dilation of the same image again and again turns it white after a few hundred clicks; the
// numbers do not depend on the samples (the kernel takes the same time on any input).
BENCHMARK(BM_ClickDilation)
    ->ArgName("repaint")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Repaint)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_KernelDilation)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ClickBinarize)
    ->ArgName("repaint")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_KernelBinarize)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  quno::InstallStorePrompts();
  theWindow = std::make_unique<Window>();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  theWindow.reset();
  return 0;
}
