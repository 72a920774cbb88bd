#include "charting/raster/Stroker.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace charting::raster {

namespace {

// Lengths here are of segments within the reach, whose squares a double holds.
double lengthOf(kit::Point v) { return std::sqrt(v.x * v.x + v.y * v.y); }
kit::Point unit(kit::Point v) {
    const double length = lengthOf(v);
    return {v.x / length, v.y / length};
}
bool isDirection(kit::Point v) { return kit::isFinite(v) && (v.x != 0 || v.y != 0); }
double cross(kit::Point a, kit::Point b) { return a.x * b.y - a.y * b.x; }
double dot(kit::Point a, kit::Point b) { return a.x * b.x + a.y * b.y; }
// A quarter turn: (x, y) to (-y, x).
kit::Point across(kit::Point d) { return {-d.y, d.x}; }
kit::Point plus(kit::Point p, kit::Point d, double k) { return {p.x + d.x * k, p.y + d.y * k}; }
kit::Point reversed(kit::Point d) { return {-d.x, -d.y}; }
// `d` turned by the angle whose sine and cosine are given.
kit::Point turned(kit::Point d, double sine, double cosine) { return {d.x * cosine - d.y * sine, d.x * sine + d.y * cosine}; }

constexpr double kThinJoin = 1.0 / 16;
// The miter limit up to which the reach takes in every miter (the context's own is 10): a line of such a
// limit finds no corner beyond it to look at.
constexpr double kEverydayLimit = 10;

} // namespace

void Stroker::begin(const StrokeStyle& style, const kit::Rect& deviceClip, LayerDepth* depth, SliceCoverage* unjoined) {
    style_ = style;
    depth_ = depth;
    unjoined_ = unjoined;
    open_ = false;
    const double hw = style.halfWidth;
    // A square cap's corner reaches sqrt(2) half widths from its end, a miter up to the limit's from its
    // corner. Past an everyday limit, what is walked is not widened further: a corner beyond the reach is
    // looked at alone, its miter's own length telling whether it comes into the clip.
    const double limit = style.join == kit::LineJoin::miter ? std::clamp(style.miterLimit, 1.5, kEverydayLimit) : 1.5;
    const double margin = hw * limit + 2;
    clip_ = deviceClip;
    reach_ = deviceClip.insetBy(-margin, -margin);
    // A turn whose miter reaches less than kNear / 2 past the bands: cos(turn / 2) above this.
    const double slight = hw / (hw + kNear / 2);
    slightCos2_ = slight * slight;
    // Every segment of a merged run lies within half that turn of the chord: any two of them turn
    // slightly, and each one's band edge lies within kNear / 2 of the chord's.
    sinNear_ = std::min(std::sqrt(1 - slightCos2_), 0.25);
    cosNear_ = std::sqrt(1 - sinNear_ * sinNear_);
    // A steep segment leans so little that its band's ends lie within kSteep of level, and (for miters)
    // that where it turns back its miter is cut to a bevel. Round joins are round where it turns back.
    steepLean_ = kSteep / hw;
    if (style.join == kit::LineJoin::miter) steepLean_ = std::min(steepLean_, 0.9 / style.miterLimit);
    if (style.join == kit::LineJoin::round || style.joinless || depth) steepLean_ = -1;
}

void Stroker::moveTo(kit::Point p, std::optional<kit::Point> heading) {
    close();
    if (!kit::isFinite(p)) return;
    open_ = true;
    last_ = Vertex{p, false, std::nullopt, std::nullopt};
    heading_.reset();
    if (heading && isDirection(*heading)) heading_ = unit(*heading);
    outside_ = !isInside(reach_, p);
    beyondIn_ = outside_ ? heading_ : std::nullopt;
    first_ = p;
    anchor_ = last_;
    running_ = sweeping_ = false;
    pendingRun_.reset();
    facing_.reset();
}

void Stroker::lineAlong(kit::Point p, bool smooth, kit::Point direction) { lineTo(p, smooth, &direction); }

