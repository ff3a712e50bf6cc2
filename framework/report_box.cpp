/*
 * Shows a long text in a read-only, scrolling editor with a copy button and an OK button. The
 * constructor builds the widgets and the layout, then sizes the dialog from them, bounded by the
 * screen. FitsOnScreen needs no box, so a caller can test the height of another window first and
 * fall back on this one.
 */
#include "framework/report_box.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/window_placement.h"

namespace quno::fw {

namespace {

// The system's fixed-width font, preferring one whose Chinese characters are exactly two columns
// wide, so that a Chinese heading stands over its columns too.
QFont ReportFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setFamilies({QStringLiteral("Noto Sans Mono CJK SC"), font.family()});
  // Steers the substitute towards a fixed-width face when neither family is installed.
  font.setStyleHint(QFont::TypeWriter);
  return font;
}

}  // namespace

ReportBox::ReportBox(QWidget* parent, const QString& text, const QString& caption)
    : QDialog(parent), text_(text) {
  setWindowTitle(caption);
  report_ = new QPlainTextEdit(this);
  report_->setObjectName(QStringLiteral("reportText"));
  report_->setReadOnly(true);
  report_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // Keeps columns aligned, and makes one line of text one row, as SizeToText counts them.
  report_->setLineWrapMode(QPlainTextEdit::NoWrap);
  report_->setFont(ReportFont());
  report_->setPlainText(text);

  copy_ = new QPushButton(QStringLiteral("复制"), this);
  copy_->setObjectName(QStringLiteral("copyReport"));
  // With the focus here, Enter still presses the default OK button; Space copies.
  copy_->setAutoDefault(false);
  connect(copy_, &QPushButton::clicked, this,
          [this] { QGuiApplication::clipboard()->setText(text_); });
  ok_ = new QPushButton(QStringLiteral("确定"), this);
  ok_->setObjectName(QStringLiteral("okReport"));
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(copy_);
  buttons->addWidget(ok_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(report_);
  layout->addLayout(buttons);
  // Must follow the font, the buttons and the layout, since it measures all three.
  SizeToText();
  ok_->setFocus();
}

// The height is that of the window's contents: 700 with a title bar of 30 and a bottom border of 8
// needs 738 pixels.
bool ReportBox::FitsOnScreen(int height, const QWidget* widget) {
  const QMargins decoration = WindowDecoration(widget);
  return height + decoration.top() + decoration.bottom() <= AvailableScreenArea(widget).height();
}

// As large as the text needs, up to the screen: a longer or wider text scrolls.
void ReportBox::SizeToText() {
  const QFontMetrics metrics(report_->font());
  const QStringList lines = text_.split(QLatin1Char('\n'));
  int widest = 0;
  for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
  // Around the text: the document's margins, the editor's frame and its vertical scroll bar.
  const int around =
      2 * static_cast<int>(report_->document()->documentMargin()) + 2 * report_->frameWidth();
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, report_);
  // With a widest line of 640, around 10 and a scroll bar of 14, the width is 665; 20 lines of 18
  // give a height of 370.
  const QSize textSize(widest + around + scrollBar + 1,
                       static_cast<int>(lines.size()) * metrics.lineSpacing() + around);
  const QMargins margins = layout()->contentsMargins();
  const QSize wanted(textSize.width() + margins.left() + margins.right(),
                     textSize.height() + layout()->spacing() + ok_->sizeHint().height() +
                         margins.top() + margins.bottom());
  const QMargins decoration = WindowDecoration(parentWidget());
  const QRect screen = AvailableScreenArea(parentWidget());
  // Width and height are bounded separately, with room left for the window's frame.
  resize(wanted.boundedTo(screen.size().shrunkBy(decoration)));
}

}  // namespace quno::fw
