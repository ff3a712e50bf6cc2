// quno-cli run as a user runs it, on a machine without a display: its results against the
// kernels' own on the sample images, byte for byte; its tables; its refusals with their exit
// codes; standard output and a full disk; batches over folders; its help.
#include <fcntl.h>
#include <pty.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "imagestore/image_files.h"
#include "imagestore/image_planes.h"
#include "imaging/imaging.h"
#include "operations/colour.h"
#include "operations/frequency.h"
#include "operations/regions.h"

namespace quno {
namespace {

// An exit code of -1 means that the program did not end by itself or was not started, so it equals
// none of the codes the tests expect.
struct CliRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Reads without text translation, so line ends and image bytes come back as they are on disk. A
// file that cannot be opened reads as empty.
std::string ReadAll(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return std::string();
  return file.readAll().toStdString();
}

// The test's environment without a display or a platform plugin chosen: quno-cli needs neither.
const std::vector<std::string>& EnvironmentWithoutDisplay() {
  // Built once and kept for the whole run, because StartCli passes pointers into these strings to
  // execve.
  static const std::vector<std::string> environment = [] {
    std::vector<std::string> kept;
    for (char** entry = environ; *entry; ++entry) {
      const std::string variable = *entry;
      // Compares the whole name before the "=", so a variable that merely begins with DISPLAY is
      // kept.
      const std::string name = variable.substr(0, variable.find('='));
      if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "QT_QPA_PLATFORM")
        kept.push_back(variable);
    }
    return kept;
  }();
  return environment;
}

// Starts quno-cli with the arguments, standard output into the file out and standard error to
// errFd (a descriptor of the caller's, closed here).
pid_t StartCli(const std::vector<std::string>& arguments, const std::string& out, int errFd) {
  // The arrays are filled before the fork, which leaves the child nothing to do but system calls.
  // They hold pointers into the caller's strings, which stay alive until the child has replaced
  // its image. execve takes char* without const but does not write through it.
  std::vector<char*> argv{const_cast<char*>(QUNO_CLI)};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& variable : EnvironmentWithoutDisplay())
    envp.push_back(const_cast<char*>(variable.c_str()));
  // execve finds the end of both arrays by their null pointer.
  envp.push_back(nullptr);
  // O_TRUNC matters because successive runs reuse the same file name. The close-on-exec flag drops
  // this descriptor in the program, while the duplicate made on descriptor 1 does not inherit the
  // flag and stays open.
  const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const pid_t child = ::fork();
  // The child puts the files on descriptors 1 and 2 and becomes quno-cli. If execve returns, it
  // has failed, and the child leaves with 127, the shell's code for a command not found. _exit
  // skips the exit handlers and buffered output copied from the test process.
  if (child == 0) {
    ::dup2(outFd, 1);
    ::dup2(errFd, 2);
    ::execve(QUNO_CLI, argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(outFd);
  ::close(errFd);
  // The parent has given up its copies of both descriptors by now. For a terminal this is
  // required: reading the other end finishes only when no process holds this side open.
  return child;
}

// Waits for the child to end and reaps it, so it must be called once per StartCli. A child killed
// by a signal has no exit code and gives -1, which makes a crash differ from each documented
// refusal.
int ExitCodeOf(pid_t child) {
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One folder for the captures of the whole test process, removed when the process ends. The file
// names in it are fixed, so runs must follow one another and each must be read before the next
// starts.
QTemporaryDir& Captures() {
  static QTemporaryDir captures;
  return captures;
}

// Runs quno-cli with the arguments, standard output and error captured apart.
CliRun RunCli(const std::vector<std::string>& arguments) {
  const std::string out = Captures().filePath("stdout").toStdString();
  const std::string err = Captures().filePath("stderr").toStdString();
  const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  // Waiting before reading is enough here because the output goes to files, which do not fill up
  // as a pipe would and so cannot stall the program.
  const int exitCode = ExitCodeOf(StartCli(arguments, out, errFd));
  return {exitCode, ReadAll(out), ReadAll(err)};
}

// With standard error on a terminal (a pseudo-terminal, which writes a line end as "\r\n"); what
// the terminal showed is in err.
CliRun RunCliOnTerminal(const std::vector<std::string>& arguments) {
  const std::string out = Captures().filePath("stdout").toStdString();
  int terminal = -1;
  int errSide = -1;
  // Without a pseudo-terminal the default CliRun is returned, whose exit code -1 fails the
  // caller's check.
  if (::openpty(&terminal, &errSide, nullptr, nullptr, nullptr) != 0) return {};
  ::fcntl(terminal, F_SETFD, FD_CLOEXEC);
  // errSide becomes the program's standard error and is closed in this process by StartCli. The
  // other end, terminal, stays here for reading and is marked close-on-exec, so the program does
  // not inherit it.
  const pid_t child = StartCli(arguments, out, errSide);
  std::string err;
  char buffer[4096];
  // Read while the program runs; the read fails once it has closed its side.
  for (ssize_t n; (n = ::read(terminal, buffer, sizeof buffer)) > 0;) err.append(buffer, n);
  ::close(terminal);
  // Comes after the read loop on purpose: waiting first could hang, with the program blocked on a
  // full terminal buffer and nobody emptying it.
  const int exitCode = ExitCodeOf(child);
  return {exitCode, ReadAll(out), err};
}

QString Samples() {
  return QStringLiteral(QUNO_SAMPLES_DIR);
}

// Reports a failed read as a test failure but goes on with an empty image, since a fatal assertion
// cannot be used in a function that returns a value.
bmp::Image ReadImage(const QString& path) {
  bmp::Image image;
  QString error;
  EXPECT_TRUE(ReadImageFile(path, image, error)) << path.toStdString() << error.toStdString();
  return image;
}

// An input as the operations read it, by the store's rules.
struct Input {
  // The file the planes were read from.
  QString path;
  int xsize = 0;
  int ysize = 0;
  // One byte per pixel, row after row: pixel (x, y) is at y * xsize + x. Both this and the colour
  // planes are filled whatever the kind of the image, so the size of this plane serves as the
  // pixel count for colour inputs too.
  Plane gray;
  ColourPlanes colour;
};

// The sample images and the fixtures made from them, read once.
class Fixtures {
 public:
  // The first call makes the fixtures and writes them to disk; later calls, from any test, share
  // them.
  static Fixtures& Get() {
    static Fixtures fixtures;
    return fixtures;
  }

  // Reads an image at its first use and keeps it. The references stay valid when further images
  // are added, because a std::map does not move its elements; the composite cases rely on this
  // when they hold the foreground while the background is loaded.
  const Input& operator[](const std::string& name) {
    auto found = inputs_.find(name);
    if (found != inputs_.end()) return found->second;
    const QString path = Path(name);
    const bmp::Image image = ReadImage(path);
    Input input{path, image.width, image.height, GrayPlaneOf(image), ColourPlanesOf(image)};
    return inputs_.emplace(name, std::move(input)).first->second;
  }

  // A fixture made here, else a sample image.
  QString Path(const std::string& name) const {
    // A made fixture wins over a sample of the same name. A name found in neither place still
    // gives a path in the sample folder, which is how the test of a missing input gets its file
    // name.
    const QString made = dir_.filePath(QString::fromStdString(name));
    return QFile::exists(made) ? made : QDir(Samples()).filePath(QString::fromStdString(name));
  }

 private:
  Fixtures() {
    const bmp::Image coins = ReadImage(QDir(Samples()).filePath("coins.bmp"));
    const Plane gray = GrayPlaneOf(coins);
    Plane binary(gray.size());
    int threshold = 0;
    OtsuThreshold(gray.data(), binary.data(), coins.width, coins.height, &threshold);
    Write("coins_binary.bmp", GrayBitmap(coins.width, coins.height, binary.data()));
    Write("coins.png", coins);
    // An odd square side: the wavelet covers all but the last row and column.
    Plane square(101 * 101);
    for (int y = 0; y < 101; ++y)
      for (int x = 0; x < 101; ++x) square[y * 101 + x] = gray[y * coins.width + x + 100];
    Write("odd_square.bmp", GrayBitmap(101, 101, square.data()));
    // A colour image whose pixels are all gray: its saturation is 0 everywhere.
    Write("coins_colour.bmp",
          ColourBitmap(coins.width, coins.height, gray.data(), gray.data(), gray.data()));
    const bmp::Image chelsea = ReadImage(QDir(Samples()).filePath("chelsea.bmp"));
    Write("chelsea_gray.bmp",
          GrayBitmap(chelsea.width, chelsea.height, GrayPlaneOf(chelsea).data()));
    // An Apple icon file under a PNG's name: Qt would read it, but it is not an offered format.
    QByteArray icon("icns");
    const QByteArray element = QByteArray("ic07") + QByteArray::fromHex("00000010") + "PNG-ish!";
    icon += QByteArray::fromHex("00000018") + element;
    QFile file(dir_.filePath("looks_like.png"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(icon) == icon.size());
  }

  void Write(const char* name, const bmp::Image& image) {
    QString error;
    EXPECT_TRUE(WriteImageFile(dir_.filePath(name), image, error)) << error.toStdString();
  }

  // Holds the made fixtures for as long as the object lives and is deleted with it at the end of
  // the process.
  QTemporaryDir dir_;
  // Images already read, by fixture name.
  std::map<std::string, Input> inputs_;
};

// The arguments with "@name" replaced by the path of that fixture and "OUT" by output.
std::vector<std::string> Resolved(const std::vector<std::string>& arguments,
                                  const QString& output) {
  // Only a whole argument "OUT" is replaced, not one that contains it. The first character is
  // looked at without a check, so no argument of a case may be empty.
  std::vector<std::string> resolved;
  for (const std::string& argument : arguments) {
    if (argument == "OUT")
      resolved.push_back(output.toStdString());
    else if (argument.front() == '@')
      resolved.push_back(Fixtures::Get().Path(argument.substr(1)).toStdString());
    else
      resolved.push_back(argument);
  }
  return resolved;
}

// ---- Results byte for byte ------------------------------------------------------------------

bmp::Image Gray(const Input& in, const Plane& out) {
  // Takes the size from the input, so out must hold xsize * ysize samples.
  return GrayBitmap(in.xsize, in.ysize, out.data());
}

bmp::Image Colour(const Input& in, const Plane& r, const Plane& g, const Plane& b) {
  return ColourBitmap(in.xsize, in.ysize, r.data(), g.data(), b.data());
}

using GrayKernel = std::function<void(const unsigned char*, unsigned char*, int, int)>;

// out starts as `start` (the frame the kernel does not write).
bmp::Image GrayResult(const Input& in, const GrayKernel& kernel, bool frameFromInput = false) {
  // Some kernels leave a frame of pixels unwritten, so what the plane held before shows in the
  // result. By default the frame is black; the cases with true start from a copy of the input, and
  // there the frame keeps the input's samples. A case with the wrong start would differ only along
  // its edges.
  Plane out = frameFromInput ? in.gray : Plane(in.gray.size(), 0);
  kernel(in.gray.data(), out.data(), in.xsize, in.ysize);
  return Gray(in, out);
}

// Counts for the gray levels 0 to 255; the array starts at zero.
std::array<int, 256> HistogramOf(const Input& in) {
  std::array<int, 256> histogram{};
  CountHistogram(in.gray.data(), in.xsize, in.ysize, histogram.data());
  return histogram;
}

// The feature extraction and pattern recognition dialogs' measurement, by the recipe they call.
RegionMeasurement Measured(const Input& in) {
  Plane binary = in.gray;
  RegionMeasurement regions;
  EXPECT_EQ(MeasureRegionsOf(binary.data(), in.xsize, in.ysize, regions), MeasureOutcome::Measured);
  return regions;
}

ColourView ViewOf(const Input& in) {
  return ColourView(in.colour, in.xsize, in.ysize);
}

ColourModel ModelOf(const Input& in) {
  ColourModel model;
  ComputeColourModel(ViewOf(in), model);
  return model;
}

// The int values go through ClipToByte to become a gray picture, the form in which luminance and
// colour differences are shown.
bmp::Image Clipped(const Input& in, const std::vector<int>& values) {
  Plane out(values.size());
  ClipToByte(values.data(), out.data(), in.xsize, in.ysize);
  return Gray(in, out);
}

Plane KeyOf(const Input& in, bool hard, int a, int b) {
  Plane key(in.colour.red.size());
  KeyThresholds thresholds;
  if (hard)
    thresholds.hard = a;
  else
    thresholds = {thresholds.hard, a, b};
  ComputeKey(ViewOf(in), hard ? KeyKind::Hard : KeyKind::Soft, thresholds, key.data());
  return key;
}

bmp::Image Composited(const Input& fore, const Input& back, const Plane& key, bool withoutBorder) {
  const std::size_t n = key.size();
  Plane r(n), g(n), b(n);
  CompositeByKey(ViewOf(fore), ViewOf(back), key.data(), withoutBorder, r.data(), g.data(),
                 b.data());
  return Colour(fore, r, g, b);
}

// The wavelet dialog's display: the bands picture or not, zeroed bands, the reconstruction or not,
// then bands zeroed after it.
bmp::Image Wavelet(const Input& in, bool picture, std::vector<WaveletBand> zeroed,
                   bool reconstruction = false, std::vector<WaveletBand> thenZeroed = {}) {
  WaveletBands bands;
  DecomposeWavelet(PlaneView(in.gray, in.xsize, in.ysize), bands);
  Plane display = in.gray;
  if (picture) ComposeWaveletPicture(bands, display.data());
  for (WaveletBand band : zeroed) SuppressBand(bands, band, display.data());
  if (reconstruction) ReconstructWavelet(bands, display.data());
  for (WaveletBand band : thenZeroed) SuppressBand(bands, band, display.data());
  return Gray(in, display);
}

// One command line with the picture it must give. The input and the output option are added by the
// test, so arguments lists only what is particular to the case.
struct ResultCase {
  const char* name;
  std::string input;
  std::vector<std::string> arguments;  // the operation and its options; "@file" names a fixture
  // A function and not a finished image: the table is built before main runs, and the fixtures
  // should be read only when a test needs them.
  std::function<bmp::Image(Fixtures&)> expected;
  // The extension of the output file. The cases with another ending than bmp are compared by their
  // pixels alone.
  const char* ending = "bmp";
};

// googletest prints a parameter with this operator, so a failure shows the name of the case and
// not the raw bytes of the struct.
std::ostream& operator<<(std::ostream& stream, const ResultCase& c) {
  return stream << c.name;
}

class Results : public ::testing::TestWithParam<ResultCase> {};

// The output holds exactly the image the kernels give, and a bitmap is exactly the file the
// program saves for it.
TEST_P(Results, AreTheKernelsResultsByteForByte) {
  const ResultCase& c = GetParam();
  Fixtures& fixtures = Fixtures::Get();
  QTemporaryDir dir;
  const QString output = dir.filePath(QStringLiteral("out.") + c.ending);
  std::vector<std::string> arguments = c.arguments;
  // The input follows the options, then comes the output. "@" and "OUT" are turned into paths by
  // Resolved.
  arguments.insert(arguments.end(), {"@" + c.input, "-o", "OUT"});
  const CliRun run = RunCli(Resolved(arguments, output));
  // Stops the test here, since without a successful run there is no output to compare. The error
  // text is added to the message.
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const bmp::Image expected = c.expected(fixtures);
  const bmp::Image actual = ReadImage(output);
  // Kind and size are checked as fatal assertions first, because std::mismatch below walks the
  // second plane to the length of the first and needs it to be as long.
  ASSERT_EQ(actual.bitsPerPixel, expected.bitsPerPixel);
  ASSERT_EQ(actual.width, expected.width);
  ASSERT_EQ(actual.height, expected.height);
  if (expected.bitsPerPixel == kGrayImageType) {
    const Plane want = GrayPlaneOf(expected);
    const Plane got = GrayPlaneOf(actual);
    // Finds the first differing sample, so a failure names a place and two values instead of
    // printing whole planes. The values after << are evaluated only when the check fails, when
    // both iterators point at real samples.
    const auto difference = std::mismatch(want.begin(), want.end(), got.begin());
    EXPECT_TRUE(difference.first == want.end())
        << "first difference at sample " << (difference.first - want.begin()) << ": expected "
        << int(*difference.first) << ", got " << int(*difference.second);
  } else {
    // Compared inside EXPECT_TRUE so that a failure does not print the pixel data.
    EXPECT_TRUE(actual.rgb == expected.rgb);
  }
  // Equal pixels do not yet mean equal files. For bitmaps the expected image is encoded by the
  // library and the whole file compared, header and padding included.
  if (std::string(c.ending) == "bmp") {
    QByteArray file;
    QString error;
    ASSERT_TRUE(EncodeImageFile(expected, ImageFileFormat::Bmp, file, error));
    EXPECT_TRUE(ReadAll(output.toStdString()) == file.toStdString());
  }
}

const ResultCase kResults[] = {
    // Binarization
    {"BelowByDefault",
     "coins.bmp",
     {"binarize"},
     [](Fixtures& f) {
       // Without options the level is 100 and the mode is below, passed as 0; the next case passes
       // 1 for above.
       return GrayResult(f["coins.bmp"],
                         [](auto in, auto out, int x, int y) { Threshold(in, out, x, y, 100, 0); });
     }},
    {"AboveLow",
     "coins.bmp",
     {"binarize", "--method", "above", "--low", "90"},
     [](Fixtures& f) {
       return GrayResult(f["coins.bmp"],
                         [](auto in, auto out, int x, int y) { Threshold(in, out, x, y, 90, 1); });
     }},
    {"BetweenRaisesHighToLow",
     "coins.bmp",
     {"binarize", "--method=between", "--low", "150", "--high", "120"},
     [](Fixtures& f) {
       // The low limit 150 exceeds the high limit 120, so the high one is raised and the kernel
       // gets 150 twice. The case also covers an option written with "=".
       return GrayResult(f["coins.bmp"], [](auto in, auto out, int x, int y) {
         ThresholdBetween(in, out, x, y, 150, 150);
       });
     }},
    {"Otsu",
     "coins.bmp",
     {"binarize", "--method", "otsu"},
     [](Fixtures& f) {
       return GrayResult(f["coins.bmp"], [](auto in, auto out, int x, int y) {
         // The kernel reports the threshold it chose through this pointer; the picture does not
         // need it.
         int threshold = 0;
         OtsuThreshold(in, out, x, y, &threshold);
       });
     }},
    {"Invert",
     "coins.bmp",
     {"invert"},
     [](Fixtures& f) { return GrayResult(f["coins.bmp"], InvertGray); }},
    // Differential: black frame
    {"RobertsHalfGain",
     "coins.bmp",
     {"differential", "--gain", "0.5"},
     [](Fixtures& f) {
       return GrayResult(f["coins.bmp"], [](auto in, auto out, int x, int y) {
         FirstOrderDifferential(in, out, x, y, 0.5f);
       });
     }},
    {"SecondOrder",
     "coins.bmp",
     {"differential", "--method", "second"},
     [](Fixtures& f) {
       return GrayResult(f["coins.bmp"], [](auto in, auto out, int x, int y) {
         SecondOrderDifferential(in, out, x, y, 1.0f);
       });
     }},
    {"PrewittGain",
     "coins.bmp",
     {"differential", "--method", "prewitt", "--gain", "2.2"},
     [](Fixtures& f) {
       return GrayResult(f["coins.bmp"], [](auto in, auto out, int x, int y) {
         PrewittDifferential(in, out, x, y, 2.2f);
       });
     }},
    // Direct commands: the frame keeps the input's samples
    {"Thinning",
     "horse.bmp",
     {"thinning"},
     [](Fixtures& f) { return GrayResult(f["horse.bmp"], Thinning, true); }},
    {"MovingAverage",
     "coins.bmp",
     {"moving-average"},
     [](Fixtures& f) { return GrayResult(f["coins.bmp"], MovingAverage, true); }},
    {"Median",
     "coins.bmp",
     {"median"},
     [](Fixtures& f) { return GrayResult(f["coins.bmp"], MedianFilter, true); }},
    {"Dilation",
     "coins.bmp",
     {"dilation"},
     [](Fixtures& f) { return GrayResult(f["coins.bmp"], Dilation, true); }},
    {"Erosion",
     "horse.bmp",
     {"erosion"},
     [](Fixtures& f) { return GrayResult(f["horse.bmp"], Erosion, true); }},
    // Histogram
    {"Brightness",
     "coins.bmp",
     {"brightness", "--factor", "1.7"},
     [](Fixtures& f) {
       return GrayResult(f["coins.bmp"], [](auto in, auto out, int x, int y) {
         ScaleBrightness(in, out, x, y, 1.7f);
       });
     }},
    {"Stretch",
     "coins.bmp",
     {"stretch"},
     [](Fixtures& f) {
       // The range is that of the whole image, and StretchRange takes the upper end before the
       // lower one.
       const Input& in = f["coins.bmp"];
       const auto [low, high] = std::minmax_element(in.gray.begin(), in.gray.end());
       return GrayResult(
           in, [&](auto i, auto o, int x, int y) { StretchRange(i, o, x, y, *high, *low); });
     }},
    {"Equalize",
     "coins.bmp",
     {"equalize"},
     [](Fixtures& f) {
       const Input& in = f["coins.bmp"];
       std::array<int, 256> histogram = HistogramOf(in);
       return GrayResult(in, [&](auto i, auto o, int x, int y) {
         EqualizeHistogram(i, o, x, y, histogram.data());
       });
     }},
    {"SmoothedHistogramImage",
     "coins.bmp",
     {"histogram-image", "--smooth"},
     [](Fixtures& f) {
       // Smoothed into a second array, leaving the counts untouched. The drawing goes onto a black
       // plane as large as the input, so the result has the size of the image and not of the
       // histogram.
       const Input& in = f["coins.bmp"];
       const std::array<int, 256> histogram = HistogramOf(in);
       std::array<int, 256> smoothed{};
       SmoothHistogram(histogram.data(), smoothed.data());
       Plane out(in.gray.size(), 0);
       DrawHistogramImage(smoothed.data(), out.data(), in.xsize, in.ysize);
       return Gray(in, out);
     }},
    // Shapes, on a binary image
    {"MeasurementImage",
     "coins_binary.bmp",
     {"measure"},
     [](Fixtures& f) {
       const Input& in = f["coins_binary.bmp"];
       return Gray(in, Measured(in).measured);
     }},
    {"ExtractByAreaWithOriginal",
     "coins_binary.bmp",
     {"extract-area", "--lower", "10", "--upper", "3000", "--original", "@coins.bmp"},
     [](Fixtures& f) {
       const Input& in = f["coins_binary.bmp"];
       const RegionMeasurement regions = Measured(in);
       Plane kept(in.gray.size()), masked(in.gray.size());
       ExtractRegionsByFeature(regions, ExtractionFeature::Area, 10.0f, 3000.0f, kept.data());
       MaskWithOriginal(f["coins.bmp"].gray.data(), kept.data(), masked.data(), in.xsize, in.ysize);
       return Gray(in, masked);
     }},
    // "二值图像" after measuring: the input with its two-pixel frame cleared.
    {"BinaryAsMeasured",
     "coins_binary.bmp",
     {"clear-frame"},
     [](Fixtures& f) {
       const Input& in = f["coins_binary.bmp"];
       Plane cleared = in.gray;
       ClearTwoPixelFrame(cleared.data(), in.xsize, in.ysize);
       return Gray(in, cleared);
     }},
    // "原图像抽取" of the measurement image: the file's gray values wherever it is not black.
    {"MeasurementWithOriginal",
     "coins_binary.bmp",
     {"measure", "--original", "@coins.bmp"},
     [](Fixtures& f) {
       const Input& in = f["coins_binary.bmp"];
       const Plane measured = Measured(in).measured;
       Plane masked(in.gray.size(), 0);
       for (std::size_t i = 0; i < masked.size(); ++i)
         if (measured[i] != 0) masked[i] = f["coins.bmp"].gray[i];
       return Gray(in, masked);
     }},
    {"ExtractByCircularity",
     "coins_binary.bmp",
     {"extract-circularity"},
     [](Fixtures& f) {
       const Input& in = f["coins_binary.bmp"];
       const RegionMeasurement regions = Measured(in);
       Plane kept(in.gray.size());
       ExtractRegionsByFeature(regions, ExtractionFeature::Circularity, 0.1f, 1.0f, kept.data());
       return Gray(in, kept);
     }},
    {"ClassPicture",
     "coins_binary.bmp",
     {"classify", "--feature", "area", "--classes", "3"},
     [](Fixtures& f) {
       const Input& in = f["coins_binary.bmp"];
       RegionMeasurement regions = Measured(in);
       const std::optional<Classification> classes = ClassifyRegionsBy(regions, kByArea, 3);
       EXPECT_TRUE(classes);
       PaintClassification(regions, *classes, regions.measured.data());
       return Gray(in, regions.measured);
     }},
    // Colour
    {"ColourToGray",
     "chelsea.bmp",
     {"to-gray"},
     [](Fixtures& f) {
       const Input& in = f["chelsea.bmp"];
       Plane out(in.gray.size());
       // Written out here instead of calling a kernel. The weights add up to 1000 and the 500
       // rounds to nearest: pure red gives (76245 + 500) / 1000 = 76, and white gives exactly 255.
       for (std::size_t i = 0; i < out.size(); ++i)
         out[i] = static_cast<unsigned char>(
             (299 * in.colour.red[i] + 587 * in.colour.green[i] + 114 * in.colour.blue[i] + 500) /
             1000);
       return Gray(in, out);
     }},
    {"GrayStaysAsItIs",
     "coins.bmp",
     {"to-gray"},
     [](Fixtures& f) { return Gray(f["coins.bmp"], f["coins.bmp"].gray); }},
    {"Luminance",
     "chelsea.bmp",
     {"colour-picture"},
     [](Fixtures& f) { return Clipped(f["chelsea.bmp"], ModelOf(f["chelsea.bmp"]).y); }},
    {"RedDifference",
     "chelsea.bmp",
     {"colour-picture", "--picture", "r-y"},
     [](Fixtures& f) { return Clipped(f["chelsea.bmp"], ModelOf(f["chelsea.bmp"]).ry); }},
    {"BlueDifference",
     "chelsea.bmp",
     {"colour-picture", "--picture", "b-y"},
     [](Fixtures& f) { return Clipped(f["chelsea.bmp"], ModelOf(f["chelsea.bmp"]).by); }},
    {"Green",
     "chelsea.bmp",
     {"colour-picture", "--picture", "green"},
     [](Fixtures& f) { return Gray(f["chelsea.bmp"], f["chelsea.bmp"].colour.green); }},
    {"Saturation",
     "chelsea.bmp",
     {"colour-picture", "--picture", "saturation"},
     [](Fixtures& f) {
       const Input& in = f["chelsea.bmp"];
       Plane out(in.gray.size());
       // A return of 0 is checked as well as the picture.
       EXPECT_EQ(SaturationImage(ModelOf(in).sat.data(), out.data(), in.xsize, in.ysize), 0);
       return Gray(in, out);
     }},
    {"SaturationOfGraysIsBlack",
     "coins_colour.bmp",
     {"colour-picture", "--picture", "saturation"},
     [](Fixtures& f) { return Gray(f["coins.bmp"], Plane(f["coins.bmp"].gray.size(), 0)); }},
    {"HueAgainstLowEightBitsOfReference",
     "chelsea.bmp",
     {"colour-picture", "--picture", "hue", "--reference", "300,0,256"},
     [](Fixtures& f) {
       const Input& in = f["chelsea.bmp"];
       const ColourModel m = ModelOf(in);
       Plane out(in.gray.size());
       // Of each reference value only the low eight bits count: 300 becomes 300 - 256 = 44 and 256
       // becomes 0, so the hue is that of (44, 0, 0).
       HueDistanceImage(m.sat.data(), m.hue.data(), out.data(), in.xsize, in.ysize,
                        ReferenceHue(44, 0, 0));
       return Gray(in, out);
     }},
    {"LumSatHueTransform",
     "chelsea.bmp",
     {"colour-transform", "--hue-shift", "-30", "--saturation-gain", "1.5"},
     [](Fixtures& f) {
       const Input& in = f["chelsea.bmp"];
       ColourModel changed;
       Plane r, g, b;
       TransformColours(ModelOf(in), {1.0f, 1.5f, -30.0f}, changed, r, g, b);
       return Colour(in, r, g, b);
     }},
    {"Histogram2DRedBlue",
     "chelsea.bmp",
     {"histogram-2d", "--vertical", "blue"},
     [](Fixtures& f) {
       const Input& in = f["chelsea.bmp"];
       Plane out(in.gray.size());
       // The horizontal axis was not given and is red by default; only the vertical one was set,
       // to blue.
       Histogram2D(in.colour.red.data(), in.colour.blue.data(), out.data(), in.xsize, in.ysize);
       return Gray(in, out);
     }},
    {"ColourExtract",
     "chelsea.bmp",
     {"colour-extract", "--red", "50:200", "--blue", "0:120"},
     [](Fixtures& f) {
       const Input& in = f["chelsea.bmp"];
       const std::size_t n = in.gray.size();
       Plane r(n), g(n), b(n);
       // Red and blue take the given ranges; green was left out and keeps its default, 100 to 255.
       ColorExtract(in.colour.red.data(), in.colour.green.data(), in.colour.blue.data(), r.data(),
                    g.data(), b.data(), in.xsize, in.ysize, 50, 200, 100, 255, 0, 120);
       return Colour(in, r, g, b);
     }},
    {"HardKey",
     "bluescreen_fore.bmp",
     {"hard-key", "--threshold", "-50"},
     [](Fixtures& f) {
       return Gray(f["bluescreen_fore.bmp"], KeyOf(f["bluescreen_fore.bmp"], true, -50, 0));
     }},
    {"SoftKey",
     "bluescreen_fore.bmp",
     {"soft-key", "--min", "-20", "--max", "80"},
     [](Fixtures& f) {
       return Gray(f["bluescreen_fore.bmp"], KeyOf(f["bluescreen_fore.bmp"], false, -20, 80));
     }},
    {"HardComposite",
     "bluescreen_fore.bmp",
     {"composite", "--background", "@bluescreen_back.bmp"},
     [](Fixtures& f) {
       const Input& fore = f["bluescreen_fore.bmp"];
       return Composited(fore, f["bluescreen_back.bmp"], KeyOf(fore, true, -100, 0), false);
     }},
    {"SoftComposite",
     "bluescreen_fore.bmp",
     {"composite", "--key", "soft", "--background", "@bluescreen_back.bmp", "--max", "60"},
     [](Fixtures& f) {
       const Input& fore = f["bluescreen_fore.bmp"];
       return Composited(fore, f["bluescreen_back.bmp"], KeyOf(fore, false, -10, 60), false);
     }},
    {"SoftCompositeWithoutBorder",
     "bluescreen_fore.bmp",
     {"composite", "--key", "soft-no-border", "--background", "@bluescreen_back.bmp"},
     [](Fixtures& f) {
       const Input& fore = f["bluescreen_fore.bmp"];
       return Composited(fore, f["bluescreen_back.bmp"], KeyOf(fore, false, -10, 100), true);
     }},
    // Geometric transforms, from an odd width
    {"ScaleLinearByDefault",
     "chelsea_gray.bmp",
     {"scale"},
     [](Fixtures& f) {
       return GrayResult(f["chelsea_gray.bmp"], [](auto in, auto out, int x, int y) {
         ScaleLinear(in, out, x, y, 1.2f, 1.2f);
       });
     }},
    {"ScaleNearest",
     "coins.bmp",
     {"scale", "--method", "nearest", "--mag-x", "0.7", "--mag-y", "1.5"},
     [](Fixtures& f) {
       return GrayResult(f["coins.bmp"], [](auto in, auto out, int x, int y) {
         ScaleNearest(in, out, x, y, 0.7f, 1.5f);
       });
     }},
    {"ScaleForward",
     "coins.bmp",
     {"scale", "--method", "forward", "--mag-y", "2"},
     [](Fixtures& f) {
       return GrayResult(f["coins.bmp"], [](auto in, auto out, int x, int y) {
         // The horizontal factor stays at its default 1.2 while the vertical one becomes 2, which
         // shows that one can be set without the other.
         ScaleForward(in, out, x, y, 1.2f, 2.0f);
       });
     }},
    {"Translate",
     "coins.bmp",
     {"translate", "--shift-x", "2.5", "--shift-y", "-3"},
     [](Fixtures& f) {
       return GrayResult(f["coins.bmp"], [](auto in, auto out, int x, int y) {
         Translate(in, out, x, y, 2.5f, -3.0f);
       });
     }},
    {"Rotate",
     "chelsea_gray.bmp",
     {"rotate", "--angle", "30"},
     [](Fixtures& f) {
       return GrayResult(f["chelsea_gray.bmp"],
                         [](auto in, auto out, int x, int y) { Rotate(in, out, x, y, 30.0f); });
     }},
    {"Affine",
     "coins.bmp",
     {"affine"},
     [](Fixtures& f) {
       return GrayResult(f["coins.bmp"], [](auto in, auto out, int x, int y) {
         AffineTransform(in, out, x, y, 10.0f, 1.2f, 1.2f, 1.0f, 1.0f);
       });
     }},
    {"Perspective",
     "coins.bmp",
     {"perspective", "--angle-x", "-20"},
     [](Fixtures& f) {
       return GrayResult(f["coins.bmp"], [](auto in, auto out, int x, int y) {
         // Of the ten parameters only the angle about x differs from the defaults.
         PerspectiveTransform(in, out, x, y, 1.2f, 1.2f, 1.0f, 1.0f, 1.0f, 10.0f, -20.0f, 10.0f,
                              50.0f, 10.0f);
       });
     }},
    // Hough
    {"HoughLine",
     "coins_binary.bmp",
     {"hough"},
     [](Fixtures& f) { return GrayResult(f["coins_binary.bmp"], HoughLine); }},
    {"HoughThroughPointWithMark",
     "coins_binary.bmp",
     {"hough", "--point", "120,80"},
     [](Fixtures& f) {
       return GrayResult(f["coins_binary.bmp"], [](auto in, auto out, int x, int y) {
         // The mark is drawn after the line and into the same plane, so it lies on top where they
         // meet.
         HoughLineThroughPoint(in, out, x, y, 120, 80);
         DrawPointMark(out, x, y, 120, 80);
       });
     }},
    // Frequency domain
    {"FourierSpectrum",
     "camera.bmp",
     {"fourier"},
     [](Fixtures& f) {
       return GrayResult(f["camera.bmp"], [](auto in, auto out, int x, int y) {
         EXPECT_EQ(FourierSpectrum(in, out, x, y), 0);
       });
     }},
    {"FourierBandFilter",
     "camera.bmp",
     {"fourier", "--picture", "filtered", "--band", "5:60"},
     [](Fixtures& f) {
       return GrayResult(f["camera.bmp"], [](auto in, auto out, int x, int y) {
         EXPECT_EQ(FourierBandFilter(in, out, x, y, 5, 60), 0);
       });
     }},
    {"FourierBandSpectrum",
     "camera.bmp",
     {"fourier", "--picture", "band-spectrum"},
     [](Fixtures& f) {
       return GrayResult(f["camera.bmp"], [](auto in, auto out, int x, int y) {
         // The band 10 to 100 is the default, which the test of the operation's help looks for
         // too.
         EXPECT_EQ(FourierBandSpectrum(in, out, x, y, 10, 100), 0);
       });
     }},
    {"WaveletBandsRightZeroed",
     "camera.bmp",
     {"wavelet", "--zero", "right"},
     [](Fixtures& f) { return Wavelet(f["camera.bmp"], true, {WaveletBand::kRight}); }},
    {"WaveletReconstructionOddSide",
     "odd_square.bmp",
     {"wavelet", "--picture", "reconstruction", "--zero", "low,diagonal"},
     [](Fixtures& f) {
       return Wavelet(f["odd_square.bmp"], false, {WaveletBand::kLowLow, WaveletBand::kDiagonal},
                      true);
     }},
    // Before any picture the dialog shows the image itself; bands zeroed after a picture blacken
    // their quadrants in it.
    {"WaveletImageWithABandZeroed",
     "camera.bmp",
     {"wavelet", "--picture", "image", "--zero", "right"},
     [](Fixtures& f) { return Wavelet(f["camera.bmp"], false, {WaveletBand::kRight}); }},
    {"WaveletReconstructionThenZeroed",
     "odd_square.bmp",
     {"wavelet", "--picture", "reconstruction", "--zero", "right", "--then-zero", "below,low"},
     [](Fixtures& f) {
       return Wavelet(f["odd_square.bmp"], false, {WaveletBand::kRight}, true,
                      {WaveletBand::kBelow, WaveletBand::kLowLow});
     }},
    // Other formats in and out
    {"PngInPngOut",
     "coins.png",
     {"invert"},
     [](Fixtures& f) { return GrayResult(f["coins.bmp"], InvertGray); },
     "png"},
    {"TiffOut",
     "coins.bmp",
     {"median"},
     [](Fixtures& f) { return GrayResult(f["coins.bmp"], MedianFilter, true); },
     "tif"},
    {"PgmOut",
     "coins.bmp",
     {"histogram-image"},
     [](Fixtures& f) {
       const Input& in = f["coins.bmp"];
       const std::array<int, 256> histogram = HistogramOf(in);
       // The extension pgm selects the output format; the picture is the unsmoothed histogram.
       Plane out(in.gray.size(), 0);
       DrawHistogramImage(histogram.data(), out.data(), in.xsize, in.ysize);
       return Gray(in, out);
     },
     "pgm"},
};

// The case name becomes the test name, so it must be unique and consist of letters and digits.
INSTANTIATE_TEST_SUITE_P(Operations, Results, ::testing::ValuesIn(kResults),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Tables ---------------------------------------------------------------------------------

std::vector<std::vector<std::string>> CsvRows(const std::string& text) {
  // Splits at each comma without regard to quotes, which is enough for tables of numbers and plain
  // column names. An empty last field would be dropped, so the tests check the number of fields
  // before using them.
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string field; std::getline(cells, field, ',');) fields.push_back(field);
    rows.push_back(fields);
  }
  return rows;
}

// The callers compare the result for exact equality, so the program must print enough digits for
// the text to read back as the same float.
float FloatOf(const std::string& text) {
  return std::stof(text);
}

// Coins binarized by Otsu's method (by quno-cli itself), then the region table: the regions and
// their areas of the feature extraction dialog's table, and every feature to the last bit.
TEST(Tables, RegionTableOfCoinsMatchesTheFeatureTable) {
  Fixtures& f = Fixtures::Get();
  QTemporaryDir dir;
  const std::string binary = dir.filePath("coins_otsu.bmp").toStdString();
  ASSERT_EQ(
      RunCli({"binarize", "--method", "otsu", f.Path("coins.bmp").toStdString(), "-o", binary})
          .exitCode,
      0);
  const CliRun run = RunCli({"regions", binary});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::vector<std::string>> rows = CsvRows(run.out);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], (std::vector<std::string>{"number", "area", "perimeter", "circularity",
                                               "centroid_x", "centroid_y"}));

  const RegionMeasurement regions = Measured(f["coins_binary.bmp"]);
  const RegionFeatureArrays features{regions.count,
                                     regions.area.data(),
                                     regions.perimeter.data(),
                                     regions.circularity.data(),
                                     regions.centroidX.data(),
                                     regions.centroidY.data()};
  // The program's own table: a header, then "number  area  ..." per region.
  std::istringstream table(FormatFeatureTable(features));
  std::string line;
  std::getline(table, line);
  std::vector<int> tableAreas;
  for (int number = 0, area = 0; std::getline(table, line);) {
    ASSERT_EQ(std::sscanf(line.c_str(), "%d %d", &number, &area), 2) << line;
    EXPECT_EQ(number, static_cast<int>(tableAreas.size()));
    tableAreas.push_back(area);
  }
  EXPECT_GT(tableAreas.size(), 10u);
  ASSERT_EQ(rows.size(), tableAreas.size() + 1);
  for (std::size_t r = 0; r < tableAreas.size(); ++r) {
    const std::vector<std::string>& row = rows[r + 1];
    ASSERT_EQ(row.size(), 6u);
    EXPECT_EQ(std::stoi(row[0]), static_cast<int>(r));
    EXPECT_EQ(std::stoi(row[1]), tableAreas[r]) << "region " << r;
    EXPECT_EQ(FloatOf(row[2]), regions.perimeter[r]);
    EXPECT_EQ(FloatOf(row[3]), regions.circularity[r]);
    EXPECT_EQ(std::stoi(row[4]), regions.centroidX[r]);
    EXPECT_EQ(std::stoi(row[5]), regions.centroidY[r]);
  }

  // The same table into a file.
  const std::string csv = dir.filePath("regions.csv").toStdString();
  ASSERT_EQ(RunCli({"regions", binary, "-o", csv}).exitCode, 0);
  EXPECT_EQ(ReadAll(csv), run.out);
}

// Four regions of areas 10, 12, 100 and 104 in two classes by area: the first two start apart,
// then 12 joins 10 and 100 joins 104.
TEST(Tables, ClassTableListsTheMembersOfEveryClass) {
  QTemporaryDir dir;
  Plane binary(40 * 20, 0);
  // Paints a white rectangle on the black plane; 40 is the width of a row.
  const auto fill = [&](int left, int top, int width, int height) {
    for (int y = top; y < top + height; ++y)
      for (int x = left; x < left + width; ++x) binary[y * 40 + x] = 255;
  };
  // Areas: 5 * 2 = 10, 3 * 4 = 12, 10 * 10 = 100 and 8 * 13 = 104. The blocks start at row and
  // column 3 and stay well inside the image, clear of the two-pixel frame that the measurement
  // blanks, and gaps between them keep them separate regions.
  fill(3, 3, 5, 2);
  fill(10, 3, 3, 4);
  fill(15, 3, 10, 10);
  fill(27, 3, 8, 13);
  const QString path = dir.filePath("squares.bmp");
  QString error;
  ASSERT_TRUE(WriteImageFile(path, GrayBitmap(40, 20, binary.data()), error));
  // No class count is given, so this also fixes the default of two classes.
  const CliRun run = RunCli({"classes", "--feature", "area", path.toStdString()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "class,region,area\n0,0,10\n0,1,12\n1,2,100\n1,3,104\n");
  // One class holds all the regions, so the rows show the centroids in region order. They are cut
  // to whole numbers: the first block covers columns 3 to 7 and rows 3 to 4, so its centre (5,
  // 3.5) is listed as 5,3.
  const CliRun byCentroid =
      RunCli({"classes", "--feature", "centroid", "--classes", "1", path.toStdString()});
  EXPECT_EQ(byCentroid.out,
            "class,region,centroid_x,centroid_y\n0,0,5,3\n0,1,11,4\n0,2,19,7\n0,3,30,9\n");
}

// The squares of the class table with objects in the two-pixel frame, which measuring clears:
// only the squares are regions, numbered in raster order, with their areas and centroids.
TEST(Tables, RegionTableLeavesOutTheTwoPixelFrame) {
  QTemporaryDir dir;
  Plane binary(40 * 20, 0);
  const auto fill = [&](int left, int top, int width, int height) {
    for (int y = top; y < top + height; ++y)
      for (int x = left; x < left + width; ++x) binary[y * 40 + x] = 255;
  };
  fill(3, 3, 5, 2);
  fill(10, 3, 3, 4);
  fill(15, 3, 10, 10);
  fill(27, 3, 8, 13);
  fill(0, 0, 2, 2);    // in the frame's corner
  fill(38, 8, 2, 3);   // on its right side
  fill(12, 18, 6, 2);  // along its bottom
  const QString path = dir.filePath("framed.bmp");
  QString error;
  ASSERT_TRUE(WriteImageFile(path, GrayBitmap(40, 20, binary.data()), error));
  const CliRun run = RunCli({"regions", path.toStdString()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::vector<std::string>> rows = CsvRows(run.out);
  ASSERT_EQ(rows.size(), 5u) << run.out;
  const int expected[4][3] = {{10, 5, 3}, {12, 11, 4}, {100, 19, 7}, {104, 30, 9}};
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(rows[r + 1][1], std::to_string(expected[r][0])) << "region " << r;
    EXPECT_EQ(rows[r + 1][4], std::to_string(expected[r][1])) << "region " << r;
    EXPECT_EQ(rows[r + 1][5], std::to_string(expected[r][2])) << "region " << r;
  }
}

TEST(Tables, HistogramTableHoldsCountsAndPercentages) {
  Fixtures& f = Fixtures::Get();
  const CliRun run = RunCli({"histogram", f.Path("coins.bmp").toStdString()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::vector<std::string>> rows = CsvRows(run.out);
  // A header and one row for each of the 256 levels, including levels that do not occur.
  ASSERT_EQ(rows.size(), 257u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"level", "count", "percent"}));
  const std::array<int, 256> histogram = HistogramOf(f["coins.bmp"]);
  std::array<float, 256> percent{};
  float largest = 0;
  HistogramPercent(histogram.data(), percent.data(), &largest);
  for (int level = 0; level < 256; ++level) {
    EXPECT_EQ(std::stoi(rows[level + 1][0]), level);
    EXPECT_EQ(std::stoi(rows[level + 1][1]), histogram[level]);
    EXPECT_EQ(FloatOf(rows[level + 1][2]), percent[level]);
  }
}

// ---- Refusals -------------------------------------------------------------------------------

struct RefusalCase {
  const char* name;
  std::vector<std::string> arguments;  // "@file": a fixture; "OUT": the output file
  // 2 when the command line itself is wrong, 1 when it is well formed but an input cannot be
  // processed.
  int exitCode;
  // Fragments and not whole messages, so the wording around them may change.
  std::vector<std::string> told;  // what the message names
};

std::ostream& operator<<(std::ostream& stream, const RefusalCase& c) {
  return stream << c.name;
}

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

// Said on standard error with what is wrong, the documented exit code, and no output at all.
TEST_P(Refusals, SayWhyAndWriteNothing) {
  const RefusalCase& c = GetParam();
  QTemporaryDir dir;
  // The output path lies in a folder made for this case alone, so whatever appears there was
  // written by this run.
  const CliRun run = RunCli(Resolved(c.arguments, dir.filePath("out.bmp")));
  EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
  EXPECT_EQ(run.out, "");
  for (const std::string& told : c.told)
    EXPECT_NE(run.err.find(told), std::string::npos) << run.err;
  // The message must contain at least one finished line.
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n') > 0, true);
  // Hidden files count too, so a temporary file left behind by an abandoned write would fail the
  // test.
  EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

const RefusalCase kRefusals[] = {
    {"UnknownOption", {"binarize", "--gain", "2", "@coins.bmp", "-o", "OUT"}, 2, {"--gain"}},
    {"NotANumber", {"differential", "--gain", "half", "@coins.bmp", "-o", "OUT"}, 2, {"half"}},
    {"NotANumberAtAll", {"brightness", "--factor", "nan", "@coins.bmp", "-o", "OUT"}, 2, {"nan"}},
    {"NotAChoice",
     {"binarize", "--method", "median", "@coins.bmp", "-o", "OUT"},
     2,
     {"median", "otsu"}},
    {"NotARange", {"fourier", "--band", "10-100", "@camera.bmp", "-o", "OUT"}, 2, {"10-100"}},
    {"ValueMissing", {"invert", "@coins.bmp", "-o"}, 2, {"-o"}},
    {"UnknownOperation", {"sharpen", "@coins.bmp", "-o", "OUT"}, 2, {"sharpen"}},
    {"OutputMissing", {"invert", "@coins.bmp"}, 2, {"-o"}},
    {"InputMissing", {"invert", "-o", "OUT"}, 2, {"输入"}},
    {"BackgroundMissing", {"composite", "@bluescreen_fore.bmp", "-o", "OUT"}, 2, {"--background"}},
    {"NoSuchInput",
     {"invert", "@no_such_image.bmp", "-o", "OUT"},
     1,
     {"no_such_image.bmp", "文件不存在"}},
    {"ColourToAGrayOperation",
     {"binarize", "@chelsea.bmp", "-o", "OUT"},
     1,
     {"chelsea.bmp", "彩色图像", "binarize"}},
    {"GrayToAColourOperation",
     {"hard-key", "@coins.bmp", "-o", "OUT"},
     1,
     {"coins.bmp", "灰度图像", "hard-key"}},
    {"NonSquareToTheWavelet",
     {"wavelet", "@coins.bmp", "-o", "OUT"},
     1,
     {"coins.bmp", "384 × 303", "长和宽相等"}},
    {"MoreClassesThanRegions",
     {"classify", "--classes", "500", "@coins_binary.bmp", "-o", "OUT"},
     1,
     {"coins_binary.bmp", "500"}},
    {"KnownPointOnColumnZero",
     {"hough", "--point", "0,80", "@coins_binary.bmp", "-o", "OUT"},
     2,
     {"--point", "0,80"}},
    // Two inputs make OUT a folder; nothing is written, so it is not made either.
    {"NoInputOfTheRightKind",
     {"binarize", "@chelsea.bmp", "@bluescreen_fore.bmp", "-o", "OUT"},
     1,
     {"chelsea.bmp", "bluescreen_fore.bmp", "彩色图像"}},
    {"BackgroundOfAnotherSize",
     {"composite", "--background", "@chelsea.bmp", "@bluescreen_fore.bmp", "-o", "OUT"},
     1,
     {"bluescreen_fore.bmp", "大小不同"}},
    {"FormatNotOffered",
     {"to-gray", "@looks_like.png", "-o", "OUT"},
     1,
     {"looks_like.png", "不支持的图像格式。"}},
    {"ImageToStandardOutput", {"invert", "@coins.bmp", "-o", "-"}, 2, {"-o -", "标准输出"}},
    {"NoJobs", {"invert", "-j", "0", "@coins.bmp", "-o", "OUT"}, 2, {"-j", "“0”"}},
    {"JobsNotANumber", {"invert", "--jobs=all", "@coins.bmp", "-o", "OUT"}, 2, {"-j", "“all”"}},
    {"JobsMissing", {"invert", "@coins.bmp", "-o", "OUT", "-j"}, 2, {"-j"}},
};

INSTANTIATE_TEST_SUITE_P(CommandLines, Refusals, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Refusal, LeavesAnExistingOutputAsItWas) {
  QTemporaryDir dir;
  const QString output = dir.filePath("result.bmp");
  QFile file(output);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Any known text will do, since the file is only compared and not read as an image.
  file.write("the result of yesterday");
  file.close();
  // A colour image given to a gray operation, which is refused after the command line has been
  // accepted.
  const CliRun run = RunCli(
      {"binarize", Fixtures::Get().Path("chelsea.bmp").toStdString(), "-o", output.toStdString()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(ReadAll(output.toStdString()), "the result of yesterday");
  // The old file must be the only one left, with no temporary file beside it.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"result.bmp"});
}

// "-o -" is standard output for a table, as no -o is; no file of that name is made. An image is
// refused there (a row of the refusals), and makes no file either.
TEST(Output, DashIsStandardOutputForTables) {
  const std::string coins = Fixtures::Get().Path("coins.bmp").toStdString();
  QFile::remove("-");
  const CliRun toDash = RunCli({"histogram", coins, "-o", "-"});
  EXPECT_EQ(toDash.exitCode, 0) << toDash.err;
  EXPECT_EQ(toDash.out, RunCli({"histogram", coins}).out);
  EXPECT_EQ(toDash.out.rfind("level,count,percent\n", 0), 0u);
  EXPECT_EQ(RunCli({"invert", coins, "-o", "-"}).exitCode, 2);
  EXPECT_FALSE(QFileInfo::exists("-"));
}

// A small file system, mounted for the test and filled to the last block.
class FullDisk {
 public:
  FullDisk() {
    if (::geteuid() != 0) {
      why_ = "needs root to mount a tmpfs";
      return;
    }
    if (::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, "size=1m") != 0) {
      why_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
  }
  ~FullDisk() {
    if (mounted_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  // Why there is no full disk to test on, or empty.
  const std::string& unavailable() const { return why_; }
  QString Path(const char* name) const { return dir_.filePath(name); }
  // Writes until no block is left.
  void Fill() const {
    QFile filler(Path("filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) {
    }
  }

 private:
  QTemporaryDir dir_;
  bool mounted_ = false;
  std::string why_;
};

// On a full disk a result is not written: quno-cli exits 1 naming the output and the reason, an
// old file keeps every byte and nothing new is left behind, for an image replacing an old one, a
// new image of a few KiB and a new table.
TEST(Output, AFullDiskFailsAndKeepsTheOldFile) {
  const FullDisk disk;
  if (!disk.unavailable().empty()) GTEST_SKIP() << disk.unavailable();
  QTemporaryDir dir;
  // 32 x 32 colour in, 8-bit gray out: a result of 2,102 bytes.
  Plane red(32 * 32), green(32 * 32), blue(32 * 32);
  for (std::size_t i = 0; i < red.size(); ++i) {
    red[i] = static_cast<unsigned char>(i * 7);
    green[i] = static_cast<unsigned char>(i * 13);
    blue[i] = static_cast<unsigned char>(i * 29);
  }
  const std::string small = dir.filePath("small.bmp").toStdString();
  const std::string smallGray = dir.filePath("small_gray.bmp").toStdString();
  QString error;
  ASSERT_TRUE(WriteImageFile(QString::fromStdString(small),
                             ColourBitmap(32, 32, red.data(), green.data(), blue.data()), error));
  ASSERT_EQ(RunCli({"to-gray", small, "-o", smallGray}).exitCode, 0);
  const std::string old = disk.Path("old.bmp").toStdString();
  ASSERT_EQ(RunCli({"invert", smallGray, "-o", old}).exitCode, 0);
  const std::string before = ReadAll(old);
  ASSERT_EQ(before.size(), 2102u);
  disk.Fill();

  const std::vector<std::vector<std::string>> commands = {
      {"to-gray", small, "-o", old},
      {"to-gray", small, "-o", disk.Path("new.bmp").toStdString()},
      {"histogram", smallGray, "-o", disk.Path("table.csv").toStdString()},
  };
  for (const std::vector<std::string>& command : commands) {
    const std::string& output = command.back();
    SCOPED_TRACE(output);
    const CliRun run = RunCli(command);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(output), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("磁盘空间不足"), std::string::npos) << run.err;
    EXPECT_EQ(ReadAll(old), before);
    EXPECT_EQ(QDir(QFileInfo(QString::fromStdString(old)).path())
                  .entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"filler", "old.bmp"}));
  }
}

// ---- Batches --------------------------------------------------------------------------------

Plane OtsuOf(const bmp::Image& image, int& threshold) {
  // Returns the binary plane and gives the chosen threshold through the reference, since the batch
  // test checks both.
  const Plane gray = GrayPlaneOf(image);
  Plane binary(gray.size());
  OtsuThreshold(gray.data(), binary.data(), image.width, image.height, &threshold);
  return binary;
}

// A folder of four: results under their own names and formats (a JPEG's as an exact bitmap), the
// colour image told and passed over, one threshold line each on standard output, and no progress
// on a pipe.
TEST(Batch, AFolderGoesOnPastAFailedInput) {
  Fixtures& f = Fixtures::Get();
  QTemporaryDir dir;
  // QFile::copy does not create folders, so this one must exist before the copies.
  QDir(dir.path()).mkdir("in");
  ASSERT_TRUE(QFile::copy(f.Path("coins.bmp"), dir.filePath("in/a.bmp")));
  ASSERT_TRUE(QFile::copy(f.Path("coins.png"), dir.filePath("in/b.png")));
  ASSERT_TRUE(QFile::copy(f.Path("chelsea.bmp"), dir.filePath("in/c.bmp")));
  QString error;
  // JPEG loses detail, so this copy of the coins has other samples than coins.bmp. Its expected
  // result is therefore computed below from the JPEG as read back, with a threshold of its own.
  ASSERT_TRUE(WriteImageFile(dir.filePath("in/d.jpg"), ReadImage(f.Path("coins.bmp")), error));
  const QString in = dir.filePath("in");
  const QString out = dir.filePath("results/otsu");  // made as needed
  const CliRun run =
      RunCli({"binarize", "--method", "otsu", in.toStdString(), "-o", out.toStdString()});
  // One failed input makes the whole run return 1, although the other three are processed.
  EXPECT_EQ(run.exitCode, 1);

  int threshold = 0;
  const Plane expected = OtsuOf(ReadImage(f.Path("coins.bmp")), threshold);
  int jpegThreshold = 0;
  const Plane expectedOfJpeg = OtsuOf(ReadImage(dir.filePath("in/d.jpg")), jpegThreshold);
  // c.bmp has no result, and d.jpg has become d.bmp. A JPEG output would have blurred the two
  // levels of the binary image.
  EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden),
            (QStringList{"a.bmp", "b.png", "d.bmp"}));
  EXPECT_EQ(GrayPlaneOf(ReadImage(out + "/a.bmp")), expected);
  EXPECT_EQ(GrayPlaneOf(ReadImage(out + "/b.png")), expected);
  EXPECT_EQ(GrayPlaneOf(ReadImage(out + "/d.bmp")), expectedOfJpeg);
  // The expected form of a threshold line: the input's path, a tab and the number.
  const auto line = [&](const char* name, int t) {
    return QDir(in).filePath(name).toStdString() + "\t" + std::to_string(t) + "\n";
  };
  // The inputs are reported in the order of their names, and the failed one has no line here.
  EXPECT_EQ(run.out,
            line("a.bmp", threshold) + line("b.png", threshold) + line("d.jpg", jpegThreshold));
  // Compared as a whole, so progress text on a pipe would fail the test just as a second message
  // would.
  EXPECT_EQ(run.err, "quno-cli: " + QDir(in).filePath("c.bmp").toStdString() +
                         ": 这是彩色图像，binarize 只处理灰度图像（可先用 to-gray 变换）。\n");
}

// On a terminal a batch shows how many inputs are finished and the first one still at work, and
// clears that line before anything else is said: a warning or a failure stands on a line of its
// own, in the order of the inputs however many are at work at once. One input shows no progress.
TEST(Batch, ShowsProgressOnATerminal) {
  Fixtures& f = Fixtures::Get();
  QTemporaryDir dir;
  const std::string a = f.Path("coins.bmp").toStdString();
  const std::string b = f.Path("chelsea.bmp").toStdString();
  const std::string c = f.Path("camera.bmp").toStdString();  // a power of two: no warning
  const std::string cleared = "\r\033[K";
  for (const char* jobs : {"1", "3"}) {
    SCOPED_TRACE(jobs);
    const CliRun run =
        RunCliOnTerminal({"fourier", "-j", jobs, a, b, c, "-o", dir.filePath("out").toStdString()});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    const std::vector<std::string> shown =
        jobs == std::string("1")
            ? std::vector<std::string>{"[0/3] " + a, "[1/3] " + b, "[2/3] " + c}
            : std::vector<std::string>{"[0/3] " + a};
    for (const std::string& line : shown)
      EXPECT_NE(run.err.find(line), std::string::npos) << line << " in " << run.err;
    // Each message at the start of a line (the terminal ends one with "\r\n").
    const std::size_t warning = run.err.find(cleared + "注意：“" + a);
    const std::size_t failure = run.err.find("quno-cli: " + b);
    ASSERT_NE(warning, std::string::npos) << run.err;
    ASSERT_NE(failure, std::string::npos) << run.err;
    EXPECT_LT(warning, failure);
    EXPECT_TRUE(run.err.compare(failure - 1, 1, "\n") == 0 ||
                run.err.compare(failure - cleared.size(), cleared.size(), cleared) == 0)
        << run.err;
    ASSERT_GE(run.err.size(), cleared.size());
    EXPECT_EQ(run.err.substr(run.err.size() - cleared.size()), cleared);  // nothing left shown
  }

  const CliRun one = RunCliOnTerminal({"invert", a, "-o", dir.filePath("one.bmp").toStdString()});
  EXPECT_EQ(one.exitCode, 0);
  EXPECT_EQ(one.err, "");
}

// The files of a folder, name -> contents.
std::map<QString, QByteArray> FilesIn(const QString& folder) {
  std::map<QString, QByteArray> files;
  for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
    QFile file(QDir(folder).filePath(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    files[name] = file.readAll();
  }
  return files;
}

// Whether text names each of names, in this order.
::testing::AssertionResult SaidInOrder(const std::string& text,
                                       const std::vector<std::string>& names) {
  std::size_t at = 0;
  for (const std::string& name : names) {
    at = text.find(name, at);
    if (at == std::string::npos)
      return ::testing::AssertionFailure() << name << " not in order in " << text;
  }
  return ::testing::AssertionSuccess();
}

// Inputs worked on at once write the bytes a run of one at a time writes, and say on standard
// output and standard error what it says, in the same order, with the same exit code: a large
// input first is still at work while those after it finish, a colour image fails in the middle,
// and the inputs whose sides are not powers of two are warned about. A script's steps as well.
TEST(Batch, InputsAtOnceGiveTheBytesAndMessagesOfOneAtATime) {
  Fixtures& f = Fixtures::Get();
  QTemporaryDir dir;
  QDir(dir.path()).mkdir("in");
  const bmp::Image coins = ReadImage(f.Path("coins.bmp"));
  const Plane gray = GrayPlaneOf(coins);
  Plane tiled(std::size_t{9} * gray.size());
  const int width = 3 * coins.width;
  for (int y = 0; y < 3 * coins.height; ++y)
    for (int x = 0; x < width; ++x)
      tiled[std::size_t(y) * width + x] = gray[(y % coins.height) * coins.width + x % coins.width];
  QString error;
  ASSERT_TRUE(WriteImageFile(dir.filePath("in/a_large.bmp"),
                             GrayBitmap(width, 3 * coins.height, tiled.data()), error));
  for (const auto& [name, from] :
       std::vector<std::pair<QString, std::string>>{{"b.png", "coins.png"},
                                                    {"c.bmp", "camera.bmp"},
                                                    {"d_colour.bmp", "chelsea.bmp"},
                                                    {"e.bmp", "coins_binary.bmp"},
                                                    {"f.bmp", "odd_square.bmp"},
                                                    {"g.png", "chelsea_gray.bmp"}})
    ASSERT_TRUE(QFile::copy(f.Path(from), dir.filePath("in/" + name)));
  const std::string in = dir.filePath("in").toStdString();

  const QString script = dir.filePath("steps.txt");
  QFile steps(script);
  ASSERT_TRUE(steps.open(QIODevice::WriteOnly));
  steps.write("binarize --method otsu\ndilation\n");
  steps.close();
  const std::vector<std::vector<std::string>> commands = {
      {"binarize", "--method", "otsu"},  // a threshold for each input on standard output
      {"fourier"},                       // warnings on standard error
      {"run", script.toStdString()},     // the steps of a script, thresholds too
  };
  for (const std::vector<std::string>& command : commands) {
    SCOPED_TRACE(command.front());
    std::map<std::string, CliRun> runs;
    std::map<std::string, std::map<QString, QByteArray>> written;
    for (const std::string jobs : {"1", "4"}) {
      const QString out = dir.filePath(QString::fromStdString(command.front() + jobs));
      std::vector<std::string> arguments = command;
      arguments.insert(arguments.end(), {"-j", jobs, in, "-o", out.toStdString()});
      runs[jobs] = RunCli(arguments);
      written[jobs] = FilesIn(out);
    }
    EXPECT_EQ(runs["1"].exitCode, 1) << runs["1"].err;
    EXPECT_EQ(runs["4"].exitCode, 1) << runs["4"].err;
    EXPECT_EQ(runs["4"].out, runs["1"].out);
    EXPECT_EQ(runs["4"].err, runs["1"].err);
    EXPECT_EQ(written["1"].size(), 6u);
    EXPECT_TRUE(written["4"] == written["1"]);
    // One at a time says everything in the order of the inputs: the thresholds of the gray
    // inputs, or the warnings about all but the 512 x 512 one and the colour image's failure.
    const bool thresholds = command.front() != "fourier";
    std::vector<std::string> named = {"a_large", "b.png", "c.bmp", "d_colour",
                                      "e.bmp",   "f.bmp", "g.png"};
    std::erase(named, thresholds ? "d_colour" : "c.bmp");
    EXPECT_TRUE(SaidInOrder(thresholds ? runs["1"].out : runs["1"].err, named));
    EXPECT_NE(runs["1"].err.find("d_colour.bmp: "), std::string::npos) << runs["1"].err;
  }

  // Without a failure the exit code is 0.
  ASSERT_TRUE(QFile::remove(dir.filePath("in/d_colour.bmp")));
  EXPECT_EQ(
      RunCli({"invert", "-j", "4", in, "-o", dir.filePath("inverted").toStdString()}).exitCode, 0);
}

TEST(Batch, TwoInputsForOneOutputNameIsAUsageError) {
  Fixtures& f = Fixtures::Get();
  QTemporaryDir dir;
  // Both inputs are called coins, and with one format for all both would become coins.png. The
  // program must notice this before it writes anything: the folder stays empty and "out" is not
  // even created.
  const CliRun run =
      RunCli({"invert", f.Path("coins.bmp").toStdString(), f.Path("coins.png").toStdString(),
              "--format", "png", "-o", dir.filePath("out").toStdString()});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("coins.png"), std::string::npos) << run.err;
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// ---- Help -----------------------------------------------------------------------------------

// Every command of the program's menus, under its menu, in the general help.
TEST(Help, ListsEveryOperationOfTheMenus) {
  const CliRun run = RunCli({"--help"});
  ASSERT_EQ(run.exitCode, 0);
  const std::vector<std::pair<std::string, std::vector<std::string>>> menus = {
      {"彩色转灰度", {"to-gray"}},
      {"二值化", {"binarize", "invert"}},
      {"直方图", {"histogram", "brightness", "stretch", "equalize", "histogram-image"}},
      {"微分处理", {"differential"}},
      {"细线化", {"thinning"}},
      {"去噪声", {"moving-average", "median", "dilation", "erosion"}},
      {"特征提取", {"regions", "clear-frame", "measure", "extract-area", "extract-circularity"}},
      {"颜色变换", {"colour-picture", "colour-transform"}},
      {"彩色分割", {"histogram-2d", "colour-extract"}},
      {"图像合成", {"hard-key", "soft-key", "composite"}},
      {"几何变换", {"scale", "translate", "rotate", "affine", "perspective"}},
      {"Hough变换", {"hough"}},
      {"傅里叶变换", {"fourier"}},
      {"小波变换", {"wavelet"}},
      {"模式识别", {"classify", "classes"}},
  };
  std::map<std::string, std::string> menuOf;
  std::istringstream lines(run.out);
  std::string menu;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("    ", 0) == 0)
      menuOf[line.substr(4, line.find(' ', 4) - 4)] = menu;
    else if (line.rfind("  ", 0) == 0 && line[2] != ' ' && line[2] != '-')
      menu = line.substr(2);
  }
  for (const auto& [title, operations] : menus)
    for (const std::string& operation : operations)
      EXPECT_EQ(menuOf[operation], title) << operation;
}

// The program's word for a threshold is 阀值, in every help text.
TEST(Help, SaysThresholdOneWay) {
  std::string all = RunCli({"--help"}).out;
  std::istringstream lines(all);
  std::vector<std::string> operations;
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("    ", 0) == 0 && line[4] != ' ')
      operations.push_back(line.substr(4, line.find(' ', 4) - 4));
  ASSERT_GT(operations.size(), 30u);
  for (const std::string& operation : operations) all += RunCli({operation, "--help"}).out;
  EXPECT_EQ(all.find("阈值"), std::string::npos);
  EXPECT_NE(all.find("阀值"), std::string::npos);
}

TEST(Help, OperationHelpGivesEveryOptionWithItsDefault) {
  const CliRun fourier = RunCli({"fourier", "--help"});
  EXPECT_EQ(fourier.exitCode, 0);
  for (const char* text : {"--picture spectrum|filtered|band-spectrum", "默认 spectrum",
                           "--band 最小:最大", "默认 10:100", "傅里叶变换"})
    EXPECT_NE(fourier.out.find(text), std::string::npos) << text;
  const CliRun binarize = RunCli({"binarize", "-h"});
  for (const char* text :
       {"--low N", "默认 100，范围 0..255", "--high N", "默认 120", "默认 below"})
    EXPECT_NE(binarize.out.find(text), std::string::npos) << text;
  const CliRun classify = RunCli({"classify", "--help"});
  EXPECT_NE(classify.out.find("默认 2，范围 0..155"), std::string::npos) << classify.out;
}

}  // namespace
}  // namespace quno