void Stroker::lineTo(kit::Point p, bool smooth, const kit::Point* direction) {
    if (!open_) {
        moveTo(p);
        return;
    }
    if (!kit::isFinite(p)) {
        close();
        return;
    }
    if (p == last_.at) return;
    facing_.reset();
    if (direction && !isDirection(*direction)) direction = nullptr;
    if (direction && !outside_ && isInside(reach_, p)) runAlong(p, unit(*direction));
    else addSegment(last_.at, p, direction);
    last_ = Vertex{p, smooth, std::nullopt, std::nullopt};
}

void Stroker::turnLast(std::optional<kit::Point> in, std::optional<kit::Point> out) {
    if (!open_) return;
    if (in && isDirection(*in)) last_.in = unit(*in);
    if (out && isDirection(*out)) last_.out = unit(*out);
    if (!last_.hasTangents() || outside_) return;
    // The run cannot go on through it: it keeps its own join.
    if (running_ && runEnd_ == last_.at) commitRun();
    else if (!running_ && anchor_.at == last_.at) anchor_ = last_;
}

void Stroker::turnTo(kit::Point direction, bool round) {
    if (!open_ || !isDirection(direction)) return;
    facing_ = unit(direction);
    facingRound_ = round;
}

void Stroker::addSegment(kit::Point from, kit::Point to, const kit::Point* direction) {
    if (!outside_ && isInside(reach_, to)) {
        extendRun(to);
        return;
    }
    // Lengths of points on the stroke's grid, which keeps them within 2^42: their squares are finite.
    const kit::Point along = direction ? unit(*direction) : unit({to.x - from.x, to.y - from.y});
    if (beyondIn_ && !isInside(reach_, from)) joinBeyond(from, last_.smooth, last_.in.value_or(*beyondIn_), last_.out.value_or(along));
    beyondIn_ = along;
    // Only the part within the reach makes pieces; the caps at its cut ends lie outside the clip.
    const auto part = partWithin(reach_, from, to);
    if (!part) {
        stopDrawing();
        return;
    }
    if (part->first > 0 || outside_) {
        stopDrawing();
        startDrawing(pointAlong(from, to, part->first));
    }
    extendRun(part->second < 1 ? pointAlong(from, to, part->second) : to);
    if (part->second < 1) stopDrawing();
}

void Stroker::startDrawing(kit::Point p) {
    outside_ = false;
    first_ = p;
    anchor_ = Vertex{p, false, std::nullopt, std::nullopt};
    running_ = sweeping_ = false;
    pendingRun_.reset();
    heading_.reset();
}

void Stroker::stopDrawing() {
    if (outside_) return;
    close();
    open_ = true;
    outside_ = true;
}

void Stroker::runAlong(kit::Point q, kit::Point direction) {
    if (running_) commitRun();
    runEnd_ = q;
    runDir_ = runFirst_ = direction;
    runSegments_ = 1;
    running_ = true;
}

bool Stroker::isSteep(kit::Point p, kit::Point q, double across) const {
    const double dx = q.x - p.x;
    return std::abs(dx) <= steepLean_ * std::abs(q.y - p.y) && dx * across >= 0;
}

