// quno-cli run as a user runs it: a script's problems named by their line with nothing written,
// a step that fails on one input of a batch, tables, files beside the script, and the same steps
// given to quno-cli one at a time as the oracle. The words of a script are quoted so that the
// shell reads them back as they are.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "operations/step_script.h"

namespace quno {
namespace {

struct Ran {
  int exitCode = -1;
  std::string out;
  std::string err;
};

Ran RunProgram(const QString& program, const QStringList& arguments, const QString& folder) {
  QProcess process;
  process.setWorkingDirectory(folder);
  process.start(program, arguments);
  if (!process.waitForFinished(60000)) return {};
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          process.readAllStandardOutput().toStdString(),
          process.readAllStandardError().toStdString()};
}

class ScriptRunTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

  QString Path(const QString& name) const { return folder_.filePath(name); }

  QString Write(const QString& name, const std::string& text) const {
    QFile file(Path(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qint64>(text.size()));
    return Path(name);
  }

  Ran Cli(const QStringList& arguments) const {
    return RunProgram(QStringLiteral(QUNO_CLI), arguments, folder_.path());
  }

  QByteArray Read(const QString& name) const {
    QFile file(Path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  static QString Sample(const char* name) {
    return QDir(QStringLiteral(QUNO_SAMPLES_DIR)).filePath(QString::fromUtf8(name));
  }

  QTemporaryDir folder_;
};

struct BadScript {
  const char* name;
  const char* text;
  const char* error;  // after "quno-cli: steps.quno "
};

class BadScripts : public ScriptRunTest, public ::testing::WithParamInterface<BadScript> {};

TEST_P(BadScripts, AreUsageErrorsThatNameTheLineAndWriteNothing) {
  Write(QStringLiteral("steps.quno"), GetParam().text);
  const Ran ran = Cli({"run", "steps.quno", Sample("coins.bmp"), "-o", "out.bmp"});
  EXPECT_EQ(ran.exitCode, 2);
  EXPECT_EQ(ran.err.substr(0, ran.err.find('\n') + 1),
            std::string("quno-cli: steps.quno ") + GetParam().error + "\n");
  EXPECT_FALSE(QFile::exists(Path("out.bmp")));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BadScripts,
    ::testing::Values(
        BadScript{"UnknownOperation", "# exercise\nbinarize --method otsu\n\nsharpen\n",
                  "第 4 行：没有操作“sharpen”。"},
        BadScript{"UnknownOption", "binarize --level 3\n", "第 1 行：binarize 没有选项 --level。"},
        BadScript{"BadValue", "thinning\nrotate --angle 三十\n",
                  "第 2 行：选项 --angle：“三十”不是数。"},
        BadScript{"LaterStep", "thinning\n@2 dilation\n",
                  "第 2 行：@2 不是前面的步骤（这是第 2 步）。"},
        BadScript{"OpenQuote", "measure --original 'a.bmp\n", "第 1 行：单引号没有结束。"},
        BadScript{"TableNotLast", "regions\ndilation\n",
                  "第 1 行：regions 的结果是表格，只能是最后一步。"}),
    [](const ::testing::TestParamInfo<BadScript>& info) { return std::string(info.param.name); });

TEST_F(ScriptRunTest, AScriptThatCannotBeReadIsAUsageError) {
  Write(QStringLiteral("empty.quno"), "# only a comment\n");
  Ran ran = Cli({"run", "empty.quno", Sample("coins.bmp"), "-o", "out.bmp"});
  EXPECT_EQ(ran.exitCode, 2);
  EXPECT_EQ(ran.err.substr(0, ran.err.find('\n')), "quno-cli: empty.quno：没有处理步骤。");
  ran = Cli({"run", "missing.quno", Sample("coins.bmp"), "-o", "out.bmp"});
  EXPECT_EQ(ran.exitCode, 2);
  EXPECT_EQ(ran.err, "quno-cli: missing.quno: 文件不存在。\n");
  ran = Cli({"run", "empty.quno"});
  EXPECT_EQ(ran.exitCode, 2);
  EXPECT_EQ(ran.err.substr(0, ran.err.find('\n')), "quno-cli: 缺少输入图像。");
}

// The steps of the script and quno-cli given them one at a time make the same bytes.
TEST_F(ScriptRunTest, MakesWhatTheStepsOneAtATimeMake) {
  Write(QStringLiteral("steps.quno"),
        "binarize --method otsu\n"
        "@1 invert\n"
        "@1 dilation\n");
  const QString coins = Sample("coins.bmp");
  const Ran ran = Cli({"run", "steps.quno", coins, "-o", "run.bmp"});
  ASSERT_EQ(ran.exitCode, 0) << ran.err;
  EXPECT_EQ(ran.out, coins.toStdString() + "\t107\n");
  ASSERT_EQ(Cli({"binarize", "--method", "otsu", coins, "-o", "1.bmp"}).exitCode, 0);
  ASSERT_EQ(Cli({"dilation", "1.bmp", "-o", "3.bmp"}).exitCode, 0);
  EXPECT_FALSE(Read("run.bmp").isEmpty());
  EXPECT_EQ(Read("run.bmp"), Read("3.bmp"));
}

TEST_F(ScriptRunTest, AStepThatFailsOnOneInputNamesItAndTheOthersGoOn) {
  Write(QStringLiteral("steps.quno"), "# gray only\nmedian\nbinarize --method otsu\n");
  const Ran ran =
      Cli({"run", "steps.quno", Sample("chelsea.bmp"), Sample("coins.bmp"), "-o", "results"});
  EXPECT_EQ(ran.exitCode, 1);
  EXPECT_EQ(ran.err, "quno-cli: " + Sample("chelsea.bmp").toStdString() +
                         ": 脚本第 2 行：这是彩色图像，median 只处理灰度图像（可先用 to-gray "
                         "变换）。\n");
  EXPECT_FALSE(QFile::exists(Path("results/chelsea.bmp")));
  EXPECT_TRUE(QFile::exists(Path("results/coins.bmp")));
}

// A table as the last step goes where quno-cli regions would write it; a file named without a
// folder is beside the script.
TEST_F(ScriptRunTest, TablesAndFilesBesideTheScript) {
  ASSERT_TRUE(QDir().mkpath(Path("exercise")));
  ASSERT_TRUE(QFile::copy(Sample("coins.bmp"), Path("exercise/original.bmp")));
  Write(QStringLiteral("exercise/steps.quno"),
        "binarize --method otsu\n"
        "measure --original original.bmp\n"
        "@1 regions\n");
  const Ran table = Cli({"run", "exercise/steps.quno", Sample("coins.bmp")});
  ASSERT_EQ(table.exitCode, 0) << table.err;
  ASSERT_EQ(Cli({"binarize", "--method", "otsu", Sample("coins.bmp"), "-o", "b.bmp"}).exitCode, 0);
  const Ran regions = Cli({"regions", "b.bmp"});
  // Standard output holds the table alone: no threshold line inside the CSV.
  EXPECT_EQ(table.out, regions.out);

  const Ran folder = Cli(
      {"run", "exercise/steps.quno", Sample("coins.bmp"), "exercise/original.bmp", "-o", "tables"});
  ASSERT_EQ(folder.exitCode, 0) << folder.err;
  EXPECT_EQ(Read("tables/coins.csv").toStdString(), regions.out);
  EXPECT_EQ(Read("tables/original.csv").toStdString(), regions.out);

  Write(QStringLiteral("exercise/other.quno"), "measure --original missing.bmp\n");
  const Ran missing = Cli({"run", "exercise/other.quno", Sample("coins.bmp"), "-o", "m.bmp"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.err, "quno-cli: exercise/other.quno 第 1 行：" +
                             Path("exercise/missing.bmp").toStdString() + ": 文件不存在。\n");
}

// Words a shell must be careful with, quoted for a script, come back as they are from sh and
// from the script's reader.
TEST(QuotedWords, ReadBackAsTheyAreByTheShellAndTheScript) {
  const std::vector<std::string> words = {
      "plain.bmp",        "-leading dash", "it's",           "\"double\"",
      "$HOME `id` $(id)", "back\\slash",   "#not a comment", "~user",
      "tab\there",        "图像 文件.bmp", "*?[a]",          "a;b|c&d>e"};
  for (const std::string& word : words) {
    const std::string quoted = QuotedWord(word);
    const Ran shell =
        RunProgram(QStringLiteral("sh"), {"-c", QString::fromStdString("printf '%s' " + quoted)},
                   QDir::tempPath());
    EXPECT_EQ(shell.out, word) << quoted;
    const ParsedScript parsed = ParseStepScript("measure --original " + quoted + "\n");
    ASSERT_FALSE(parsed.problem) << quoted << ": " << parsed.problem->message;
    EXPECT_EQ(parsed.script.steps[0].invocation->values.at("original"), word) << quoted;
  }
}

}  // namespace
}  // namespace quno
