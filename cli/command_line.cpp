/*
 * Turns the words after the program's name into an Invocation, or into an error text for the first
 * thing wrong. The first word decides the path: help, a script run, or an operation looked up by
 * name. For the last two, a Reader then walks the remaining words once, sorting them into inputs
 * and options. Whether something is missing can be judged only after that walk, because options
 * and inputs may come in any order.
 */
#include "cli/command_line.h"

#include <QFile>
#include <algorithm>
#include <charconv>
#include <optional>
#include <system_error>

#include "cli/option_values.h"
#include "imagestore/image_files.h"

namespace quno::cli {

namespace {

// More inputs at once than this would be threads that only wait for the disk.
constexpr int kMostJobs = 256;

bool IsHelp(const std::string& argument) {
  return argument == "-h" || argument == "--help";
}

// Takes the name without its dashes. The pointer leads into the operation's own option list, so it
// is good only as long as the operation is; nullptr means there is no such option.
const OptionDefinition* FindOption(const Operation& operation, const std::string& name) {
  for (const OptionDefinition& option : operation.options)
    if (option.name == name) return &option;
  return nullptr;
}

QString Dashed(const std::string& name) {
  return QStringLiteral("--") + QString::fromStdString(name);
}

// Reads the options and inputs that follow the operation's name.
class Reader {
 public:
  // Keeps references, so both objects must outlive the reader. invocation.operation has to be set
  // beforehand, since option lookup and messages depend on it; it stays null for "run".
  Reader(const std::vector<std::string>& arguments, Invocation& invocation)
      : arguments_(arguments), invocation_(invocation) {}

  // Starts at 1 because word 0 is the operation's name. It stops at the first error, leaving in
  // the invocation what was read up to there.
  bool Read(QString& error) {
    bool onlyInputs = false;
    for (at_ = 1; at_ < arguments_.size(); ++at_) {
      const std::string& argument = arguments_[at_];
      // A lone "-" is an input although it begins with a dash. After "--" the same goes for words
      // like "-x.bmp", and for a second "--".
      if (onlyInputs || argument == "-" || argument.empty() || argument[0] != '-') {
        invocation_.inputs << QFile::decodeName(argument.c_str());
      } else if (argument == "--") {
        onlyInputs = true;
      } else if (!ReadOption(argument, error)) {
        return false;
      }
    }
    return true;
  }

 private:
  // "--name value" or "--name=value"; a flag takes no value.
  bool ReadOption(const std::string& argument, QString& error) {
    const std::size_t equals = argument.find('=');
    // Only words with two dashes are split, and at the first "=": "--name=a=b" has the value
    // "a=b". "--name=" has an empty value, which still counts as given, so the next word is not
    // taken.
    const bool attached = argument.rfind("--", 0) == 0 && equals != std::string::npos;
    const std::string name = attached ? argument.substr(0, equals) : argument;
    std::optional<std::string> value;
    if (attached) value = argument.substr(equals + 1);

    // The common options are matched before the operation's table, so an operation's option with
    // one of these names would not be reached.
    if (name == "-o" || name == "--output") {
      if (!TakeValue(name, value, error)) return false;
      invocation_.output = QFile::decodeName(value->c_str());
      return true;
    }
    if (name == "-j" || name == "--jobs" || IsAttachedJobs(name)) {
      // "-j4" becomes the value "4", so TakeValue leaves the next word alone. "-j=4" leaves "=4",
      // which ReadJobs refuses.
      if (IsAttachedJobs(name)) value = name.substr(2);
      if (!TakeValue(name, value, error)) return false;
      return ReadJobs(*value, error);
    }
    if (name == "--format") {
      if (!TakeValue(name, value, error)) return false;
      // Stored in lower case, so "PNG" is compared and kept as "png"; the error below quotes the
      // value as typed.
      invocation_.format = QString::fromStdString(*value).toLower();
      if (SavedEndings().contains(invocation_.format)) return true;
      error = QStringLiteral("--format 的值“%1”不是 %2 之一")
                  .arg(QString::fromStdString(*value), SavedEndings().join(QStringLiteral("、")));
      return false;
    }
    // Operation options need two dashes and an operation. A single-dash word, or such an option
    // after "run", therefore ends in the unknown option error.
    const OptionDefinition* option = name.rfind("--", 0) == 0 && invocation_.operation
                                         ? FindOption(*invocation_.operation, name.substr(2))
                                         : nullptr;
    if (!option) {
      error = QStringLiteral("%1 没有选项 %2").arg(CommandName(), QString::fromStdString(name));
      return false;
    }
    if (option->type == ValueKind::Flag) {
      // Even the empty value of "--name=" is refused. A word after a flag is not consumed and is
      // read as the next argument.
      if (value) {
        error = QStringLiteral("选项 %1 不带值").arg(Dashed(option->name));
        return false;
      }
      invocation_.options[option->name] = std::string();
      return true;
    }
    if (!TakeValue(name, value, error)) return false;
    if (const std::optional<QString> problem = ValueProblem(*option, *value)) {
      error = QStringLiteral("选项 %1：%2").arg(Dashed(option->name), *problem);
      return false;
    }
    // Reached only by values that passed ValueProblem. A repeated option replaces its earlier
    // value.
    invocation_.options[option->name] = *value;
    return true;
  }

