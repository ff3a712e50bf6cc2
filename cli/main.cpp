// quno-cli: QUNO's image operations from the command line, without a window. Links Qt's GUI
// module only for image files, and runs on a machine without a display.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/command_line.h"
#include "cli/help.h"
#include "cli/messages.h"
#include "cli/script_run.h"
#include "quno_version.h"

// The exit code is kAllSucceeded for the version and the help texts, kUsageError for a command
// line that does not parse, and otherwise whatever RunScript or RunBatch returns.
int main(int argc, char** argv) {
  using namespace quno::cli;
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  // Only a lone --version is answered here; beside other words it goes to ParseCommandLine like
  // the rest.
  if (arguments.size() == 1 && arguments[0] == "--version") {
    std::printf("quno-cli %s\n", QUNO_VERSION);
    return kAllSucceeded;
  }
  Invocation invocation;
  QString error;
  if (!ParseCommandLine(arguments, invocation, error)) {
    // A failed parse may have filled in part of invocation: a known operation picks that
    // operation's help, a script request the help of kRunCommand, and anything else the general
    // help.
    const QString help = invocation.operation
                             ? QStringLiteral("quno-cli %1 --help")
                                   .arg(QString::fromStdString(invocation.operation->name))
                         : invocation.request == Invocation::Request::RunScript
                             ? QStringLiteral("quno-cli %1 --help").arg(QLatin1String(kRunCommand))
                             : QStringLiteral("quno-cli --help");
    // One arg call fills all three places at once, so a "%2" inside the error text is not replaced
    // in turn.
    Print(stderr,
          QStringLiteral("quno-cli: %1。\n%2查看帮助：%3\n").arg(error, UsageLines(), help));
    return kUsageError;
  }
  switch (invocation.request) {
    case Invocation::Request::GeneralHelp:
      Print(stdout, GeneralHelp());
      return kAllSucceeded;
    case Invocation::Request::OperationHelp:
      Print(stdout, OperationHelp(*invocation.operation));
      return kAllSucceeded;
    case Invocation::Request::ScriptHelp:
      Print(stdout, ScriptHelp());
      return kAllSucceeded;
    case Invocation::Request::RunScript:
      return RunScript(invocation);
    case Invocation::Request::Run:
      break;
  }
  return RunBatch(invocation);
}
