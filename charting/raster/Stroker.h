#pragma once
// A line's stroke as convex pieces for the coverage (SliceCoverage): each segment a band half the line's
// width to either side, each corner its join (miter within the limit, bevel or round), each end its cap,
// in device pixels. The line comes as pieces: a piece starts at a point, runs through the next ones and
// ends with its caps (where a value is left out, or a dash ends).
//
// Work is bounded by what is drawn: only the part of a segment within the clip, widened by the farthest a
// cap or a join of an everyday miter limit reaches, makes pieces; a corner beyond that is looked at alone,
// its miter drawn where its own length brings it into the clip (a large limit widens nothing). And a run
// of points so nearly in line that the stroke through them is the stroke of their chord (each within kNear
// of it, and every segment's band within kNear of the chord's at its edges) is one band: a smooth curve of
// many points costs a band every few pixels, however finely it was sampled. A turn too slight to show its join (its miter reaching less than kNear / 2 past the
// bands) lengthens the bands on its two sides to meet instead, as its miter would. And a run of steep
// segments going one way across (a crowded line, up and down within each pixel column) is one piece swept
// level: each segment tilts so little that its band, its ends and the joins where it turns back lie
// within kSteep of the polyline swept by a level segment of half the width. Joins and caps face along the
// line's own segments, as the stroke of every point faces them.
#include "charting/raster/Clipping.h"
#include "charting/raster/ConvexPiece.h"
#include "charting/raster/LayerDepth.h"
#include "charting/raster/SliceCoverage.h"
#include "kit/base/Geometry.h"
#include "kit/graphics/Context.h"

#include <cmath>
#include <optional>
#include <vector>

namespace charting::raster {

struct StrokeStyle {
    double halfWidth = 0.5; // device pixels
    kit::LineCap cap = kit::LineCap::butt;
    kit::LineJoin join = kit::LineJoin::miter;
    double miterLimit = 10;
    // Corners are not joined: the line's segments each end in their caps there, as the stroke lays a
    // pattern finer than its tolerance (its dashes never run through a corner).
    bool joinless = false;
};

class Stroker {
public:
    // How far (device pixels) a merged run may put the stroke's edge from where the stroke of every point
    // puts it.
    static constexpr double kNear = 1.0 / 32;
    // How far (device pixels) a steep run swept level may put the ends of its segments' bands from where
    // the stroke of every point puts them.
    static constexpr double kSteep = 1.0 / 16;

    explicit Stroker(SliceCoverage& coverage) : coverage_(coverage) {}

    // With `depth`, each piece also goes there, counted as often as it is laid, and no run is swept level
    // (its segments each lie over what they cover). With `unjoined`, each corner also gets the caps of the
    // segments that meet there, and every piece but the joins goes there too (the line as a pattern lays
    // it whose dashes run through only some corners).
    void begin(const StrokeStyle& style, const kit::Rect& deviceClip, LayerDepth* depth = nullptr, SliceCoverage* unjoined = nullptr);
    // Starts a piece at p (ending the open one). `heading`, when given, is the direction the piece leaves
    // p in before its first segment: a dash that starts on a corner has its cap and first join face so.
    void moveTo(kit::Point p, std::optional<kit::Point> heading = std::nullopt);
    // The next point of the open piece. A `smooth` point lies inside a flattened curve: the stroke turns
    // round it whatever its joins.
    // Inline: a long line calls it once a point, and most points go on within the reach.
    void lineTo(kit::Point p, bool smooth = false) {
        if (open_ && !outside_ && p != last_.at && isInside(reach_, p)) {
            facing_.reset();
            extendRun(p);
            last_ = Vertex{p, smooth, std::nullopt, std::nullopt};
            return;
        }
        lineTo(p, smooth, nullptr);
    }
    // The same for a segment that faces `direction` at its ends whatever its own (a dash's part of a
    // segment faces as the whole segment does, however short).
    void lineAlong(kit::Point p, bool smooth, kit::Point direction);
    // Where a curve begins or ends at the last point: the directions the line comes in and leaves along
    // there (a curve's end and start), which the stroke joins with the line's join, each turned round
    // from the segment beside it.
    void turnLast(std::optional<kit::Point> in, std::optional<kit::Point> out);
    // The piece turns at its last point to face `direction` without going on (a dash of no length where
    // a segment begins): its end is capped facing so, joined to the line before it, round where `round`.
    void turnTo(kit::Point direction, bool round);
    // Ends the open piece with its caps.
    void close();
    // A piece of one straight segment from a to b, facing the unit direction `along` (a dash within a
    // segment): its band and its caps, with no piece open.
    void dash(kit::Point a, kit::Point b, kit::Point along);
    // The same for a dash from a through a corner to b, along the directions `in` then `out` (the whole
    // segments'), when it turns there too slightly to show a join (its bands lengthened to meet, as for a
    // piece going through it) and lies within the reach: else nothing, and false.
    bool dashAround(kit::Point a, kit::Point corner, kit::Point b, kit::Point in, kit::Point out);
    // The open piece, whose last point may lie beyond the reach, goes on from it along `direction` but is
    // ended there (a dash through a corner beyond the reach): its miter there, if it reaches into the
    // clip, is drawn.
    void goOnBeyond(kit::Point direction);