  // "-j4", as make takes it.
  static bool IsAttachedJobs(const std::string& name) {
    // The length test leaves a bare "-j" to take its value from the next word.
    return name.size() > 2 && name.rfind("-j", 0) == 0 && name[2] != '-';
  }

  bool ReadJobs(const std::string& text, QString& error) {
    int jobs = 0;
    const char* end = text.data() + text.size();
    const auto [rest, problem] = std::from_chars(text.data(), end, jobs);
    // from_chars stops at the first character that doesn't fit, so "4x" fails on rest != end;
    // empty text and overflow are reported in problem. 0 is refused, as it means "not given" in
    // Invocation.
    if (problem != std::errc{} || rest != end || jobs < 1 || jobs > kMostJobs) {
      error = QStringLiteral("选项 -j 的值“%1”不是 1 到 %2 的整数")
                  .arg(QString::fromStdString(text))
                  .arg(kMostJobs);
      return false;
    }
    invocation_.jobs = jobs;
    return true;
  }

  // The value attached with "=", else the next argument, whatever it looks like (-100 is a value).
  bool TakeValue(const std::string& name, std::optional<std::string>& value, QString& error) {
    if (value) return true;
    if (at_ + 1 >= arguments_.size()) {
      error = QStringLiteral("选项 %1 缺少值").arg(QString::fromStdString(name));
      return false;
    }
    // Moving at_ here makes the loop in Read skip the value. With "-o out.bmp in.bmp" after the
    // operation, at_ goes from 1 to 2, and the loop continues at 3 with in.bmp.
    value = arguments_[++at_];
    return true;
  }

  QString CommandName() const {
    return QString::fromStdString(invocation_.operation ? invocation_.operation->name
                                                        : std::string(kRunCommand));
  }

  const std::vector<std::string>& arguments_;
  Invocation& invocation_;
  std::size_t at_ = 1;
};

// "run SCRIPT INPUT...": the common options only; the first input is the script.
bool ParseRunCommand(const std::vector<std::string>& arguments, Invocation& invocation,
                     QString& error) {
  invocation.request = Invocation::Request::RunScript;
  // Looked for before reading, so a help request wins over a wrong option or a missing input. The
  // caller has already made sure that there is a first word to skip.
  if (std::any_of(arguments.begin() + 1, arguments.end(), IsHelp)) {
    invocation.request = Invocation::Request::ScriptHelp;
    return true;
  }
  if (!Reader(arguments, invocation).Read(error)) return false;
  if (invocation.inputs.isEmpty()) {
    error = QStringLiteral("缺少脚本");
    return false;
  }
  // Removed from the list so that inputs holds images alone: "run steps.txt a.bmp b.bmp" leaves
  // a.bmp and b.bmp.
  invocation.script = invocation.inputs.takeFirst();
  if (invocation.inputs.isEmpty()) {
    error = QStringLiteral("缺少输入图像");
    return false;
  }
  return true;
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& arguments, Invocation& invocation,
                      QString& error) {
  // Clears whatever an earlier call left, so options from two command lines can't mix.
  invocation = Invocation();
  if (arguments.empty()) {
    error = QStringLiteral("缺少操作");
    return false;
  }
  if (IsHelp(arguments.front())) {
    invocation.request = Invocation::Request::GeneralHelp;
    return true;
  }
  if (arguments.front() == kRunCommand) return ParseRunCommand(arguments, invocation, error);
  invocation.operation = FindCliOperation(arguments.front());
  if (!invocation.operation) {
    error = QStringLiteral("没有操作“%1”").arg(QString::fromStdString(arguments.front()));
    return false;
  }
  if (std::any_of(arguments.begin() + 1, arguments.end(), IsHelp)) {
    invocation.request = Invocation::Request::OperationHelp;
    return true;
  }
  invocation.request = Invocation::Request::Run;
  if (!Reader(arguments, invocation).Read(error)) return false;
  // A required option counts as given by its key in the map, whatever its value.
  for (const OptionDefinition& option : invocation.operation->options) {
    if (option.required && invocation.options.count(option.name) == 0) {
      error = QStringLiteral("%1 需要选项 %2")
                  .arg(QString::fromStdString(invocation.operation->name), Dashed(option.name));
      return false;
    }
  }
  if (invocation.inputs.isEmpty()) {
    error = QStringLiteral("缺少输入图像");
    return false;
  }
  return true;
}

}  // namespace quno::cli
