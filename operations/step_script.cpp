/*
 * Turns a list of image processing steps from text into steps, back into text, into a shell script
 * and into results. ParseStepScript cuts each line into words and a StepReader makes a ScriptStep
 * of them; StepScriptText, ShellWriter and RunStepScript work from those steps. A step takes its
 * images by reference: the input, an earlier step or a file. Step numbers count from 1 while the
 * vector counts from 0, hence the conversions by one. A step without an operation merely stands
 * for its source, and ResolvedReference looks through such steps.
 */
#include "operations/step_script.h"

#include <algorithm>
#include <charconv>

#include "operations/parameter_values.h"

namespace quno {

namespace {

// Matched before any file name, so a file called input has to be written @./input as a source.
constexpr std::string_view kInputWord = "@input";

std::string Quoted(std::string_view text) {
  return "“" + std::string(text) + "”";
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Splits a line into words by the shell's quoting (see the header); a word that starts with an
// unquoted # ends the line. The problem, or nothing.
std::optional<std::string> SplitWords(std::string_view line, std::vector<std::string>& words) {
  std::string word;
  bool inWord = false;
  for (std::size_t at = 0; at < line.size(); ++at) {
    const char c = line[at];
    if (!inWord && IsBlank(c)) continue;
    if (!inWord && c == '#') break;
    if (IsBlank(c)) {
      words.push_back(std::move(word));
      word.clear();
      inWord = false;
      continue;
    }
    // Set before the quotes are read, so that '' yields an empty word instead of none.
    inWord = true;
    if (c == '\'') {
      const std::size_t end = line.find('\'', at + 1);
      if (end == std::string_view::npos) return "单引号没有结束";
      // Everything up to the closing quote is literal, and at is left on that quote for the loop
      // to step past. Text right after it joins the same word: 'a b'c reads as the one word a bc.
      word.append(line.substr(at + 1, end - at - 1));
      at = end;
    } else if (c == '"') {
      for (++at;; ++at) {
        if (at >= line.size()) return "双引号没有结束";
        if (line[at] == '"') break;
        // Inside double quotes a backslash quotes only what the shell lets it quote.
        if (line[at] == '\\' && at + 1 < line.size() &&
            std::string_view("\"\\$`").find(line[at + 1]) != std::string_view::npos)
          ++at;
        word += line[at];
      }
    } else if (c == '\\') {
      if (at + 1 >= line.size()) return "行末不能是反斜杠（一步写在一行里）";
      word += line[++at];
    } else {
      word += c;
    }
  }
  if (inWord) words.push_back(std::move(word));
  return std::nullopt;
}

// "@N" with N a step number, from 1.
std::optional<int> StepNumberOf(std::string_view word) {
  if (word.size() < 2 || word[0] != '@') return std::nullopt;
  int number = 0;
  const char* end = word.data() + word.size();
  const auto [stop, error] = std::from_chars(word.data() + 1, end, number);
  // from_chars would take a minus sign, so signs are refused separately; trailing characters, as
  // in @3x, and numbers too large for int fail as well. @0 passes here, and both callers check for
  // at least 1.
  if (error != std::errc() || stop != end || word[1] == '+' || word[1] == '-') return std::nullopt;
  return number;
}

// The images a step names: its source and the values of its file options that name images.
std::vector<ImageReference> ReferencesOf(const ScriptStep& step) {
  // The source is always first, then the given file options in the table's order. RunStepScript
  // pairs images with options by counting through this list, so a change of order here must be
  // made there too.
  std::vector<ImageReference> references{step.source};
  if (!step.invocation) return references;
  const OperationDescription* operation = FindOperation(step.invocation->operation);
  if (!operation) return references;
  for (const Parameter& parameter : operation->parameters) {
    if (parameter.type != ParameterType::File) continue;
    const auto given = step.invocation->values.find(parameter.name);
    if (given == step.invocation->values.end()) continue;
    if (std::optional<ImageReference> reference = ImageReferenceOfValue(given->second))
      references.push_back(*reference);
    else
      references.push_back(ImageReference::File(given->second));
  }
  return references;
}

// Reads one step's line: an optional image word, then an optional operation with its options.
class StepReader {
 public:
  StepReader(int number, int line) : number_(number), line_(line) {}

  // words must not be empty; ParseStepScript skips lines without words. On failure the return is
  // empty and problem says why.
  std::optional<ScriptStep> Read(const std::vector<std::string>& words, std::string& problem) {
    ScriptStep step;
    step.line = line_;
    // Without an image word a step continues from the one before, and the first step from the
    // input.
    step.source = number_ == 1 ? ImageReference::Input() : ImageReference::Step(number_ - 1);
    std::size_t at = 0;
    if (words[0].starts_with('@')) {
      std::optional<ImageReference> source = SourceOf(words[0], problem);
      if (!source) return std::nullopt;
      step.source = std::move(*source);
      at = 1;
    }
    if (at < words.size()) {
      step.invocation = InvocationOf(words, at, problem);
      if (!step.invocation) return std::nullopt;
    }
    return step;
  }

 private:
  std::optional<ImageReference> SourceOf(const std::string& word, std::string& problem) const {
    if (word == kInputWord) return ImageReference::Input();
    if (word.size() == 1) {
      problem = "“@”后面应是 input、前面步骤的号码或图像文件名";
      return std::nullopt;
    }
    // An empty return without a problem means the word is no number, so it is a file name; with a
    // problem it is a number that names no earlier step. problem must therefore be empty on entry.
    if (std::optional<ImageReference> step = EarlierStep(word, problem)) return step;
    if (!problem.empty()) return std::nullopt;
    return ImageReference::File(word.substr(1));
  }

  // @N naming a step before this one; nothing, and problem empty, for a word of another form.
  std::optional<ImageReference> EarlierStep(const std::string& word, std::string& problem) const {
    // All digits marks a step number, even one too large for int, so @99999999999 is reported and
    // not taken for a file. The length test matters because all_of holds for an empty range.
    const bool digits = word.size() > 1 && std::all_of(word.begin() + 1, word.end(),
                                                       [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) return std::nullopt;
    const std::optional<int> number = StepNumberOf(word);
    // At step 3, @1 and @2 pass while @0, @3 and beyond are refused. With backward references
    // alone, the steps can run from top to bottom.
    if (!number || *number < 1 || *number >= number_) {
      problem = word + " 不是前面的步骤（这是第 " + std::to_string(number_) + " 步）";
      return std::nullopt;
    }
    return ImageReference::Step(*number);
  }

  // The operation and its options, "--name value" or "--name=value", checked by the table.
  std::optional<Invocation> InvocationOf(const std::vector<std::string>& words, std::size_t at,
                                         std::string& problem) const {
    const OperationDescription* operation = FindOperation(words[at]);
    if (!operation) {
      problem = "没有操作" + Quoted(words[at]);
      return std::nullopt;
    }
    Invocation invocation{operation->name, {}};
    for (++at; at < words.size(); ++at) {
      const std::string& word = words[at];
      if (!word.starts_with("--")) {
        problem = Quoted(word) + "不是选项（选项以 -- 开头，一行只写一步）";
        return std::nullopt;
      }
      const std::size_t equals = word.find('=');
      // For --level=5 the = is at 7, so 5 characters from position 2 give level; without = the
      // whole rest is the name.
      const std::string name = word.substr(2, equals == std::string::npos ? equals : equals - 2);
      const Parameter* parameter = operation->Find(name);
      if (!parameter) {
        problem = operation->name + " 没有选项 --" + name;
        return std::nullopt;
      }
      if (parameter->type == ParameterType::Flag) {
        if (equals != std::string::npos) {
          problem = "选项 --" + name + " 不带值";
          return std::nullopt;
        }
        invocation.values[name] = std::string();
        continue;
      }
      if (equals != std::string::npos) {
        // Only the first = separates, so --name=a=b gives a=b. A repeated option overwrites its
        // earlier value.
        invocation.values[name] = word.substr(equals + 1);
      } else if (at + 1 < words.size()) {
        invocation.values[name] = words[++at];
      } else {
        problem = "选项 --" + name + " 缺少值";
        return std::nullopt;
      }
      if (parameter->type == ParameterType::File &&
          !CheckFileValue(invocation.values[name], problem))
        return std::nullopt;
    }
    const ParameterValues values(*operation, invocation);
    if (values.problem()) {
      problem = *values.problem();
      return std::nullopt;
    }
    return invocation;
  }

  bool CheckFileValue(const std::string& value, std::string& problem) const {
    // Paths without @ and the input word pass at once. For the rest only problem counts:
    // EarlierStep also returns nothing for @name, which passes as a path.
    if (!value.starts_with('@') || value == kInputWord) return true;
    EarlierStep(value, problem);
    return problem.empty();
  }

  int number_;
  int line_;
};

void AppendLine(std::string& text, std::string_view line) {
  text.append(line);
  text += '\n';
}

// Comment text on one line.
std::string OneLine(std::string text) {
  // A break left inside a comment would put its rest on a new line, to be read as a step or a
  // command.
  std::replace(text.begin(), text.end(), '\n', ' ');
  std::replace(text.begin(), text.end(), '\r', ' ');
  return text;
}

// A comment line of the text or the shell script.
std::string Comment(std::string_view text) {
  std::string line = "# ";
  line += OneLine(std::string(text));
  return line;
}

bool HasLineBreak(std::string_view word) {
  return word.find_first_of("\r\n") != std::string_view::npos;
}

// ---- The shell script ---------------------------------------------------------------------------

class ShellWriter {
 public:
  // Settles before any text is written what the script needs: an input argument, a work directory,
  // a repeated last command. script and settings are kept by reference and must outlive the
  // writer.
  ShellWriter(const StepScript& script, const ShellScriptSettings& settings)
      : script_(script), settings_(settings), defaultInput_(settings.defaultInput) {
    // Steps that never read the input (a compositing of files) do not ask for one.
    readsInput_ =
        std::any_of(script.steps.begin(), script.steps.end(), [&](const ScriptStep& step) {
          const std::vector<ImageReference> references = ReferencesOf(step);
          return std::any_of(references.begin(), references.end(), [&](const ImageReference& r) {
            return ResolvedReference(script, r).kind == ImageReference::Kind::Input;
          });
        });
    // Having a default at all makes Usage and WriteSettings treat the input argument as optional.
    if (!readsInput_ && !defaultInput_) defaultInput_ = std::string();
    // Every step before the last that runs an operation writes its result to a temporary file,
    // whether a later step reads it or not: the script does what the window did.
    for (std::size_t i = 0; i + 1 < script.steps.size(); ++i)
      temporaryFiles_ = temporaryFiles_ || script.steps[i].invocation.has_value();
    // A last step that is an earlier result makes that result again, into the output.
    if (!script.steps.empty() && !script.steps.back().invocation) {
      // If step 3 is just @1 and step 1 runs an operation, remade_ becomes 1 and WriteStep repeats
      // that command with the output path.
      const ImageReference last = ResolvedReference(script, script.steps.back().source);
      if (last.kind == ImageReference::Kind::Step) remade_ = last.step;
    }
  }

  // The order matters to the shell: the settings define the variables that the steps use, and the
  // arguments are checked before mktemp, so a wrong call leaves no directory behind.
  std::string Text() {
    std::string text;
    AppendLine(text, "#!/bin/sh");
    for (const std::string& line : script_.header) AppendLine(text, Comment(line));
    WriteUsage(text);
    // -e stops at the first failing step; -u makes an unset variable an error, which is why
    // QUNO_CLI is read below with a :- default.
    AppendLine(text, "set -eu");
    AppendLine(text, "");
    WriteSettings(text);
    if (temporaryFiles_) {
      AppendLine(text, "work=$(mktemp -d)");
      // The EXIT trap removes the directory after success and after a failed step alike. The
      // signal trap turns a signal into an exit, since some shells skip the EXIT trap when a
      // signal kills them.
      AppendLine(text, "trap 'rm -rf -- \"$work\"' EXIT");
      AppendLine(text, "trap 'exit 1' HUP INT TERM");
    }
    for (std::size_t i = 0; i < script_.steps.size(); ++i) WriteStep(text, i);
    return text;
  }

 private:
  // How the script is called; script: how it names itself.
  std::string Usage(const std::string& script) const {
    return "用法：sh " + script +
           (defaultInput_ ? " [输入图像 [输出图像]]" : " 输入图像 [输出图像]");
  }

  void WriteUsage(std::string& text) const {
    AppendLine(text, "#");
    AppendLine(text, Comment(Usage("本脚本")));
    if (!readsInput_)
      AppendLine(text, "# 这些步骤不读输入图像（给出的也不用）；不给输出图像时写到 " +
                           OneLine(QuotedWord(settings_.defaultOutput)) + "。");
    else if (defaultInput_)
      AppendLine(text, "# 不给输入图像时处理 " + OneLine(QuotedWord(*defaultInput_)) +
                           "，不给输出图像时写到 " + OneLine(QuotedWord(settings_.defaultOutput)) +
                           "。");
    else
      AppendLine(text,
                 "# 不给输出图像时写到 " + OneLine(QuotedWord(settings_.defaultOutput)) + "。");
    AppendLine(text, "# 每一步是一个 quno-cli 命令：用环境变量 QUNO_CLI 给出的 quno-cli，否则用" +
                         std::string(settings_.cli ? "下面写的（若存在），再否则用" : "") +
                         " PATH 上的 quno-cli。");
  }

  void WriteSettings(std::string& text) const {
    if (settings_.cli) {
      // A QUNO_CLI from the environment wins, then the path from the settings if it is executable,
      // then the bare name.
      AppendLine(text, "if [ -z \"${QUNO_CLI:-}\" ]; then");
      AppendLine(text, "  QUNO_CLI=" + QuotedWord(*settings_.cli));
      AppendLine(text, "  if [ ! -x \"$QUNO_CLI\" ]; then QUNO_CLI=quno-cli; fi");
      AppendLine(text, "fi");
    } else {
      AppendLine(text, "QUNO_CLI=${QUNO_CLI:-quno-cli}");
    }
    const std::string usage = "  printf '%s\\n' \"" + Usage("$0") + "\" >&2";
    if (defaultInput_) {
      AppendLine(text, "if [ $# -gt 2 ]; then");
      AppendLine(text, usage);
      AppendLine(text, "  exit 2");
      AppendLine(text, "fi");
      AppendLine(text, "input=" + QuotedWord(*defaultInput_));
      AppendLine(text, "output=" + QuotedWord(settings_.defaultOutput));
      AppendLine(text, "if [ $# -ge 1 ]; then input=$1; fi");
    } else {
      AppendLine(text, "if [ $# -lt 1 ] || [ $# -gt 2 ]; then");
      AppendLine(text, usage);
      AppendLine(text, "  exit 2");
      AppendLine(text, "fi");
      AppendLine(text, "input=$1");
      AppendLine(text, "output=" + QuotedWord(settings_.defaultOutput));
    }
    AppendLine(text, "if [ $# -ge 2 ]; then output=$2; fi");
  }

  // The image as the shell names it.
  std::string Word(const ImageReference& reference) const {
    // Resolving comes first because a step without an operation has no file in the work directory;
    // its name must become that of the image it stands for. What is returned is already quoted for
    // the shell.
    const ImageReference resolved = ResolvedReference(script_, reference);
    switch (resolved.kind) {
      case ImageReference::Kind::Input:
        return "\"$input\"";
      case ImageReference::Kind::Step:
        return "\"$work/" + std::to_string(resolved.step) + ".bmp\"";
      case ImageReference::Kind::File:
        break;
    }
    return QuotedWord(resolved.file);
  }

  void WriteStep(std::string& text, std::size_t index) const {
    const ScriptStep& step = script_.steps[index];
    const int number = static_cast<int>(index) + 1;
    AppendLine(text, "");
    AppendLine(text, Comment(std::to_string(number) + ". " + step.name));
    const bool last = index + 1 == script_.steps.size();
    if (step.invocation) {
      WriteCommand(text, step, last ? "\"$output\"" : Word(ImageReference::Step(number)));
      return;
    }
    const ImageReference resolved = ResolvedReference(script_, step.source);
    if (resolved.kind == ImageReference::Kind::Input) {
      AppendLine(text, "# 即输入图像本身，没有命令。");
    } else if (resolved.kind == ImageReference::Kind::File) {
      AppendLine(text, "# 即图像文件 " + OneLine(QuotedWord(resolved.file)) + " 本身，没有命令。");
    } else if (!last) {
      AppendLine(text, "# 即第 " + std::to_string(resolved.step) + " 步的结果，没有命令。");
    } else {
      AppendLine(text, "# 即第 " + std::to_string(resolved.step) + " 步的结果，再做一次写到输出：");
      // The constructor set remade_ under this same condition, so it is a valid step number here.
      // Temporary files that the repeated step reads are still there, since they are removed only
      // at exit.
      WriteCommand(text, script_.steps[static_cast<std::size_t>(remade_ - 1)], "\"$output\"");
    }
  }

  void WriteCommand(std::string& text, const ScriptStep& step, const std::string& output) const {
    std::string line = "\"$QUNO_CLI\"";
    const OperationDescription* operation = FindOperation(step.invocation->operation);
    const std::vector<std::string> arguments = ArgumentsOf(*step.invocation);
    for (std::size_t at = 0; at < arguments.size(); ++at) {
      line += ' ';
      // An argument is a file value when the word before it is a file option's name. Such a value
      // may name an image, and @2 then becomes "$work/2.bmp" if step 2 runs an operation. Word has
      // quoted it, so it must not go through QuotedWord again.
      const bool fileValue = at > 0 && arguments[at - 1].starts_with("--") && operation &&
                             IsFileOption(*operation, arguments[at - 1].substr(2));
      const std::optional<ImageReference> named =
          fileValue ? ImageReferenceOfValue(arguments[at]) : std::nullopt;
      line += named ? Word(*named) : QuotedWord(arguments[at]);
    }
    line += " -o " + output + " -- " + Word(step.source);
    AppendLine(text, line);
  }

  static bool IsFileOption(const OperationDescription& operation, const std::string& name) {
    const Parameter* parameter = operation.Find(name);
    return parameter && parameter->type == ParameterType::File;
  }

  const StepScript& script_;
  const ShellScriptSettings& settings_;
  std::optional<std::string> defaultInput_;
  bool readsInput_ = true;
  bool temporaryFiles_ = false;
  int remade_ = 0;  // the step whose result the last step is, made again into the output
};

}  // namespace

// Labels already contained in calledAs are left out and repeats are told once: called A with
// labels A, B, B, C gives A（B，C）.
std::string StepName(const std::string& calledAs, const Invocation& invocation) {
  std::vector<std::string> told;
  for (std::string& label : DialogLabelsOf(invocation)) {
    if (calledAs.find(label) != std::string::npos) continue;
    if (std::find(told.begin(), told.end(), label) == told.end()) told.push_back(std::move(label));
  }
  if (told.empty()) return calledAs;
  std::string name = calledAs + "（";
  for (std::size_t k = 0; k < told.size(); ++k) name += (k ? "，" : "") + told[k];
  return name + "）";
}

std::optional<ImageReference> ImageReferenceOfValue(std::string_view value) {
  if (value == kInputWord) return ImageReference::Input();
  // @2 is step 2; @0, @x.bmp and plain paths give nothing, and ReferencesOf then takes the value
  // as a path.
  if (std::optional<int> step = StepNumberOf(value); step && *step >= 1)
    return ImageReference::Step(*step);
  return std::nullopt;
}

std::string ValueOfImageReference(const ImageReference& reference) {
  switch (reference.kind) {
    case ImageReference::Kind::Input:
      return std::string(kInputWord);
    case ImageReference::Kind::Step:
      return "@" + std::to_string(reference.step);
    case ImageReference::Kind::File:
      break;
  }
  return "@" + reference.file;
}

ParsedScript ParseStepScript(std::string_view text) {
  ParsedScript parsed;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte order mark
  int line = 0;
  while (!text.empty()) {
    ++line;
    const std::size_t end = text.find('\n');
    std::string_view content = text.substr(0, end);
    // A last line without a newline is taken whole, and text becomes empty to end the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (content.ends_with('\r')) content.remove_suffix(1);
    std::vector<std::string> words;
    std::string problem;
    if (std::optional<std::string> why = SplitWords(content, words)) problem = std::move(*why);
    if (problem.empty() && words.empty()) continue;
    const int number = static_cast<int>(parsed.script.steps.size()) + 1;
    std::optional<ScriptStep> step;
    if (problem.empty()) step = StepReader(number, line).Read(words, problem);
    if (!step) {
      parsed.problem = ScriptProblem{line, number, std::move(problem)};
      return parsed;
    }
    parsed.script.steps.push_back(std::move(*step));
  }
  if (parsed.script.steps.empty()) {
    parsed.problem = ScriptProblem{0, 0, "没有处理步骤"};
    return parsed;
  }
  // Done after the loop, when it is known which step is last. The lookup finds each operation, as
  // InvocationOf took its name from the table.
  for (std::size_t i = 0; i + 1 < parsed.script.steps.size(); ++i) {
    const ScriptStep& step = parsed.script.steps[i];
    if (!step.invocation || FindOperation(step.invocation->operation)->result != ResultKind::Table)
      continue;
    parsed.problem = ScriptProblem{step.line, static_cast<int>(i) + 1,
                                   step.invocation->operation + " 的结果是表格，只能是最后一步"};
    return parsed;
  }
  return parsed;
}

ScriptText StepScriptText(const StepScript& script) {
  ScriptText result;
  for (const std::string& line : script.header) AppendLine(result.text, Comment(line));
  for (std::size_t i = 0; i < script.steps.size(); ++i) {
    const ScriptStep& step = script.steps[i];
    const int number = static_cast<int>(i) + 1;
    std::vector<std::string> words;
    const ImageReference usual =
        number == 1 ? ImageReference::Input() : ImageReference::Step(number - 1);
    // The source is left out just where StepReader would assume it: step 3 reading step 2 has no
    // image word, but reading step 1 it starts with @1. A step without an operation needs the
    // word, or its line would be empty.
    if (!step.invocation || step.source != usual)
      words.push_back(ValueOfImageReference(step.source));
    if (step.invocation)
      for (std::string& argument : ArgumentsOf(*step.invocation))
        words.push_back(std::move(argument));
    std::string line;
    for (const std::string& word : words) {
      // ParseStepScript splits lines before it looks at quotes, so no quoting can carry a newline
      // through. The text returned then stops before this step.
      if (HasLineBreak(word)) {
        result.problem = ScriptProblem{0, number, Quoted(OneLine(word)) + "含有换行"};
        return result;
      }
      if (!line.empty()) line += ' ';
      line += QuotedWord(word);
    }
    AppendLine(result.text, "");
    if (!step.name.empty())
      AppendLine(result.text, Comment(std::to_string(number) + ". " + step.name));
    AppendLine(result.text, line);
  }
  return result;
}

ImageReference ResolvedReference(const StepScript& script, ImageReference reference) {
  // If step 3 is just @2 and step 2 runs an operation, step 3 resolves to step 2. In a parsed
  // script a step's source is the input, a file or an earlier step, so the number falls each round
  // and the loop ends. A number outside the script is returned as it is.
  while (reference.kind == ImageReference::Kind::Step && reference.step >= 1 &&
         reference.step <= static_cast<int>(script.steps.size())) {
    const ScriptStep& step = script.steps[static_cast<std::size_t>(reference.step - 1)];
    if (step.invocation) break;
    reference = step.source;
  }
  return reference;
}

bool ReadsInput(const StepScript& script) {
  return std::any_of(script.steps.begin(), script.steps.end(), [&](const ScriptStep& step) {
    const std::vector<ImageReference> references = ReferencesOf(step);
    return std::any_of(references.begin(), references.end(), [&](const ImageReference& reference) {
      return ResolvedReference(script, reference).kind == ImageReference::Kind::Input;
    });
  });
}

// False for an empty script and for one that ends in the input or a file unchanged, where the
// shell script has no command that writes the output.
bool EndsInOperation(const StepScript& script) {
  if (script.steps.empty()) return false;
  const ScriptStep& last = script.steps.back();
  return last.invocation ||
         ResolvedReference(script, last.source).kind == ImageReference::Kind::Step;
}

std::string ShellScriptText(const StepScript& script, const ShellScriptSettings& settings) {
  return ShellWriter(script, settings).Text();
}

std::string QuotedWord(std::string_view word) {
  const auto plain = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("_-.,/:+=%@").find(c) != std::string_view::npos;
  };
  // An empty word must be quoted, or it would vanish from the line.
  if (!word.empty() && std::all_of(word.begin(), word.end(), plain)) return std::string(word);
  std::string quoted = "'";
  for (const char c : word) {
    // Nothing can be escaped inside single quotes, so the quoting is closed, an escaped quote
    // added and the quoting reopened: it's becomes 'it'\''s'.
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  return quoted + "'";
}

std::vector<NamedFile> FilesOfScript(const StepScript& script) {
  std::vector<NamedFile> files;
  for (std::size_t i = 0; i < script.steps.size(); ++i) {
    const ScriptStep& step = script.steps[i];
    for (const ImageReference& reference : ReferencesOf(step)) {
      if (reference.kind != ImageReference::Kind::File) continue;
      // Paths are compared as text, so a.bmp and ./a.bmp are two files; each is listed with the
      // line and step that name it first.
      const bool listed = std::any_of(files.begin(), files.end(), [&](const NamedFile& file) {
        return file.path == reference.file;
      });
      if (!listed) files.push_back({reference.file, step.line, static_cast<int>(i) + 1});
    }
  }
  return files;
}

// Runs the steps in order and stops at the first failure, which clears the image but keeps the
// chosen values and warnings gathered so far. An empty script ends with a null image.
ScriptRun RunStepScript(const StepScript& script, std::shared_ptr<const ImagePlanes> input,
                        const ScriptFiles& files, const StepObserver& observe) {
  ScriptRun run;
  const std::size_t count = script.steps.size();
  // The last step that needs each step's result (the step itself when none does), so that a
  // result is let go once used.
  std::vector<std::size_t> lastUse(count);
  for (std::size_t i = 0; i < count; ++i) {
    lastUse[i] = i;
    // Later steps overwrite earlier entries, so the last user remains. As reference.step counts
    // from 1 and i from 0, reference.step <= i admits only steps before this one.
    for (const ImageReference& reference : ReferencesOf(script.steps[i]))
      if (reference.kind == ImageReference::Kind::Step && reference.step >= 1 &&
          static_cast<std::size_t>(reference.step) <= i)
        lastUse[static_cast<std::size_t>(reference.step - 1)] = i;
  }
  std::vector<std::shared_ptr<const ImagePlanes>> results(count);

  // Null stands for an image that is not to be had: a file not in files, a step not yet run, a
  // number outside the script.
  const auto image = [&](const ImageReference& reference) -> std::shared_ptr<const ImagePlanes> {
    switch (reference.kind) {
      case ImageReference::Kind::Input:
        return input;
      case ImageReference::Kind::Step:
        if (reference.step < 1 || static_cast<std::size_t>(reference.step) > count) return nullptr;
        return results[static_cast<std::size_t>(reference.step - 1)];
      case ImageReference::Kind::File:
        break;
    }
    const auto found = files.find(reference.file);
    return found == files.end() ? nullptr : found->second;
  };

  for (std::size_t i = 0; i < count; ++i) {
    const ScriptStep& step = script.steps[i];
    const int number = static_cast<int>(i) + 1;
    const auto fail = [&](std::string why) {
      run.problem = ScriptProblem{step.line, number, std::move(why)};
      run.image.reset();
      return run;
    };
    // The source first, then the images of the file options in the table's order.
    const std::vector<ImageReference> references = ReferencesOf(step);
    // Shares ownership of the images until the step is done, so the views passed to RunInvocation
    // stay valid.
    std::vector<std::shared_ptr<const ImagePlanes>> named;
    for (const ImageReference& reference : references) {
      named.push_back(image(reference));
      if (named.back()) continue;
      return fail(reference.kind == ImageReference::Kind::File
                      ? "没有读入图像文件" + Quoted(reference.file)
                      : ValueOfImageReference(reference) + " 还没有结果");
    }
    std::shared_ptr<const ImagePlanes> result = named.front();
    if (step.invocation) {
      InvocationFiles fileImages;
      // Starts at 1 because the source is at 0. The filter below must match that of ReferencesOf,
      // or options would get each other's images.
      std::size_t at = 1;
      for (const Parameter& parameter : FindOperation(step.invocation->operation)->parameters)
        if (parameter.type == ParameterType::File && step.invocation->values.count(parameter.name))
          fileImages.emplace(parameter.name, named[at++]->view());
      OperationResult made = RunInvocation(*step.invocation, result->view(), fileImages);
      if (made.problem) return fail(std::move(*made.problem));
      for (ChosenValue& value : made.chosen) run.chosen.push_back(std::move(value));
      for (std::string& warning : made.warnings)
        run.warnings.push_back({step.line, number, std::move(warning)});
      // A table ends the run at once: it has no image, so observe is not called for it.
      if (made.kind == ResultKind::Table) {
        if (i + 1 != count)
          return fail(step.invocation->operation + " 的结果是表格，只能是最后一步");
        run.kind = ResultKind::Table;
        run.table = std::move(made.table);
        return run;
      }
      result = std::make_shared<const ImagePlanes>(std::move(made.image));
    }
    if (observe) observe(i, *result);
    results[i] = std::move(result);
    // With three steps, where 2 and 3 both read step 1, lastUse is {2, 1, 2}: result 2 goes as
    // soon as it is made and observed, result 1 after step 3. The last slot is exempt, as it
    // becomes run.image.
    for (std::size_t k = 0; k + 1 < count && k <= i; ++k)
      if (lastUse[k] == i) results[k].reset();
  }
  run.kind = ResultKind::Image;
  run.image = results.empty() ? nullptr : results.back();
  return run;
}

}  // namespace quno
