/*
 * Builds the help texts as strings and leaves printing to the caller. The lists of operations and
 * of their options come from the operation table, so a new entry there shows up without a change
 * here. The common options, the exit codes and the script format are fixed text and have to be
 * kept in step with the parser by hand. Lists are laid out in two columns, padded by width on the
 * terminal and not by number of characters.
 */
#include "cli/help.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

#include "cli/option_values.h"
#include "imagestore/image_files.h"

namespace quno::cli {

namespace {

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

// Columns on a terminal: a Chinese character takes two.
int DisplayWidth(const QString& text) {
  int width = 0;
  // Code units from 0x1100 up count as two columns, the rest as one: "-o, --output 路径" is 13 + 4 =
  // 17 wide.
  for (const QChar c : text) width += c.unicode() >= 0x1100 ? 2 : 1;
  return width;
}

// Rows of two columns, the first padded to width.
QString Columns(const QList<QPair<QString, QString>>& rows, int indent, int width) {
  QString text;
  for (const auto& row : rows) {
    // A first cell wider than the column gets no negative padding, and two spaces always separate
    // the cells. With width 10, a cell of 6 is followed by 4 + 2 = 6 spaces.
    const int padding = std::max(width - DisplayWidth(row.first), 0) + 2;
    text += QString(indent, QLatin1Char(' ')) + row.first + QString(padding, QLatin1Char(' ')) +
            row.second + QLatin1Char('\n');
  }
  return text;
}

// The width to pass to Columns for these rows; 0 when there are none.
int WidestFirst(const QList<QPair<QString, QString>>& rows) {
  int width = 0;
  for (const auto& row : rows) width = std::max(width, DisplayWidth(row.first));
  return width;
}

QString InputText(std::optional<ImageKind> kind) {
  // An empty optional equals neither kind and falls through to the last text, which names both.
  if (kind == ImageKind::Gray) return QStringLiteral("8 位灰度图像");
  if (kind == ImageKind::Colour) return QStringLiteral("24 位彩色图像");
  return QStringLiteral("8 位灰度图像或 24 位彩色图像");
}

QString OutputText(OutputKind kind) {
  return kind == OutputKind::Image ? QStringLiteral("图像文件")
                                   : QStringLiteral("CSV 表格（不给 -o 或 -o - 时写到标准输出）");
}

QString OptionUsage(const OptionDefinition& option) {
  QString usage = QStringLiteral("--") + Text(option.name);
  // Flags show no placeholder, in keeping with the parser, which refuses a value for them.
  if (option.type != ValueKind::Flag) usage += QLatin1Char(' ') + ValuePlaceholder(option);
  return usage;
}

// The values an option is meant for: "0..255", "≥ 0"; other values are taken all the same.
QString RangeText(const ValueRange& range) {
  // Up to 12 significant digits without trailing zeros, so whole numbers appear without a decimal
  // point: 255.0 is shown as "255".
  const auto number = [](double value) { return QString::number(value, 'g', 12); };
  if (std::isinf(range.highest)) return QStringLiteral("≥ %1").arg(number(range.lowest));
  // An upper end at or above the largest int is treated as no limit, which gives "≥ 0" and not
  // "0..2147483647".
  if (range.highest >= std::numeric_limits<int>::max())
    return QStringLiteral("≥ %1").arg(number(range.lowest));
  return QStringLiteral("%1..%2").arg(number(range.lowest), number(range.highest));
}

QString OptionHelp(const OptionDefinition& option) {
  QString help = Text(option.help);
  // Returns before the notes, so a required option shows neither a default nor a range.
  if (option.required) return help + QStringLiteral("（必需）");
  QStringList notes;
  if (!option.defaultValue.empty())
    notes << QStringLiteral("默认 %1").arg(Text(option.defaultValue));
  if (option.range) notes << QStringLiteral("范围 %1").arg(RangeText(*option.range));
  // With default 128 and range 0 to 255 this appends "（默认 128，范围 0..255）"; without notes there are
  // no empty brackets.
  if (!notes.isEmpty()) help += QStringLiteral("（%1）").arg(notes.join(QStringLiteral("，")));
  return help;
}

QString EndingsText(const QStringList& endings) {
  return endings.join(QStringLiteral("、"));
}

}  // namespace

QString UsageLines() {
  return QStringLiteral(
      "用法：quno-cli 操作 [选项] 输入... [-o 输出]\n"
      "      quno-cli 操作 --help\n"
      "      quno-cli run 脚本 输入... [-o 输出]\n");
}

QString GeneralHelp() {
  QString text = UsageLines();
  text += QStringLiteral(
      "\nQUNO 的每个图像操作，不开窗口，可批量处理。结果与程序对同一图像、同样参数显示的图像"
      "逐字节相同。\n\n操作（按程序的菜单）：\n");
  // Measured over the whole table before any row is written, so the summaries line up across the
  // menus and not just within one.
  int width = 0;
  for (const Operation& operation : Operations())
    width = std::max(width, DisplayWidth(Text(operation.name)));
  QString menu;
  QList<QPair<QString, QString>> rows;
  // Writes the heading and the rows gathered for the current menu, then empties them so they
  // aren't repeated under the next. The first call finds no rows and writes nothing, which avoids
  // a heading without a name.
  const auto flush = [&] {
    if (rows.isEmpty()) return;
    text += QStringLiteral("  %1\n").arg(menu) + Columns(rows, 4, width);
    rows.clear();
  };
  for (const Operation& operation : Operations()) {
    // A group ends when the menu changes, so operations of one menu must stand together in the
    // table; otherwise its heading would appear twice.
    if (Text(operation.menu) != menu) {
      flush();
      menu = Text(operation.menu);
    }
    rows.append({Text(operation.name), Text(operation.summary)});
  }
  // The last group has no change of menu after it and would be lost without this call.
  flush();
  text += QStringLiteral("\n通用选项：\n");
  // Written by hand: the names here must match those that the command line reader accepts.
  const QList<QPair<QString, QString>> common = {
      {QStringLiteral("-o, --output 路径"),
       QStringLiteral("输出文件；多个输入或输入是文件夹时为文件夹，"
                      "每个输入写一个同名的文件；- 为标准输出（只用于表格）")},
      {QStringLiteral("--format 格式"),
       QStringLiteral("输出到文件夹时图像的格式：%1（默认与输入相同；JPEG 和不能写的格式为 bmp）")
           .arg(EndingsText(SavedEndings()))},
      {QStringLiteral("-j, --jobs N"),
       QStringLiteral(
           "同时处理的输入个数（默认为处理器的线程数）；结果、消息和它们的顺序与逐个处理时相同")},
      {QStringLiteral("-h, --help"),
       QStringLiteral(
           "显示帮助；操作 --help 显示该操作的选项和默认值；run --help 显示脚本的写法")}};
  text += Columns(common, 2, WidestFirst(common));
  text +=
      QStringLiteral(
          "\n输入是图像文件或文件夹（文件夹里扩展名为 %1 的图像）。输出图像的格式由文件名的扩展名"
          "决定：%2；灰度图像保存为 8 位灰度图像。\n"
          "多个输入时标准错误为终端则显示进度（已完成的输入数）；某个输入失败时给出文件名和原因，其"
          "余照常处理。\n"
          "输出先写到同一文件夹的临时文件，完整写到磁盘后才替换已有的文件；写入失败（如磁盘已满）时"
          "已有的文件不变。\n\n"
          "run 脚本 在一个进程里对每个输入依次做脚本的各步（程序“编辑 → 导出处理步骤”写出的步骤"
          "文件，或手写的），见 quno-cli run --help。\n\n"
          "退出码：0 全部成功；1 有输入失败；2 用法错误（什么都没有处理）。\n")
          .arg(EndingsText(ReadEndings()), EndingsText(SavedEndings()));
  return text;
}

// Nothing here is filled in from the operation table. The example steps, and the operations named
// as giving tables, need changing by hand when that table changes.
QString ScriptHelp() {
  return QStringLiteral(
      "用法：quno-cli run 脚本 输入... [-o 输出] [--format 格式]\n\n"
      "对每个输入依次做脚本的各步，写出最后一步的结果；与导出的 shell 脚本一步一个 quno-cli "
      "命令的结果逐字节相同。-o、--format、-j 和多个输入、文件夹的用法与单个操作相同"
      "（见 quno-cli --help）；最后一步是表格时写 CSV。\n\n"
      "脚本每行一步，按顺序编号（第 1 步、第 2 步……）；# 开头的行和空行不是步骤：\n"
      "  # 注释\n"
      "  binarize --method otsu       第 1 步处理输入图像\n"
      "  thinning                     第 2 步处理上一步（第 1 步）的结果\n"
      "  @1 invert                    第 3 步处理第 1 步的结果\n"
      "  @input                       第 4 步就是输入图像本身（对话框的“原图像”）\n"
      "  measure --original @input    第 5 步处理第 4 步的结果，原图像是输入图像\n\n"
      "一行是一个操作和它的选项，与单个操作的命令行相同（默认值也相同）。行首的 @input、@N 或 "
      "@文件 指出这一步处理的图像：输入图像、前面第 N 步的结果或一个图像文件；不写时处理上一步的"
      "结果，第 1 步处理输入图像。只有这样一个词的行就是那个图像本身。文件选项（--background、"
      "--original）的值也可以是 @input 或 @N。\n"
      "词的引号与 shell 相同：'...' 原样，\"...\" 中可用 \\\" 和 \\\\，引号外的反斜杠使后一个"
      "字符原样；不在引号里、以 # 开头的词开始注释。不是绝对路径的文件相对于脚本所在的文件夹。"
      "只有最后一步可以是表格（regions、histogram、classes）。\n\n"
      "脚本有错时给出行号，什么都不处理（退出码 2）；某一步对某个输入失败时给出输入的文件名、"
      "脚本的行号和原因，其余输入照常处理（退出码 1）。结果是图像时，Otsu "
      "法选出的阀值写到标准输出（输入、制表符、阀值）。\n");
}

QString OperationHelp(const Operation& operation) {
  // The output is in brackets only for tables, which can go to standard output; an image needs -o.
  QString text = QStringLiteral("用法：quno-cli %1 [选项] 输入... %2\n\n")
                     .arg(Text(operation.name), operation.output == OutputKind::Image
                                                    ? QStringLiteral("-o 输出")
                                                    : QStringLiteral("[-o 输出]"));
  text += QStringLiteral("%1（菜单“%2”）\n").arg(Text(operation.summary), Text(operation.menu));
  if (!operation.details.empty()) text += Text(operation.details) + QLatin1Char('\n');
  text += QStringLiteral("\n输入：%1\n输出：%2\n")
              .arg(InputText(operation.input), OutputText(operation.output));
  // An operation without options gets no empty section. The column width is measured from its own
  // rows.
  if (!operation.options.empty()) {
    QList<QPair<QString, QString>> rows;
    for (const OptionDefinition& option : operation.options)
      rows.append({OptionUsage(option), OptionHelp(option)});
    text += QStringLiteral("\n选项：\n") + Columns(rows, 2, WidestFirst(rows));
  }
  text += QStringLiteral("\n通用选项 -o、--format、-j、-h 见 quno-cli --help。\n");
  return text;
}

}  // namespace quno::cli
