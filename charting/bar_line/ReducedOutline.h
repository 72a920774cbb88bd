#pragma once
// The outline of a filled area gathered for one fill, reduced to what the device can show: repeated
// points are dropped, and a run of consecutive points in one slice (an eighth) of a device pixel column
// keeps only its first, lowest, highest and last point, in drawing order. The outline covers the same
// pixels however many points a slice held, and a fill of many points costs what its slices do.
#include "kit/base/AffineTransform.h"
#include "kit/base/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace charting {

class ReducedOutline {
public:
    static constexpr int kSlices = 8;

    // Starts anew. `toDevice` maps the points' space to device pixels; points are merged only when it
    // neither rotates nor shears (else every point stays).
    void begin(const kit::AffineTransform& toDevice);
    // A point that is not finite breaks the outline: the next point starts another piece.
    void add(kit::Point p);
    void breakLine();
    // The reduced points; valid until the next begin().
    const std::vector<kit::Point>& finish();
    // Where each piece of the reduced points starts (the first at 0 when there are points).
    const std::vector<std::size_t>& pieceStarts() const { return starts_; }

private:
    struct Extremes {
        kit::Point first, lowest, highest, last;
        std::size_t lowestAt = 0, highestAt = 0, count = 0;
    };
    std::int64_t sliceOf(double x) const;
    void closeSlice();
    void emit(kit::Point p);

    kit::AffineTransform toDevice_;
    bool merging_ = false, open_ = false, startsPiece_ = true;
    std::int64_t slice_ = 0;
    Extremes inSlice_;
    std::vector<kit::Point> points_;
    std::vector<std::size_t> starts_;
};

} // namespace charting
