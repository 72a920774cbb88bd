/*
 * Reduces a fill outline as its points arrive. begin() sets the mapping and clears the output.
 * add() either widens the open slice's extremes or closes that slice and opens a new one.
 * closeSlice() writes out the slice's points, and emit() drops repeats and records where each
 * piece starts.
 */
#include "charting/bar_line/ReducedOutline.h"

#include <algorithm>
#include <cmath>

namespace charting {

void ReducedOutline::begin(const kit::AffineTransform& toDevice) {
    toDevice_ = toDevice;
    // If b or c is not zero, device x depends on y as well. If a is zero, every point falls in one
    // slice. In either case every point is kept.
    merging_ = toDevice.b == 0.0 && toDevice.c == 0.0 && toDevice.a != 0.0;
    open_ = false;
    startsPiece_ = true;
    points_.clear();
    starts_.clear();
}

std::int64_t ReducedOutline::sliceOf(double x) const {
    // Coordinates far beyond any surface land in a slice of their own anyway.
    const double slice = std::floor(std::clamp((toDevice_.a * x + toDevice_.tx) * kSlices, -0x1p62, 0x1p62));
    return static_cast<std::int64_t>(slice);
}

void ReducedOutline::add(kit::Point p) {
    if (!kit::isFinite(p)) {
        breakLine();
        return;
    }
    if (!merging_) {
        emit(p);
        return;
    }
    const std::int64_t slice = sliceOf(p.x);
    if (open_ && slice == slice_) {
        Extremes& e = inSlice_;
        if (p.y < e.lowest.y) {
            e.lowest = p;
            e.lowestAt = e.count;
        }
        if (p.y > e.highest.y) {
            e.highest = p;
            e.highestAt = e.count;
        }
        e.last = p;
        ++e.count;
        return;
    }
    closeSlice();
    open_ = true;
    slice_ = slice;
    // Count is 1 because the first point is already taken, and index 0 marks it as both lowest and
    // highest.
    inSlice_ = {p, p, p, p, 0, 0, 1};
}

void ReducedOutline::closeSlice() {
    if (!open_) return;
    const Extremes& e = inSlice_;
    emit(e.first);
    // Lowest and highest are written in the order they were met: lowestAt 3 and highestAt 1 emit
    // highest, then lowest.
    emit(e.lowestAt < e.highestAt ? e.lowest : e.highest);
    emit(e.lowestAt < e.highestAt ? e.highest : e.lowest);
    emit(e.last);
    open_ = false;
}

void ReducedOutline::breakLine() {
    closeSlice();
    startsPiece_ = true;
}

const std::vector<kit::Point>& ReducedOutline::finish() {
    breakLine();
    return points_;
}

void ReducedOutline::emit(kit::Point p) {
    if (startsPiece_) {
        starts_.push_back(points_.size());
        startsPiece_ = false;
    } else if (points_.back() == p) {
        return;
    }
    points_.push_back(p);
}

} // namespace charting
