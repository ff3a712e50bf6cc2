#include "view/frame_minimum.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <algorithm>

namespace quno {

namespace {

// A longer title is elided as usual rather than making the window wider.
constexpr int kLongestTitleCharacters = 32;
constexpr int kViewLines = 3;

// The title as the bar shows it: "[*]" stands for the "*" of a modified window.
QString ShownTitle(const QWidget& frame) {
  QString title = frame.windowTitle();
  return title.replace(QStringLiteral("[*]"),
                       frame.isWindowModified() ? QStringLiteral("*") : QString());
}

QStyleOptionTitleBar TitleBarOption(const QMdiSubWindow& frame, int width) {
  QStyleOptionTitleBar option;
  option.initFrom(&frame);
  option.text = ShownTitle(frame);
  option.titleBarFlags = frame.windowFlags();
  option.titleBarState = frame.windowState();
  option.subControls = QStyle::SC_All;
  option.rect =
      QRect(0, 0, width, frame.style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, &frame));
  return option;
}

}  // namespace

QSize MinimumFrameSize(const QMdiSubWindow& frame) {
  // What the bar takes besides its label, found at a width where everything fits.
  constexpr int kProbeWidth = 2000;
  const QStyleOptionTitleBar option = TitleBarOption(frame, kProbeWidth);
  const QRect label =
      frame.style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarLabel, &frame);
  const QFontMetrics titleFont(QApplication::font("QMdiSubWindowTitleBar"));
  const int title = std::min(titleFont.horizontalAdvance(ShownTitle(frame)),
                             titleFont.averageCharWidth() * kLongestTitleCharacters);
  // The style draws the label inset on both sides.
  const int inset = 2 * titleFont.averageCharWidth();
  const QMargins border = frame.contentsMargins();
  const int width = kProbeWidth - label.width() + title + inset;
  const int height = border.top() + border.bottom() + kViewLines * frame.fontMetrics().height();
  return QSize(std::max(width, border.left() + border.right()), height);
}

void KeepMinimumFrameSize(QMdiSubWindow& frame) {
  const QSize minimum = MinimumFrameSize(frame);
  frame.setMinimumSize(minimum);
  if (!frame.isMaximized()) frame.resize(frame.size().expandedTo(minimum));
}

}  // namespace quno