void Stroker::extendRun(kit::Point q) {
    // A steep run goes on, or a run of one steep segment becomes one, through a corner that joins as
    // the line does.
    const bool plainCorner = running_ && !runDir_ && !last_.smooth && !last_.hasTangents();
    if (plainCorner && sweeping_ && isSteep(runEnd_, q, sweepAcross_)) {
        if (sweepAcross_ == 0) sweepAcross_ = q.x - runEnd_.x;
        sweep_.push_back(q);
        runBeforeEnd_ = runEnd_;
        ++runSegments_;
        runEnd_ = q;
        return;
    }
    if (plainCorner && !sweeping_ && runSegments_ == 1 && isSteep(anchor_.at, runEnd_, 0) &&
        isSteep(runEnd_, q, runEnd_.x - anchor_.at.x)) {
        sweeping_ = true;
        sweepAcross_ = runEnd_.x != anchor_.at.x ? runEnd_.x - anchor_.at.x : q.x - runEnd_.x;
        sweep_.assign({anchor_.at, runEnd_, q});
        runSecond_ = runBeforeEnd_ = runEnd_;
        runSegments_ = 2;
        runEnd_ = q;
        return;
    }
    if (running_ && !runDir_ && !sweeping_) {
        const kit::Point a = anchor_.at, l = runEnd_;
        const kit::Point v{q.x - a.x, q.y - a.y}, w{q.x - l.x, q.y - l.y};
        const kit::Point toLast{l.x - a.x, l.y - a.y};
        // The chord to q within the cone, the segment to q within the angle of it, going on along it,
        // and the last point within kNear of it; tested without lengths, as most points of a crowded
        // line fail at once.
        const double along = dot(w, v), off = cross(v, toLast), chord2 = dot(v, v);
        const bool extends = along > 0 && cross(coneLow_, v) >= 0 && cross(v, coneHigh_) >= 0 &&
                             along * along >= cosNear_ * cosNear_ * dot(w, w) * chord2 && off * off <= kNear * kNear * chord2;
        if (extends) {
            // The last point is now inside the run: later chords must pass near it, and near the
            // direction of the segment just taken. The cone's bounds are directions of any length:
            // the segment turned either way by the angle allowed, and the two tangents from the anchor
            // to the circle of kNear round the last point (its direction turned by asin(kNear / d),
            // times d^2).
            const auto narrow = [&](kit::Point low, kit::Point high) {
                if (cross(coneLow_, low) > 0) coneLow_ = low;
                if (cross(high, coneHigh_) > 0) coneHigh_ = high;
            };
            const double d2 = dot(toLast, toLast);
            if (d2 > kNear * kNear) {
                const double along = std::sqrt(d2 - kNear * kNear);
                narrow(turned(toLast, -kNear, along), turned(toLast, kNear, along));
            }
            narrow(turned(w, -sinNear_, cosNear_), turned(w, sinNear_, cosNear_));
            if (runSegments_ == 1) runSecond_ = l;
            runBeforeEnd_ = l;
            ++runSegments_;
            runEnd_ = q;
            return;
        }
    }
    if (running_) commitRun();
    const kit::Point u = unit({q.x - anchor_.at.x, q.y - anchor_.at.y});
    coneLow_ = turned(u, -sinNear_, cosNear_);
    coneHigh_ = turned(u, sinNear_, cosNear_);
    runEnd_ = q;
    runDir_.reset();
    runFirst_ = u;
    runSegments_ = 1;
    running_ = true;
}

void Stroker::commitRun() {
    const kit::Point last = runSegments_ > 1 ? unit({runEnd_.x - runBeforeEnd_.x, runEnd_.y - runBeforeEnd_.y}) : runFirst_;
    Run run{anchor_.at, runSecond_, runBeforeEnd_, runEnd_, runFirst_, last, runDir_, runSegments_, sweeping_, true, 0.0};
    runDir_.reset();
    if (pendingRun_) {
        // The corner at the anchor between the run before and this one: joined where it turns enough to
        // show or either is swept (and the two runs end in their own segments there), else the runs'
        // bands lengthened to meet.
        const Run& before = *pendingRun_;
        const bool joined = anchor_.hasTangents() || before.swept || run.swept || !slightTurn(before.lastDir, run.firstDir);
        if (joined) {
            emitRun(before, true, 0);
            joinAt(anchor_, before.lastDir, run.firstDir);
        } else {
            const kit::Point in = before.chord(), out = run.chord();
            const std::optional<double> slight = slightTurn(in, out);
            emitRun(before, false, slight.value_or(0));
            if (!slight) emitJoin(anchor_.at, in, out, kit::LineJoin::round);
            run.joinedStart = false;
            run.startExtend = slight.value_or(0);
        }
    } else if (heading_) {
        emitCap(run.from, reversed(*heading_));
        if (anchor_.hasTangents() || !slightTurn(*heading_, run.firstDir)) joinAt(anchor_, *heading_, run.firstDir);
    } else {
        // A curve that starts the piece is capped along its start.
        emitCap(run.from, reversed(anchor_.out.value_or(run.firstDir)));
        if (anchor_.out) emitJoin(run.from, *anchor_.out, run.firstDir, kit::LineJoin::round);
    }
    pendingRun_ = run;
    if (run.swept) std::swap(pendingSweep_, sweep_);
    anchor_ = runEnd_ == last_.at ? last_ : Vertex{runEnd_, false, std::nullopt, std::nullopt};
    running_ = sweeping_ = false;
}

