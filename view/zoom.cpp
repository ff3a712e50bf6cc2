/*
 * Maps between image pixels and zoomed content using whole-number ratios picked from a fixed
 * table. The only state is an index into that table, so zooming and fitting just move the index,
 * and the conversions read the ratio through it. Integer mappings widen to long long and choose
 * their rounding direction explicitly; only contentPointOf and text go through the floating-point
 * factor.
 */
#include "view/zoom.h"

#include <array>
#include <cmath>

namespace quno {

namespace {

struct Step {
  int numerator;
  int denominator;
};

// The steps of the usual scientific image viewers, from 1/8 to 32 times.
constexpr std::array<Step, 15> kSteps = {{{1, 8},
                                          {1, 6},
                                          {1, 4},
                                          {1, 3},
                                          {1, 2},
                                          {1, 1},
                                          {2, 1},
                                          {3, 1},
                                          {4, 1},
                                          {6, 1},
                                          {8, 1},
                                          {12, 1},
                                          {16, 1},
                                          {24, 1},
                                          {32, 1}}};

// a / b rounded toward minus infinity (b > 0): content left of the image maps left of it.
int FloorDiv(long long a, long long b) {
  const long long quotient = a / b;
  // Division truncates toward zero, so a negative inexact result is one too high: -1 / 2 gives 0,
  // and 0 * 2 > -1 corrects it to -1.
  return static_cast<int>(quotient * b > a ? quotient - 1 : quotient);
}

int CeilDiv(long long a, long long b) {
  return -FloorDiv(-a, b);
}

}  // namespace

int ViewZoom::ActualSizeStep() {
  for (int i = 0; i < int(kSteps.size()); ++i)
    if (kSteps[i].numerator == 1 && kSteps[i].denominator == 1) return i;
  return 0;
}

int ViewZoom::numerator() const {
  return kSteps[step_].numerator;
}

int ViewZoom::denominator() const {
  return kSteps[step_].denominator;
}

bool ViewZoom::zoomIn() {
  // Together with the check in zoomOut this keeps step_ a valid index, which numerator() and
  // denominator() use unchecked.
  if (step_ + 1 >= int(kSteps.size())) return false;
  ++step_;
  return true;
}

bool ViewZoom::zoomOut() {
  if (step_ == 0) return false;
  --step_;
  return true;
}

void ViewZoom::fitInto(QSize image, QSize area) {
  // The smallest step is taken without a test, so an image too large even at 1/8 stays there.
  // Content never shrinks from one step to the next, so the first that overflows ends the search:
  // 100 x 50 in 350 x 350 stops at 3, as 4 needs 400.
  step_ = 0;
  while (step_ + 1 < int(kSteps.size())) {
    ViewZoom larger;
    larger.step_ = step_ + 1;
    const QSize content = larger.contentSize(image);
    if (content.width() > area.width() || content.height() > area.height()) break;
    ++step_;
  }
}

QSize ViewZoom::contentSize(QSize image) const {
  return QSize(CeilDiv(static_cast<long long>(image.width()) * numerator(), denominator()),
               CeilDiv(static_cast<long long>(image.height()) * numerator(), denominator()));
}

QPoint ViewZoom::imagePointAt(QPoint content) const {
  return QPoint(FloorDiv(static_cast<long long>(content.x()) * denominator(), numerator()),
                FloorDiv(static_cast<long long>(content.y()) * denominator(), numerator()));
}

QPoint ViewZoom::gridPointNear(QPoint content) const {
  // round(content * denominator / numerator), halves up.
  const auto nearest = [this](int c) {
    // Adding half the divisor before flooring rounds to nearest; doubling both sides keeps that
    // half whole. At 2/1, c = 1 gives (2 + 2) / 4 = 1.
    return FloorDiv(2LL * c * denominator() + numerator(), 2LL * numerator());
  };
  return QPoint(nearest(content.x()), nearest(content.y()));
}

QPointF ViewZoom::contentPointOf(QPointF image) const {
  return image * factor();
}

QString ViewZoom::text() const {
  const double percent = 100.0 * factor();
  // One decimal where the percentage is not whole (1/3, 1/6, 1/8), none where it is.
  const double tenths = std::round(percent * 10.0);
  // Testing the rounded tenths, a whole number, makes the comparison exact: 1/8 gives 125,
  // remainder 5, hence "12.5%".
  if (std::fmod(tenths, 10.0) == 0.0) return QStringLiteral("%1%").arg(tenths / 10.0, 0, 'f', 0);
  return QStringLiteral("%1%").arg(tenths / 10.0, 0, 'f', 1);
}

}  // namespace quno
