#pragma once
// Widening a cached bound by one value. Only finite values count: a gap (NaN) or an infinite value is
// not drawn, and as a bound it would move every drawn value off the chart (a NaN bound is replaced by
// whatever value comes next, an infinite one leaves no span to map).
#include <cmath>

namespace charting {

inline void widenMin(double& bound, double value) {
    if (std::isfinite(value) && value < bound) bound = value;
}

inline void widenMax(double& bound, double value) {
    if (std::isfinite(value) && value > bound) bound = value;
}

} // namespace charting
