#pragma once
// A line's dashes as its stroke lays them, handed to the Stroker as pieces: the pattern runs along each
// stretch of the line from its start (where a value left out breaks it), shifted by the phase, on and off
// in turn whatever the number of lengths, in the user space units the pattern is given in. A dash that
// runs through a corner is joined there; one that ends inside a segment is capped there; a dash of no
// length has both caps; a dash that begins exactly at a corner is capped along the segment before it and
// joined to the one after.
//
// Only the part of each segment within the Stroker's reach is walked: the pattern's phase is carried over
// what lies outside in one step, so a segment to a far value costs no more than one on the surface. A dash
// through a corner beyond the reach is handed to the stroker only as that corner, whose miter may reach in.
#include "charting/raster/Stroker.h"
#include "kit/base/Geometry.h"

#include <cstddef>
#include <numbers>
#include <optional>
#include <span>
#include <vector>

namespace charting::raster {

class Dasher {
public:
    explicit Dasher(Stroker& stroker) : stroker_(stroker) {}

    // `lengths` (none negative, one or more above zero) and the phase in user units, `scale` device
    // pixels each.
    void begin(std::span<const double> lengths, double phase, double scale);
    // Starts a stretch of the line at p (device pixels); the pattern starts again.
    void moveTo(kit::Point p);
    void lineTo(kit::Point p, bool smooth = false);
    // Where a curve begins or ends at the last point (Stroker::turnLast), when a dash runs through it.
    void turnLast(std::optional<kit::Point> in, std::optional<kit::Point> out);
    // Ends the stretch.
    void close();

    // The dashes and gaps walked since begin(): the work done.
    std::size_t steps() const { return steps_; }

    // The share of a pattern's period its dashes stroke, counting what caps add (the stroke's own
    // measure); `cap`'s half disc or square, for lines `width` wide.
    static double strokedShare(std::span<const double> lengths, kit::LineCap cap, double width);
    // What a round cap adds to a dash, in its lengths: its half discs each end, a bit less than a square.
    static constexpr double kRoundCapShare = 9 * std::numbers::pi / 32;

private:
    void lay(kit::Point from, kit::Point to, bool smooth);
    // Moves the pattern on by `length` (user units) without laying anything.
    void skip(double length);
    void step(double length);
    // Gives the stroker the held dash, as the start of a piece going on past its corner.
    void release();

    Stroker& stroker_;
    std::vector<double> lengths_;
    std::size_t steps_ = 0;
    double offset_ = 0, period_ = 0, scale_ = 1;
    // The pattern where the line is: which length, whether it is a dash, and how much of it is left.
    std::size_t index_ = 0;
    bool on_ = true, startsOn_ = true;
    double remain_ = 0;
    // The stretch: open, its last point, whether a point was laid after its first and a segment of any
    // length, and whether the dash at its last point is open in the stroker.
    bool open_ = false, laid_ = false, segments_ = false, dashOpen_ = false;
    kit::Point last_;
    // Whether the last point lies inside a flattened curve.
    bool lastSmooth_ = false;
    // A dash from `from` to the corner at the end of its segment (along it), going on past it, not yet
    // given to the stroker: one that ends just past the corner, turning slightly there, is laid whole at
    // once (the many short dashes of a finely sampled line).
    struct Held {
        kit::Point from, corner, along;
        bool smooth;
    };
    std::optional<Held> held_;
};

} // namespace charting::raster