    const StrokeStyle& style() const { return style_; }
    // The box beyond which nothing drawn but a corner's miter can reach into the clip.
    const kit::Rect& reach() const { return reach_; }

private:
    struct Vertex {
        kit::Point at;
        bool smooth = false;
        // A curve's end and start here: the directions the line comes in and leaves along.
        std::optional<kit::Point> in, out;
        bool hasTangents() const { return in || out; }
    };
    void lineTo(kit::Point p, bool smooth, const kit::Point* direction);
    // The segment from the last point to `to`, facing `direction` where given.
    void addSegment(kit::Point from, kit::Point to, const kit::Point* direction);
    // The corner at `at`, beyond the reach, between the unit directions in and out (round where
    // `smooth`): its miter, where it reaches into the clip.
    void joinBeyond(kit::Point at, bool smooth, kit::Point in, kit::Point out);
    void extendRun(kit::Point q);
    // Whether the segment from p to q is steep enough to be swept level, and goes across as `across`
    // does (or upright).
    bool isSteep(kit::Point p, kit::Point q, double across) const;
    // A run of the one segment to q, facing `direction`: nothing merges into it or from it.
    void runAlong(kit::Point q, kit::Point direction);
    // A run as it is drawn: its ends, where its first segment ends and its last starts (of two or more),
    // those segments' directions, its direction where given, how many segments it merges, whether it is
    // swept level (its points then kept apart), and whether its start was joined (else lengthened by
    // startExtend to meet the run before).
    struct Run {
        kit::Point from, second, beforeEnd, to;
        kit::Point firstDir, lastDir;
        std::optional<kit::Point> given;
        int segments;
        bool swept;
        bool joinedStart;
        double startExtend;
        kit::Point chord() const {
            const double dx = to.x - from.x, dy = to.y - from.y, length = std::sqrt(dx * dx + dy * dy);
            return given ? *given : kit::Point{dx / length, dy / length};
        }
    };
    // Ends the run at its last point, which becomes the anchor of the next; the run before it is drawn,
    // now that the corner between them is known.
    void commitRun();
    // Draws a run, whose end is joined or (not `joinedEnd`) lengthened by `endExtend` to meet the next.
    void emitRun(const Run& run, bool joinedEnd, double endExtend);
    // Starts drawing at p after the line was outside the reach.
    void startDrawing(kit::Point p);
    // Ends what is drawn of the piece, which goes on outside the reach.
    void stopDrawing();
    // The corner at `v` between the segment before it and the one after it.
    void joinAt(const Vertex& v, kit::Point in, kit::Point out);
    void emitBand(kit::Point from, kit::Point to, kit::Point dir, double extendFrom, double extendTo);
    void emitJoin(kit::Point at, kit::Point in, kit::Point out, kit::LineJoin join);
    void emitCap(kit::Point at, kit::Point outward);
    void emitDot(kit::Point at);
    // The part of the disc of the line's width round `at` where (p - at) . keep >= 0 for both, whose arc
    // runs between the unit directions `from` and `to`.
    ConvexPiece sector(kit::Point at, kit::Point from, kit::Point to, kit::Point keep1, kit::Point keep2) const;
    // Whether a turn between unit directions is too slight to show a join; its miter's reach along each
    // band then.
    std::optional<double> slightTurn(kit::Point in, kit::Point out) const;
    void add(const ConvexPiece& piece) {
        coverage_.add(piece);
        if (depth_) depth_->add(piece);
        if (unjoined_ && !joining_) unjoined_->add(piece);
    }

    SliceCoverage& coverage_;
    LayerDepth* depth_ = nullptr;
    SliceCoverage* unjoined_ = nullptr;
    // Whether the pieces being added make a join.
    bool joining_ = false;
    StrokeStyle style_;
    kit::Rect clip_, reach_;
    double sinNear_ = 0, cosNear_ = 1, slightCos2_ = 1;

    // The open piece: whether it is open, whether what it drew lies outside the reach, and its last point.
    bool open_ = false, outside_ = false;
    Vertex last_;
    // Where the last point lies beyond the reach, the direction the piece came into it along (none where
    // it starts there unheaded); else left as it was.
    std::optional<kit::Point> beyondIn_;
    // What is drawn of it starts at first_, headed so when the piece was.
    kit::Point first_;
    std::optional<kit::Point> heading_;
    // The run: from its anchor (a kept corner) through points each within kNear of the chord to its last
    // point; the chord directions it may take, between two directions; its direction where it is given
    // rather than its chord's; and the direction of its first segment.
    Vertex anchor_;
    bool running_ = false;
    kit::Point runEnd_;
    kit::Point coneLow_, coneHigh_;
    std::optional<kit::Point> runDir_;
    kit::Point runFirst_;
    // How many segments it merges, where its first one ends and its last one starts.
    int runSegments_ = 0;
    kit::Point runSecond_, runBeforeEnd_;
    // A run of steep segments swept level: its points, and which way across it goes (0 while upright).
    bool sweeping_ = false;
    std::vector<kit::Point> sweep_;
    double sweepAcross_ = 0;
    // The longest a steep segment may lean across per pixel upright.
    double steepLean_ = 0;
    // The run before the anchor, drawn once the corner at the anchor is known, and its points when swept.
    std::optional<Run> pendingRun_;
    std::vector<kit::Point> pendingSweep_;
    // The direction the piece turned to at its last point, and whether round.
    std::optional<kit::Point> facing_;
    bool facingRound_ = false;
};

} // namespace charting::raster
