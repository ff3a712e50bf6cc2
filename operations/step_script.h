// A script of steps: invocations of the operations' table (operations/parameters.h) one after
// another, each on the script's input, on the result of an earlier step or on an image file, as
// an image window's history made them. Written two ways from the one list of steps: as the text
// that quno-cli run reads, and as a POSIX shell script of quno-cli commands. No Qt, no files: the
// caller reads and writes them.
//
// The text, one step a line:
//
//   # a comment: lines that start with # and empty lines are not steps
//   binarize --method otsu        step 1 works on the input image
//   thinning                      step 2 on the result of step 1
//   @1 invert                     step 3 on the result of step 1
//   @input                        step 4 is the input image itself (a dialog's "原图像")
//   measure --original @input     step 5 on the result of step 4, the original being the input
//
// A step works on the result of the step before it (the first step on the input) unless its line
// begins with @input, @N (the result of the earlier step N) or @FILE (an image file). A line with
// only such a word is that image itself. The options are quno-cli's, with its defaults; the value
// of a file option may be @input or @N too. Words are quoted as in the shell: '...' as written,
// "..." with \" and \\ inside, a backslash before a character outside quotes; a word that starts
// with an unquoted # begins a comment. Only the last step may make a table.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "operations/execution.h"
#include "operations/parameters.h"
#include "operations/planes.h"

namespace quno {

// An image that a step names.
struct ImageReference {
  enum class Kind {
    Input,  // the script's input image
    Step,   // the result of an earlier step
    File,   // an image file
  };
  Kind kind = Kind::Input;
  int step = 0;      // Step: numbered from 1
  std::string file;  // File: its path as written

  static ImageReference Input() { return {}; }
  static ImageReference Step(int step) { return {Kind::Step, step, {}}; }
  static ImageReference File(std::string path) { return {Kind::File, 0, std::move(path)}; }
  bool operator==(const ImageReference&) const = default;
};

struct ScriptStep {
  // How the step is called, as the menu and the button named it with what the dialog showed for
  // its choices (StepName); written as the comment line above the step.
  std::string name;
  ImageReference source;
  // None: the step is its source itself.
  std::optional<Invocation> invocation;
  int line = 0;  // the line it was read from; 0 for a step not read from a text
  bool operator==(const ScriptStep&) const = default;
};

struct StepScript {
  std::vector<std::string> header;  // comment lines at the top, without "# "
  std::vector<ScriptStep> steps;    // step N is steps[N - 1]
};

// A step's name: how the menu and the button called it, followed by what the dialog showed for
// the choices of its invocation that this does not already say (DialogLabelsOf):
// "二值化 → 二值处理（大津法）", "几何变换 → 最近旁法".
std::string StepName(const std::string& calledAs, const Invocation& invocation);

// A problem of a script: the line it is on (0: of the whole script, or of a script not read from
// a text) and the step's number (0: of no step). UTF-8, in quno-cli's words.
struct ScriptProblem {
  int line = 0;
  int step = 0;
  std::string message;
};

// The value of a file option that names the input or a step's result ("@input", "@2").
std::optional<ImageReference> ImageReferenceOfValue(std::string_view value);
std::string ValueOfImageReference(const ImageReference& reference);

// Reads the text. A problem, with its line, for a word that is not closed, an operation, option or
// value that the table does not have, a step that names itself or a later one, or a table that is
// not the last step's. Each step's line is kept; its name stays empty.
struct ParsedScript {
  StepScript script;
  std::optional<ScriptProblem> problem;
};
ParsedScript ParseStepScript(std::string_view text);

// The text of a script: its header, then each step with its name as the comment above it. A
// word with a line break cannot be written (a step is one line): the problem names its step.
struct ScriptText {
  std::string text;
  std::optional<ScriptProblem> problem;
};
ScriptText StepScriptText(const StepScript& script);

// The step whose image a step's result is, following steps that are their source itself; the
// input or a file when that is where such steps lead.
ImageReference ResolvedReference(const StepScript& script, ImageReference reference);

// Whether a step reads the script's input, directly or through steps that are their source.
bool ReadsInput(const StepScript& script);

// Whether the last step's result is made by an operation, directly or as the result of an earlier
// step; a shell script of quno-cli commands can write only such a result.
bool EndsInOperation(const StepScript& script);

// The shell script: "sh SCRIPT [INPUT [OUTPUT]]" runs every step with quno-cli through temporary
// files (mktemp -d, removed by a trap) and writes the last result to OUTPUT. The script must end
// in an operation.
struct ShellScriptSettings {
  // The input when none is given; none: the input must be given.
  std::optional<std::string> defaultInput;
  std::string defaultOutput = "result.bmp";
  // The quno-cli to run unless QUNO_CLI names one, when it exists; else the one on PATH.
  std::optional<std::string> cli;
};
std::string ShellScriptText(const StepScript& script, const ShellScriptSettings& settings);

// A word as the shell and the script's text read it back: as it is when it holds nothing the
// shell treats specially, else in single quotes.
std::string QuotedWord(std::string_view word);

// The image files that a script names, in order, each once, with the first step naming it.
struct NamedFile {
  std::string path;  // as written
  int line = 0;      // of the step
  int step = 0;      // its number, from 1
  bool operator==(const NamedFile&) const = default;
};
std::vector<NamedFile> FilesOfScript(const StepScript& script);

// The result of a script on one input: the last step's (an image or a table), with the numbers
// that every step chose and its warnings, or the problem of the step that could not run.
struct ScriptRun {
  std::optional<ScriptProblem> problem;
  ResultKind kind = ResultKind::Image;
  std::shared_ptr<const ImagePlanes> image;
  std::string table;
  std::vector<ChosenValue> chosen;
  std::vector<ScriptProblem> warnings;
};

// Runs the steps on input; files holds the images of FilesOfScript by path, read by the caller.
// Each step's image result is shown to observe as it is made (its index from 0); a result no
// later step needs is let go.
using ScriptFiles = std::map<std::string, std::shared_ptr<const ImagePlanes>>;
using StepObserver = std::function<void(std::size_t step, const ImagePlanes& image)>;
ScriptRun RunStepScript(const StepScript& script, std::shared_ptr<const ImagePlanes> input,
                        const ScriptFiles& files, const StepObserver& observe = {});

}  // namespace quno
