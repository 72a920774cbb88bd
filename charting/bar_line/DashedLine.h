#pragma once
// A line's dashes as its stroke lays them: the dash pattern runs along each piece of the line from its
// start (where a value left out breaks it), shifted by the phase, on and off in turn whatever the number
// of lengths. Points go in, and the points of each dash come out, with a break (a point that is not
// finite) after each; a dash of no length is a lone point, which caps still draw, but for one at a piece's
// very end, where nothing of the line follows.
#include "kit/base/Geometry.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <vector>

namespace charting {

class DashedLine {
public:
    // `lengths` are those of a pattern that draws (none negative, one or more above zero); they and the
    // phase are taken `scale` times, in the units of the points.
    DashedLine(std::span<const double> lengths, double phase, double scale) {
        double period = 0;
        for (double length : lengths) {
            lengths_.push_back(length * scale);
            period += length * scale;
        }
        phase *= scale;
        // An odd number of lengths is gone through twice a period: on and off swap the second time.
        if (lengths_.size() % 2 == 1) period *= 2;
        offset_ = std::fmod(phase, period);
        if (offset_ < 0) offset_ += period;
    }

    template <class Sink>
    void add(kit::Point p, Sink&& sink) {
        if (!kit::isFinite(p)) {
            if (drawing_) sink(kBreak);
            drawing_ = open_ = false;
            return;
        }
        if (!open_) {
            start();
            open_ = true;
            last_ = p;
            return;
        }
        const double dx = p.x - last_.x, dy = p.y - last_.y, length = std::sqrt(dx * dx + dy * dy);
        const auto at = [&](double along) { return kit::Point{last_.x + dx * along / length, last_.y + dy * along / length}; };
        for (double along = 0; along < length;) {
            // Dashes of no length here are points of their own.
            while (remain_ < kEnough) {
                if (on_) {
                    sink(at(along));
                    sink(kBreak);
                }
                next();
            }
            if (on_ && !drawing_) {
                sink(at(along));
                drawing_ = true;
            }
            const double step = std::min(remain_, length - along);
            along += step;
            remain_ -= step;
            if (remain_ >= kEnough) break;
            // A dash or a gap ends here; what follows at the segment's end starts with the next one, if any.
            if (drawing_) {
                sink(at(along));
                sink(kBreak);
                drawing_ = false;
            }
            next();
        }
        if (drawing_) sink(p);
        last_ = p;
    }

private:
    static constexpr kit::Point kBreak{std::numeric_limits<double>::quiet_NaN(), 0};
    // Less than this is no length left of a dash or gap: the stroke's own rounding.
    static constexpr double kEnough = 1.0 / 512;
    void start() {
        on_ = true;
        index_ = 0;
        double offset = offset_;
        while (offset > 0 && offset >= lengths_[index_]) {
            offset -= lengths_[index_];
            on_ = !on_;
            index_ = (index_ + 1) % lengths_.size();
        }
        remain_ = lengths_[index_] - offset;
    }
    void next() {
        index_ = (index_ + 1) % lengths_.size();
        on_ = !on_;
        remain_ += lengths_[index_];
    }

    std::vector<double> lengths_;
    double offset_ = 0, remain_ = 0;
    std::size_t index_ = 0;
    // Whether a piece of the line is open, and a dash of it drawn up to its last point.
    bool on_ = true, open_ = false, drawing_ = false;
    kit::Point last_;
};

} // namespace charting
