// quno-cli over a folder of 100 gray photographs of 1024 x 1024, as a teacher runs a batch: the
// whole command (start, reading, the operation, writing every result) for 1, 2, 4 and 8 inputs at
// once (-j) and quno-cli's default, the inputs as BMP and as PNG files. Compare job counts on a
// fixed set of cores (taskset -c 0-3 ...): quno-cli's default and the kernels' threads follow the
// cores it may use.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_planes.h"
#include "imagestore/image_files.h"
#include "imagestore/image_planes.h"

extern char** environ;

namespace {

constexpr int kInputs = 100;
constexpr int kSide = 1024;

// The photograph moved round by a different amount for each input, so that no two files are
// alike but all are equally hard to compress.
quno::Plane Variant(int index) {
  const quno::Plane& photo = quno::bench::Photo(kSide);
  quno::Plane moved(photo.size());
  const int dx = (index * 37) % kSide;
  const int dy = (index * 53) % kSide;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      moved[static_cast<std::size_t>(y) * kSide + x] =
          photo[static_cast<std::size_t>((y + dy) % kSide) * kSide + (x + dx) % kSide];
  return moved;
}

// A folder of the inputs in each format, written once.
class Inputs {
 public:
  static const Inputs& Get() {
    static const Inputs inputs;
    return inputs;
  }
  std::string folder(const std::string& format) const {
    return dir_.filePath(QString::fromStdString(format)).toStdString();
  }
  std::string scratch() const { return dir_.filePath(QStringLiteral("out")).toStdString(); }

 private:
  Inputs() {
    for (const char* format : {"bmp", "png"}) {
      QDir(dir_.path()).mkdir(format);
      for (int i = 0; i < kInputs; ++i) {
        const quno::Plane plane = Variant(i);
        const QString path = dir_.filePath(QString::asprintf("%s/photo%03d.%s", format, i, format));
        QString error;
        if (!quno::WriteImageFile(path, quno::GrayBitmap(kSide, kSide, plane.data()), error)) {
          std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
          std::exit(1);
        }
      }
    }
  }
  QTemporaryDir dir_;
};

// The quno-cli of this build; QUNO_CLI names another one (an older build, to compare with).
const char* CliPath() {
  const char* other = std::getenv("QUNO_CLI");
  return other != nullptr && *other != '\0' ? other : QUNO_CLI;
}

// Runs quno-cli with the arguments, its output thrown away; its exit code.
int RunCli(const std::vector<std::string>& arguments) {
  std::vector<char*> argv{const_cast<char*>(CliPath())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// User and system time of the finished children.
double ChildrenCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Arguments: the operation (0 median, a 3 x 3 filter; 1 rotate, an interpolation per pixel), the
// inputs' format (0 BMP, 1 PNG) and -j (0: none given, quno-cli's default, which is the only
// choice of a quno-cli from before -j).
void BM_Batch(benchmark::State& state) {
  const char* operation = state.range(0) == 0 ? "median" : "rotate";
  const std::string format = state.range(1) == 0 ? "bmp" : "png";
  std::vector<std::string> arguments = {operation};
  if (state.range(2) > 0) arguments.insert(arguments.end(), {"-j", std::to_string(state.range(2))});
  const Inputs& inputs = Inputs::Get();
  const std::string out = inputs.scratch();
  arguments.insert(arguments.end(), {inputs.folder(format), "-o", out});
  const double cpuBefore = ChildrenCpuSeconds();
  for (auto _ : state) {
    state.PauseTiming();
    QDir(QString::fromStdString(out)).removeRecursively();
    state.ResumeTiming();
    if (RunCli(arguments) != 0) {
      state.SkipWithError("quno-cli failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kInputs);
  // The processor time of quno-cli itself, all its threads, per run.
  state.counters["cli_cpu_s"] = benchmark::Counter((ChildrenCpuSeconds() - cpuBefore) /
                                                   static_cast<double>(state.iterations()));
}

BENCHMARK(BM_Batch)
    ->ArgNames({"rotate", "png", "j"})
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1, 2, 4, 8}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
