#include "charting/raster/Dasher.h"

#include "charting/raster/Clipping.h"

#include <cmath>
#include <numbers>

namespace charting::raster {

namespace {

// Less than this is no length left of a dash or gap (user units): the stroke's own rounding.
constexpr double kNoLength = 1.0 / 512;

} // namespace

void Dasher::begin(std::span<const double> lengths, double phase, double scale) {
    close();
    lengths_.assign(lengths.begin(), lengths.end());
    period_ = 0;
    for (double length : lengths_) period_ += length;
    // An odd number of lengths is gone through twice a period: on and off swap the second time.
    if (lengths_.size() % 2 == 1) period_ *= 2;
    steps_ = 0;
    offset_ = std::fmod(phase, period_);
    if (offset_ < 0) offset_ += period_;
    if (!(offset_ > 0)) offset_ = 0;
    scale_ = scale;
}

void Dasher::moveTo(kit::Point p) {
    close();
    if (!kit::isFinite(p)) return;
    open_ = true;
    laid_ = segments_ = dashOpen_ = lastSmooth_ = false;
    last_ = p;
    // The pattern starts again, `offset_` into it; a dash shrunk to nothing by the phase is kept.
    double offset = offset_;
    on_ = true;
    index_ = 0;
    while (offset > 0 && offset >= lengths_[index_]) {
        offset -= lengths_[index_];
        on_ = !on_;
        index_ = (index_ + 1) % lengths_.size();
    }
    startsOn_ = on_;
    remain_ = lengths_[index_] - offset;
}

void Dasher::lineTo(kit::Point p, bool smooth) {
    if (!open_) {
        moveTo(p);
        return;
    }
    if (!kit::isFinite(p)) {
        close();
        return;
    }
    laid_ = true;
    if (p == last_) return;
    lay(last_, p, smooth);
    last_ = p;
    lastSmooth_ = smooth;
}

void Dasher::turnLast(std::optional<kit::Point> in, std::optional<kit::Point> out) {
    release();
    if (dashOpen_) stroker_.turnLast(in, out);
}

void Dasher::release() {
    if (!held_) return;
    stroker_.moveTo(held_->from, held_->along);
    stroker_.lineAlong(held_->corner, held_->smooth, held_->along);
    dashOpen_ = true;
    held_.reset();
}

void Dasher::close() {
    if (!open_) return;
    open_ = false;
    release();
    if (dashOpen_) {
        stroker_.close();
        dashOpen_ = false;
    } else if (laid_ && !segments_ && startsOn_) {
        // A stretch of no length that starts on a dash: a dot, as the stroke draws one.
        stroker_.moveTo(last_);
        stroker_.close();
    }
}

void Dasher::step(double length) {
    remain_ -= length;
    if (remain_ < kNoLength) {
        index_ = (index_ + 1) % lengths_.size();
        on_ = !on_;
        remain_ += lengths_[index_];
    }
}

void Dasher::skip(double length) {
    if (length < remain_) {
        remain_ -= length;
        return;
    }
    const auto next = [&] {
        index_ = (index_ + 1) % lengths_.size();
        on_ = !on_;
        remain_ = lengths_[index_];
    };
    length = std::fmod(length - remain_, period_);
    next();
    while (length >= remain_) {
        ++steps_;
        length -= remain_;
        next();
    }
    remain_ -= length;
}

void Dasher::lay(kit::Point from, kit::Point to, bool smooth) {
    segments_ = true;
    const kit::Point delta{to.x - from.x, to.y - from.y};
    const double mag = lengthBetween(from, to) / scale_;
    if (!(mag > 0) || !std::isfinite(mag)) return;
    const auto part = partWithin(stroker_.reach(), from, to);
    const auto closeDash = [&] {
        release();
        if (!dashOpen_) return;
        stroker_.close();
        dashOpen_ = false;
    };
    // A dash that runs through `from` beyond the reach is joined there, and its miter may reach in.
    const auto leave = [&] {
        if (on_ && dashOpen_) stroker_.goOnBeyond(delta);
        closeDash();
    };
    if (!part) {
        leave();
        skip(mag);
    } else {
        // The pattern's length left of the segment, and where it leaves the reach.
        double remain = mag;
        const double stopAt = (1 - part->second) * mag;
        kit::Point at = from;
        if (part->first > 0) {
            leave();
            skip(part->first * mag);
            remain = mag - part->first * mag;
            at = onGrid(pointAlong(from, to, part->first));
        }
        // The segment's direction, for the dashes wholly within it.
        std::optional<kit::Point> along;
        while (remain > stopAt) {
            ++steps_;
            const double length = std::min(remain_, remain);
            remain -= length;
            const kit::Point q = remain > 0 ? onGrid(pointAlong(from, to, (mag - remain) / mag)) : to;
            if (on_ && held_ && remain > 0 && q != at && at == from && stroker_.dashAround(held_->from, at, q, held_->along, delta)) {
                // The held dash ends inside this segment, turning slightly at the corner: laid whole.
                held_.reset();
            } else if (on_ && !held_ && !dashOpen_ && remain > 0 && q != at) {
                if (!along) along = kit::Point{delta.x / (mag * scale_), delta.y / (mag * scale_)};
                stroker_.dash(at, q, *along);
            } else if (on_ && !held_ && !dashOpen_ && remain == 0 && q != at && at != from) {
                held_ = Held{at, q, delta, smooth};
            } else if (on_) {
                release();
                if (!dashOpen_) {
                    stroker_.moveTo(at, delta);
                    dashOpen_ = true;
                }
                // A part of the segment faces as the whole of it does, however short.
                const bool whole = at == from && remain == 0;
                if (q == at) stroker_.turnTo(delta, lastSmooth_);
                else if (whole) stroker_.lineTo(q, smooth);
                else stroker_.lineAlong(q, remain == 0 && smooth, delta);
                // A dash that ends inside the segment is capped there.
                if (remain > 0) closeDash();
            } else {
                closeDash();
            }
            step(length);
            at = q;
        }
        if (remain > 0) {
            closeDash();
            skip(remain);
        }
    }
    // A dash that starts where the segment ends is capped along it, and joined to what follows.
    if (on_ && !dashOpen_ && !held_) {
        stroker_.moveTo(to, delta);
        dashOpen_ = true;
    }
}

double Dasher::strokedShare(std::span<const double> lengths, kit::LineCap cap, double width) {
    // What a cap adds to a dash, in the dash's lengths: none, a half disc each end, or a square.
    const double capShare = cap == kit::LineCap::round ? kRoundCapShare : cap == kit::LineCap::square ? 1.0 : 0.0;
    double stroked = 0, period = 0;
    for (double length : lengths) period += length;
    if (lengths.size() % 2 == 1) {
        // Each length is a dash once and a gap once.
        for (double length : lengths) stroked += length + capShare * std::min(length, width);
        period *= 2;
    } else {
        for (std::size_t i = 0; i + 1 < lengths.size(); i += 2) stroked += lengths[i] + capShare * std::min(lengths[i + 1], width);
    }
    return period > 0 ? std::min(1.0, stroked / period) : 1.0;
}

} // namespace charting::raster