void Stroker::emitRun(const Run& run, bool joinedEnd, double endExtend) {
    if (run.swept) {
        if (pendingSweep_.front().x > pendingSweep_.back().x) std::reverse(pendingSweep_.begin(), pendingSweep_.end());
        coverage_.addSwept(pendingSweep_, style_.halfWidth);
        if (unjoined_) unjoined_->addSwept(pendingSweep_, style_.halfWidth);
        return;
    }
    if (run.given || run.segments == 1) {
        emitBand(run.from, run.to, run.given.value_or(run.firstDir), run.startExtend, endExtend);
        return;
    }
    // The run's bands: its chord, but for its first and last segments where a join or cap meets them,
    // which go as they are, so that the join or cap meets them as the stroke's do.
    struct Band {
        kit::Point from, to, dir;
    };
    std::array<Band, 3> bands;
    std::size_t count = 0;
    {
        // An end segment goes apart only where its band's edge lies off the chord's by more than kNear / 2
        // where the join or cap meets it.
        const kit::Point chord = run.chord();
        const double hw = style_.halfWidth;
        const bool splitStart = run.joinedStart && hw * std::abs(cross(chord, run.firstDir)) > kNear / 2;
        const bool splitEnd = joinedEnd && hw * std::abs(cross(chord, run.lastDir)) > kNear / 2;
        const kit::Point middleFrom = splitStart ? run.second : run.from, middleTo = splitEnd ? run.beforeEnd : run.to;
        if (splitStart) bands[count++] = {run.from, run.second, run.firstDir};
        if (middleFrom != middleTo) bands[count++] = {middleFrom, middleTo, unit({middleTo.x - middleFrom.x, middleTo.y - middleFrom.y})};
        if (splitEnd) bands[count++] = {run.beforeEnd, run.to, run.lastDir};
    }
    // The bands inside the run turn slightly: they meet as miters would, or round where they turn more.
    double extendFrom = run.startExtend;
    for (std::size_t i = 0; i < count; ++i) {
        std::optional<double> slight = i + 1 < count ? slightTurn(bands[i].dir, bands[i + 1].dir) : std::optional<double>(endExtend);
        emitBand(bands[i].from, bands[i].to, bands[i].dir, extendFrom, slight.value_or(0));
        if (!slight) emitJoin(bands[i].to, bands[i].dir, bands[i + 1].dir, kit::LineJoin::round);
        extendFrom = slight.value_or(0);
    }
}

void Stroker::joinAt(const Vertex& v, kit::Point in, kit::Point out) {
    if (!v.hasTangents()) {
        emitJoin(v.at, in, out, v.smooth ? kit::LineJoin::round : style_.join);
        return;
    }
    // Where a curve ends or begins: its end turned round from its last segment, its ends joined as the
    // line joins, its start turned round into its first segment.
    const kit::Point end = v.in.value_or(in), start = v.out.value_or(out);
    if (v.in) emitJoin(v.at, in, end, kit::LineJoin::round);
    emitJoin(v.at, end, start, style_.join);
    if (v.out) emitJoin(v.at, start, out, kit::LineJoin::round);
}

void Stroker::close() {
    if (!open_) return;
    open_ = false;
    if (outside_) {
        if (facing_ && beyondIn_ && !isInside(reach_, last_.at))
            joinBeyond(last_.at, last_.smooth || facingRound_, last_.in.value_or(*beyondIn_), *facing_);
        return;
    }
    if (running_) commitRun();
    const kit::LineJoin turnJoin = facingRound_ || anchor_.smooth ? kit::LineJoin::round : style_.join;
    if (pendingRun_) {
        emitRun(*pendingRun_, true, 0);
        kit::Point end = pendingRun_->lastDir;
        // A curve that ends the piece is capped along its end.
        if (anchor_.in) {
            emitJoin(anchor_.at, end, *anchor_.in, kit::LineJoin::round);
            end = *anchor_.in;
        }
        if (facing_) {
            emitJoin(anchor_.at, end, *facing_, turnJoin);
            end = *facing_;
        }
        emitCap(anchor_.at, end);
    } else if (heading_) {
        // A dash of no length: its two caps face along the line.
        emitCap(first_, reversed(*heading_));
        if (facing_) emitJoin(first_, *heading_, *facing_, turnJoin);
        emitCap(first_, facing_.value_or(*heading_));
    } else {
        emitDot(first_);
    }
    pendingRun_.reset();
    running_ = false;
    facing_.reset();
}

