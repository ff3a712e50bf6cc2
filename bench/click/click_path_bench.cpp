// What a click costs beyond its kernel: a direct command on a 2048 x 2048 gray image, from the
// menu command to the repainted view (store -> plane -> kernel -> store -> display picture ->
// pixels of an 1280 x 960 viewport), measured next to the kernel alone on the same image.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "bench/bench_planes.h"
#include "imagestore/bmp_codec.h"
#include "imagestore/imagestore.h"
#include "imagestore/store_prompts.h"
#include "imaging/imaging.h"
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

void BM_ClickDilation(benchmark::State& state) {
  Window& window = TheWindow();
  for (auto _ : state) {
    window.view->OnCommand(quno::res::ID_DILATION);
    window.Paint();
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

// Dilation of the same image again and again turns it white after a few hundred clicks; the
// numbers do not depend on the samples (the kernel takes the same time on any input).
BENCHMARK(BM_ClickDilation)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Repaint)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_KernelDilation)->Unit(benchmark::kMillisecond)->UseRealTime();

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
