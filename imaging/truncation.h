// Truncation toward zero into an int, as every kernel turns a computed value into an integer.
#pragma once

#include <climits>
#include <cmath>

namespace quno::detail {

// A real value truncated toward zero; NaN gives 0 and values beyond the int range its ends, where
// the plain conversion would be undefined.
inline int TruncateToInt(long double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<long double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<long double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace quno::detail