void Stroker::dash(kit::Point a, kit::Point b, kit::Point along) {
    emitCap(a, reversed(along));
    emitBand(a, b, along, 0, 0);
    emitCap(b, along);
}

bool Stroker::dashAround(kit::Point a, kit::Point corner, kit::Point b, kit::Point in, kit::Point out) {
    if (!isDirection(in) || !isDirection(out)) return false;
    in = unit(in);
    out = unit(out);
    const std::optional<double> slight = slightTurn(in, out);
    if (!slight || !isInside(reach_, a) || !isInside(reach_, corner) || !isInside(reach_, b)) return false;
    emitCap(a, reversed(in));
    emitBand(a, corner, in, 0, *slight);
    emitBand(corner, b, out, *slight, 0);
    emitCap(b, out);
    return true;
}

void Stroker::goOnBeyond(kit::Point direction) {
    if (!open_ || !outside_ || !beyondIn_ || !isDirection(direction) || isInside(reach_, last_.at)) return;
    joinBeyond(last_.at, last_.smooth, last_.in.value_or(*beyondIn_), last_.out.value_or(unit(direction)));
}

void Stroker::joinBeyond(kit::Point at, bool smooth, kit::Point in, kit::Point out) {
    // Round joins and bevels lie within half the width of their corner, beyond the reach.
    if (smooth || style_.join != kit::LineJoin::miter || style_.joinless) return;
    const double c = dot(in, out), hw = style_.halfWidth;
    if (!(2 <= style_.miterLimit * style_.miterLimit * (1 + c))) return;
    // The miter's tip lies hw / cos(turn / 2) from the corner: sqrt(2 / (1 + c)) half widths.
    const double dx = std::max({clip_.minX() - at.x, at.x - clip_.maxX(), 0.0});
    const double dy = std::max({clip_.minY() - at.y, at.y - clip_.maxY(), 0.0});
    if ((dx * dx + dy * dy) * (1 + c) > 2 * hw * hw) return;
    emitJoin(at, in, out, kit::LineJoin::miter);
}

std::optional<double> Stroker::slightTurn(kit::Point in, kit::Point out) const {
    const double c = dot(in, out);
    if (!(c > 0) || (1 + c) / 2 < slightCos2_) return std::nullopt;
    // The miter's reach along each band: hw tan(turn / 2).
    return style_.halfWidth * std::abs(cross(in, out)) / (1 + c);
}

void Stroker::emitBand(kit::Point from, kit::Point to, kit::Point dir, double extendFrom, double extendTo) {
    const kit::Point a = plus(from, dir, -extendFrom), b = plus(to, dir, extendTo);
    const kit::Point n = across(dir);
    const double hw = style_.halfWidth;
    // Its sides along the line half the width to either side, its ends square to it through a and b.
    ConvexPiece band;
    const kit::Point a1 = plus(a, n, hw), a2 = plus(a, n, -hw), b1 = plus(b, n, hw), b2 = plus(b, n, -hw);
    band.left = std::min(std::min(a1.x, a2.x), std::min(b1.x, b2.x));
    band.right = std::max(std::max(a1.x, a2.x), std::max(b1.x, b2.x));
    band.top = std::min(std::min(a1.y, a2.y), std::min(b1.y, b2.y));
    band.bottom = std::max(std::max(a1.y, a2.y), std::max(b1.y, b2.y));
    // The sides (where the line is not upright) bound it above and below; so do its ends where it is not
    // level. y grows downwards: a line heading right has n pointing down.
    if (dir.x != 0) {
        const double slope = dir.y / dir.x;
        const bool nBelow = dir.x > 0;
        band.addEdge(nBelow ? a2 : a1, slope, true);
        band.addEdge(nBelow ? a1 : a2, slope, false);
    }
    if (dir.y != 0) {
        const double slope = -dir.x / dir.y;
        const bool aAbove = dir.y > 0;
        band.addEdge(aAbove ? a : b, slope, true);
        band.addEdge(aAbove ? b : a, slope, false);
    }
    add(band);
}

