#pragma once
// A line inked by LineInk beside the same path stroked by the drawing library, on images of the same
// size: how far the ink is from the stroke, in the terms a user sees (pixels black where the stroke
// leaves them white and the other way round, pixels off by more than an eighth).
#include "charting/raster/LineInk.h"
#include "kit/graphics/Context.h"
#include "kit/graphics/Image.h"
#include "kit/graphics/Path.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace charting::raster::testing {

// A path in user space: moves, lines and curves.
struct Element {
    enum class Kind { move, line, curve } kind;
    kit::Point p[3];
};
using Elements = std::vector<Element>;

inline Elements polyline(const std::vector<kit::Point>& points) {
    Elements path;
    for (std::size_t i = 0; i < points.size(); ++i) path.push_back({i == 0 ? Element::Kind::move : Element::Kind::line, {points[i]}});
    return path;
}

struct Stroke {
    double width = 1, scale = 1;
    kit::LineCap cap = kit::LineCap::butt;
    kit::LineJoin join = kit::LineJoin::miter;
    std::vector<double> dash{};
    double phase = 0;
    double miterLimit = 10;
};

// Coverage a pixel, 0 to 255, row by row over width x height device pixels.
struct Coverage {
    int width = 0, height = 0;
    std::vector<int> values;
    int at(int x, int y) const { return values[static_cast<std::size_t>(y * width + x)]; }
};

// Inked afresh, or by `reused`, which may have inked other lines before.
inline Coverage inked(const Elements& path, const Stroke& stroke, int width, int height, std::uint64_t* cost = nullptr,
                      LineInk* reused = nullptr) {
    LineInk fresh;
    LineInk& ink = reused ? *reused : fresh;
    LineInk::Style style;
    style.width = stroke.width * stroke.scale;
    style.cap = stroke.cap;
    style.join = stroke.join;
    style.miterLimit = stroke.miterLimit;
    style.dash.lengths = stroke.dash;
    style.dash.phase = stroke.phase;
    style.scale = stroke.scale;
    ink.begin(style, {0, 0, double(width), double(height)});
    const auto device = [&](kit::Point p) { return kit::Point{p.x * stroke.scale, p.y * stroke.scale}; };
    for (const Element& e : path) {
        if (e.kind == Element::Kind::move) ink.moveTo(device(e.p[0]));
        else if (e.kind == Element::Kind::line) ink.lineTo(device(e.p[0]));
        else ink.curveTo(device(e.p[0]), device(e.p[1]), device(e.p[2]));
    }
    const kit::AlphaMask& mask = ink.finish();
    if (cost) *cost = ink.cost();
    Coverage c{width, height, std::vector<int>(static_cast<std::size_t>(width * height), 0)};
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) {
            const int px = mask.x + x, py = mask.y + y;
            if (px >= 0 && px < width && py >= 0 && py < height)
                c.values[static_cast<std::size_t>(py * width + px)] = mask.bytes[static_cast<std::size_t>(y * mask.stride + x)];
        }
    return c;
}

// The path stroked whole by the drawing library, black on white; coverage is what the stroke darkens.
inline Coverage stroked(const Elements& path, const Stroke& stroke, int width, int height) {
    auto image = kit::Image::make(width / stroke.scale, height / stroke.scale, stroke.scale, true);
    kit::Context context(*image);
    context.setFillColor(kit::Color::whiteColor());
    context.fillRect({0, 0, width / stroke.scale, height / stroke.scale});
    kit::Path p;
    for (const Element& e : path) {
        if (e.kind == Element::Kind::move) p.moveTo(e.p[0]);
        else if (e.kind == Element::Kind::line) p.lineTo(e.p[0]);
        else p.curveTo(e.p[0], e.p[1], e.p[2]);
    }
    context.setLineWidth(stroke.width);
    context.setLineCap(stroke.cap);
    context.setLineJoin(stroke.join);
    context.setMiterLimit(stroke.miterLimit);
    if (!stroke.dash.empty()) context.setLineDash(stroke.phase, stroke.dash);
    context.setStrokeColor(kit::Color::blackColor());
    context.stroke(p);
    const auto rgba = image->rgbaBytes();
    Coverage c{width, height, std::vector<int>(static_cast<std::size_t>(width * height), 0)};
    for (std::size_t i = 0; i < c.values.size(); ++i) c.values[i] = 255 - rgba[i * 4];
    return c;
}

struct Difference {
    // Pixels the one inks (over 200 of 255) where the other leaves them white (under 55), both ways, and
    // the share of pixels off by more than an eighth.
    int blackWhereWhite = 0, whiteWhereBlack = 0;
    double off = 0;
};

inline Difference compare(const Coverage& ink, const Coverage& stroke) {
    Difference d;
    int off = 0;
    for (std::size_t i = 0; i < ink.values.size(); ++i) {
        const int a = ink.values[i], b = stroke.values[i];
        d.blackWhereWhite += a > 200 && b < 55;
        d.whiteWhereBlack += b > 200 && a < 55;
        off += std::abs(a - b) > 255 / 8;
    }
    d.off = double(off) / double(ink.values.size());
    return d;
}

} // namespace charting::raster::testing
