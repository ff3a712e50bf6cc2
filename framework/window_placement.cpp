#include "framework/window_placement.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <array>

namespace quno::fw {

namespace {

// Positions along one axis: a window from begin of length over [clearBegin, clearEnd), on a
// screen from screenBegin to screenEnd (ends exclusive).
struct Axis {
  int clearBegin;
  int clearEnd;
  int screenBegin;
  int screenEnd;
  int length;

  // The nearest position at which the window lies on the screen, or the screen's start when it
  // is too long for it.
  int onScreen(int begin) const {
    if (length >= screenEnd - screenBegin) return screenBegin;
    return std::clamp(begin, screenBegin, screenEnd - length);
  }
  long long covered(int begin) const {
    return std::max(0, std::min(begin + length, clearEnd) - std::max(begin, clearBegin));
  }
  // Covered length is a trapezoid in the position (rising, flat, falling): on the screen its
  // least is at either end of the screen or next to the cleared span on either side.
  int leastCovering() const {
    const std::array<int, 4> candidates = {onScreen(clearBegin - length), onScreen(clearEnd),
                                           onScreen(screenBegin), onScreen(screenEnd - length)};
    int best = candidates[0];
    for (const int candidate : candidates)
      if (covered(candidate) < covered(best)) best = candidate;
    return best;
  }
};

}  // namespace

QRect AvailableScreenArea(const QWidget* widget) {
  const QScreen* screen = widget ? widget->screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

QMargins WindowDecoration(const QWidget* widget) {
  const QWidget* shownWindow = widget ? widget->window() : QApplication::activeWindow();
  if (shownWindow && shownWindow->isVisible()) {
    const QRect outer = shownWindow->frameGeometry();
    const QRect inner = shownWindow->geometry();
    const QMargins shown(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    if (!shown.isNull()) return shown;
  }
  // The style's own window frame, as it draws the frames of image windows.
  const QStyle* style = widget ? widget->style() : QApplication::style();
  const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
  return QMargins(border, border + style->pixelMetric(QStyle::PM_TitleBarHeight), border, border);
}

QPoint PlaceBeside(QSize outer, const QRect& keepClear, const QRect& screen) {
  const Axis x{keepClear.left(), keepClear.left() + keepClear.width(), screen.left(),
               screen.left() + screen.width(), outer.width()};
  const Axis y{keepClear.top(), keepClear.top() + keepClear.height(), screen.top(),
               screen.top() + screen.height(), outer.height()};
  // In order of preference; the last covers least of all, the earlier ones win a tie.
  const std::array<QPoint, 5> candidates = {
      QPoint(x.clearEnd, y.clearBegin),               // right
      QPoint(x.clearBegin - x.length, y.clearBegin),  // left
      QPoint(x.clearBegin, y.clearEnd),               // below
      QPoint(x.clearBegin, y.clearBegin - y.length),  // above
      QPoint(x.leastCovering(), y.leastCovering()),
  };
  QPoint best;
  long long bestCovered = -1;
  for (const QPoint& candidate : candidates) {
    const QPoint placed(x.onScreen(candidate.x()), y.onScreen(candidate.y()));
    const long long covered = x.covered(placed.x()) * y.covered(placed.y());
    if (bestCovered < 0 || covered < bestCovered) {
      best = placed;
      bestCovered = covered;
    }
  }
  return best;
}

void PlaceDialogWindow(QWidget& dialog, const QWidget& parent) {
  const auto* neighbour = dynamic_cast<const DialogNeighbour*>(&parent);
  const QRect keepClear = neighbour ? neighbour->AreaToKeepClear() : QRect();
  if (keepClear.isEmpty()) {
    const QRect area = parent.window()->frameGeometry();
    dialog.move(area.center() - dialog.rect().center());
    return;
  }
  const QMargins decoration = WindowDecoration(&parent);
  const QSize outer = dialog.size().grownBy(decoration);
  // move() places a top-level window by the top left corner of its decoration.
  dialog.move(PlaceBeside(outer, keepClear, AvailableScreenArea(&parent)));
}

}  // namespace quno::fw