void Stroker::emitJoin(kit::Point at, kit::Point in, kit::Point out, kit::LineJoin join) {
    const double c = dot(in, out), s = cross(in, out);
    if (s == 0 && c > 0) return;
    if (style_.joinless || unjoined_) {
        emitCap(at, in);
        emitCap(at, reversed(out));
        if (style_.joinless) return;
    }
    struct Joining {
        bool& flag;
        explicit Joining(bool& f) : flag(f) { flag = true; }
        ~Joining() { flag = false; }
    } joining{joining_};
    const double hw = style_.halfWidth;
    // A bevel reaches hw sin(turn) past the bands' ends and a miter hw tan(turn / 2): one that reaches less
    // than kThinJoin changes no pixel by more (the bevels where a steep line turns back). So does a round
    // join of a slight turn (its arc bulges hw turn^2 / 8 past its bevel), not one that turns back.
    const bool mitred = join == kit::LineJoin::miter && 2 <= style_.miterLimit * style_.miterLimit * (1 + c);
    const bool thin = hw * std::abs(s) < kThinJoin * (mitred ? 1 + c : 1.0);
    if (thin && (join != kit::LineJoin::round || c > 0)) return;
    // The join lies on the outer side of the turn, between the corners of the two bands' edges there.
    const double side = s > 0 ? -1.0 : 1.0;
    const kit::Point n1 = plus({0, 0}, across(in), side), n2 = plus({0, 0}, across(out), side);
    if (join == kit::LineJoin::round) {
        add(sector(at, n1, n2, in, reversed(out)));
        return;
    }
    const kit::Point c1 = plus(at, n1, hw), c2 = plus(at, n2, hw);
    // Mitred while the miter reaches no further than the limit's half widths: 1 / cos(turn / 2) <= limit.
    if (mitred) {
        const double reach = hw / (1 + dot(n1, n2));
        const std::array<kit::Point, 4> miter{at, c1, kit::Point{at.x + reach * (n1.x + n2.x), at.y + reach * (n1.y + n2.y)}, c2};
        add(ConvexPiece::polygon(miter));
        return;
    }
    const std::array<kit::Point, 3> bevel{at, c1, c2};
    add(ConvexPiece::polygon(bevel));
}

void Stroker::emitCap(kit::Point at, kit::Point outward) {
    const double hw = style_.halfWidth;
    if (style_.cap == kit::LineCap::butt) return;
    const kit::Point n = across(outward);
    if (style_.cap == kit::LineCap::square) {
        const std::array<kit::Point, 4> square{plus(at, n, hw), plus(plus(at, n, hw), outward, hw), plus(plus(at, n, -hw), outward, hw),
                                               plus(at, n, -hw)};
        add(ConvexPiece::polygon(square));
        return;
    }
    add(sector(at, n, reversed(n), outward, outward));
}

ConvexPiece Stroker::sector(kit::Point at, kit::Point from, kit::Point to, kit::Point keep1, kit::Point keep2) const {
    const double hw = style_.halfWidth;
    ConvexPiece piece = ConvexPiece::disc(at, hw);
    piece.cutBy(at, keep1);
    piece.cutBy(at, keep2);
    // Its bounds: the centre, the ends of its arc and the disc's extremes that lie on the arc.
    piece.left = piece.right = at.x;
    piece.top = piece.bottom = at.y;
    const auto takeIn = [&](kit::Point d) {
        const kit::Point p = plus(at, d, hw);
        piece.left = std::min(piece.left, p.x);
        piece.right = std::max(piece.right, p.x);
        piece.top = std::min(piece.top, p.y);
        piece.bottom = std::max(piece.bottom, p.y);
    };
    takeIn(from);
    takeIn(to);
    for (const kit::Point e : {kit::Point{1, 0}, kit::Point{-1, 0}, kit::Point{0, 1}, kit::Point{0, -1}})
        if (dot(e, keep1) >= 0 && dot(e, keep2) >= 0) takeIn(e);
    return piece;
}

void Stroker::emitDot(kit::Point at) {
    // A piece with no direction is a dot for round caps alone, as the stroke draws it: a square cap
    // has no side to face.
    if (style_.cap == kit::LineCap::round) add(ConvexPiece::disc(at, style_.halfWidth));
}

} // namespace charting::raster
