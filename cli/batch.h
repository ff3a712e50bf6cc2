// Running work over every input of a command line: one operation, or the steps of a script.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>

#include "cli/command_line.h"
#include "imagestore/bmp_codec.h"

namespace quno::cli {

// Exit codes.
constexpr int kAllSucceeded = 0;
constexpr int kSomeFailed = 1;
constexpr int kUsageError = 2;

// What the work made of one input, as quno-cli writes it.
struct Product {
  std::optional<bmp::Image> image;  // OutputKind::Image
  std::string table;                // OutputKind::Table
  QStringList standardOutput;       // lines for standard output (Otsu's threshold)
  QStringList warnings;             // lines for standard error; the result is still written
};

// The work a batch does on each input.
class BatchWork {
 public:
  virtual ~BatchWork() = default;
  // What each input makes.
  virtual OutputKind output() const = 0;
  // How usage errors name the work: the operation's name, or the script.
  virtual QString name() const = 0;
  // Before the first input: reads what the work needs besides the inputs (the images that options
  // name). The problem, as quno-cli says it after its name, or nothing.
  virtual std::optional<QString> Prepare() = 0;
  // Runs on an input (its path and image): the problem, or nothing with what it made in product.
  virtual std::optional<QString> Run(const QString& path, const bmp::Image& image,
                                     Product& product) const = 0;
};

// The inputs of a batch and where its results go.
struct BatchFiles {
  QStringList inputs;
  QString output;  // -o; empty when not given
  QString format;  // --format; empty when not given
  int jobs = 0;    // -j: inputs worked on at once; 0 for the hardware's threads
};

// Runs work on every input and writes each result; an input that fails is told on standard error
// with its name and reason and the others go on. Several inputs are worked on at once (Run is
// called on several threads); what is written and said is the same as one at a time, in the order
// of the inputs. Returns the exit code.
int RunBatch(const BatchFiles& files, BatchWork& work);

// Runs invocation.operation on every input.
int RunBatch(const Invocation& invocation);

}  // namespace quno::cli
