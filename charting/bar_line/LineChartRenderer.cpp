#include "charting/bar_line/LineChartRenderer.h"

#include "charting/bar_line/LineChartData.h"
#include "charting/bar_line/LineChartView.h"
#include "charting/bar_line/ReducedOutline.h"
#include "charting/raster/CurveFlattening.h"
#include "charting/core/ContentLine.h"
#include "charting/core/PathCutting.h"
#include "charting/core/Transformer.h"
#include "kit/base/Console.h"
#include "kit/graphics/Context.h"
#include "kit/graphics/Gradient.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace charting {

LineChartRenderer::LineChartRenderer(const std::shared_ptr<LineDataProvider>& dataProvider,
                                     std::shared_ptr<Animator> animator, std::shared_ptr<ViewPortHandler> viewPortHandler)
    : LineRadarRenderer(std::move(animator), std::move(viewPortHandler)), dataProvider_(dataProvider) {}

void LineChartRenderer::drawData(kit::Context& context) {
    auto provider = dataProvider();
    if (!provider) return;
    auto lineData = provider->lineData();
    if (!lineData) return;
    for (const auto& set : lineData->dataSets()) {
        // Line data holding another kind of set: that set is not drawn.
        const auto* line = dynamic_cast<const LineChartDataSet*>(set.get());
        if (line && line->isVisible()) drawDataSet(context, *line);
    }
}

void LineChartRenderer::drawDataSet(kit::Context& context, const LineChartDataSet& dataSet) {
    if (dataSet.entryCount() < 1 || dataSet.knownWithoutFiniteY()) return;
    kit::SavedState saved(context);
    context.setLineWidth(dataSet.lineWidth());
    setComponentDash(context, dataSet.lineDashPhase(), dataSet.lineDashLengths());
    context.setLineCap(dataSet.lineCapType());
    switch (dataSet.mode()) {
    case LineChartDataSet::Mode::linear:
    case LineChartDataSet::Mode::stepped: drawLinear(context, dataSet); break;
    case LineChartDataSet::Mode::cubicBezier: drawCubicBezier(context, dataSet); break;
    case LineChartDataSet::Mode::horizontalBezier: drawHorizontalBezier(context, dataSet); break;
    default: kit::fatal("Unexpected line mode " + std::to_string(static_cast<int>(dataSet.mode())));
    }
}

namespace {

// A finite value is a finite point, as far as a point goes on its side: a value too large to map stays
// on the line, toward its edge.
kit::Point mapped(const kit::AffineTransform& m, double x, double y) { return mappedFar(m, x, y); }

// A curve's control value a + (b - c) k, which may pass the largest double where the values come near it:
// taken wider, and held at the largest on its side.
double controlValue(double a, double b, double c, double k) {
    const double v = a + (b - c) * k;
    if (std::isfinite(v) || !std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c)) return v;
    constexpr long double most = std::numeric_limits<double>::max();
    const long double wide = static_cast<long double>(a) + (static_cast<long double>(b) - c) * k;
    return static_cast<double>(std::clamp(wide, -most, most));
}

bool hasValues(const ChartDataEntry& e) { return std::isfinite(e.x()) && std::isfinite(e.y()); }

// An entry read in place (none past the ends): a shared-pointer copy per entry would cost more than the
// drawing of a long line.
const ChartDataEntry* entryAt(const LineChartDataSet& dataSet, std::int64_t i) {
    const auto& entries = dataSet.entries();
    return i < 0 || i >= static_cast<std::int64_t>(entries.size()) ? nullptr : entries[static_cast<std::size_t>(i)].get();
}

std::optional<kit::Rect> boundsOf(const kit::Path& path) {
    if (path.isEmpty()) return std::nullopt;
    return path.boundingBox();
}

} // namespace

void LineChartRenderer::drawCubicBezier(kit::Context& context, const LineChartDataSet& dataSet) {
    const double k = dataSet.cubicIntensity();
    drawCurve(context, dataSet, [&](Curve& curve, const kit::AffineTransform& matrix, double phaseY) {
        if (xBounds_.range < 1) return true;
        const ChartDataEntry* prevPrev = entryAt(dataSet, std::max<std::int64_t>(xBounds_.min - 1, 0));
        const ChartDataEntry* prev = entryAt(dataSet, std::max<std::int64_t>(xBounds_.min, 0));
        if (!prev || !prevPrev) return false;
        // A value left out breaks the curve: each stretch of values is a curve of its own, whose ends
        // are shaped as the ends of the data are.
        if (!hasValues(*prevPrev)) prevPrev = prev;
        bool open = hasValues(*prev);
        if (open) curve.start(mapped(matrix, prev->x(), prev->y() * phaseY), prev->x());
        const ChartDataEntry* next = prev;
        const std::int64_t count = dataSet.entryCount();
        for (std::int64_t j = xBounds_.min + 1; j <= xBounds_.min + xBounds_.range; ++j) {
            const ChartDataEntry* cur = entryAt(dataSet, j);
            next = j + 1 < count ? entryAt(dataSet, j + 1) : cur;
            if (!cur || !next) break;
            if (!hasValues(*cur)) {
                open = false;
                continue;
            }
            if (!open) {
                curve.start(mapped(matrix, cur->x(), cur->y() * phaseY), cur->x());
                open = true;
                prevPrev = prev = cur;
                continue;
            }
            if (!hasValues(*next)) next = cur;
            const double prevDx = (cur->x() - prevPrev->x()) * k;
            const double curDx = (next->x() - prev->x()) * k;
            curve.curveTo(mapped(matrix, prev->x() + prevDx, controlValue(prev->y(), cur->y(), prevPrev->y(), k) * phaseY),
                          mapped(matrix, cur->x() - curDx, controlValue(cur->y(), prev->y(), next->y(), k) * phaseY),
                          mapped(matrix, cur->x(), cur->y() * phaseY), cur->x());
            prevPrev = prev;
            prev = cur;
        }
        return true;
    });
}

void LineChartRenderer::drawHorizontalBezier(kit::Context& context, const LineChartDataSet& dataSet) {
    drawCurve(context, dataSet, [&](Curve& curve, const kit::AffineTransform& matrix, double phaseY) {
        if (xBounds_.range < 1) return true;
        const ChartDataEntry* prev = entryAt(dataSet, xBounds_.min);
        if (!prev) return false;
        bool open = hasValues(*prev);
        if (open) curve.start(mapped(matrix, prev->x(), prev->y() * phaseY), prev->x());
        for (std::int64_t j = xBounds_.min + 1; j <= xBounds_.min + xBounds_.range; ++j) {
            const ChartDataEntry* cur = entryAt(dataSet, j);
            if (!cur) break;
            // A value left out breaks the curve.
            if (!hasValues(*cur)) {
                open = false;
                continue;
            }
            if (open) {
                const double cpx = prev->x() + (cur->x() - prev->x()) / 2.0;
                curve.curveTo(mapped(matrix, cpx, prev->y() * phaseY), mapped(matrix, cpx, cur->y() * phaseY),
                              mapped(matrix, cur->x(), cur->y() * phaseY), cur->x());
            } else {
                curve.start(mapped(matrix, cur->x(), cur->y() * phaseY), cur->x());
                open = true;
            }
            prev = cur;
        }
        return true;
    });
}

void LineChartRenderer::drawCurve(kit::Context& context, const LineChartDataSet& dataSet, const CurveBuilder& build) {
    auto provider = dataProvider();
    if (!provider) return;
    const auto trans = provider->getTransformer(dataSet.axisDependency());
    const double phaseY = animator().phaseY();
    xBounds_.set(*provider, dataSet, &animator());
    const kit::AffineTransform matrix = trans->valueToPixelMatrix();
    Curve& curve = curve_;
    curve.path.clear();
    curve.pieceEnds.clear();
    if (!build(curve, matrix, phaseY)) return;

    kit::SavedState saved(context);
    if (dataSet.isDrawFilledEnabled()) drawCubicFill(context, dataSet, curve, matrix, xBounds_);
    if (inks(context, xBounds_.range + 1)) {
        inkCurve(context, dataSet, curve);
        // The bounds of many curves cost their extremes: taken only where a gradient spans them.
        paintInk(context, dataSet, dataSet.isDrawLineWithGradientEnabled() ? boundsOf(curve.path) : std::nullopt, matrix);
        return;
    }
    // A piece of one value is stroked as a segment of no length, as a line's is: a dot for round caps.
    kit::Path& path = linePath_;
    path.clear();
    std::optional<kit::Point> lone;
    for (const kit::Path::Element& e : curve.path.elements()) {
        if (e.kind == kit::Path::Kind::moveTo) {
            if (lone) path.lineTo(*lone);
            path.moveTo(e.points[0]);
            lone = e.points[0];
            continue;
        }
        path.curveTo(e.points[0], e.points[1], e.points[2]);
        lone.reset();
    }
    if (lone) path.lineTo(*lone);
    if (strokeLine(context, dataSet, path, matrix)) return;
    inkCurve(context, dataSet, curve);
    paintInk(context, dataSet, dataSet.isDrawLineWithGradientEnabled() ? boundsOf(curve.path) : std::nullopt, matrix);
}

bool LineChartRenderer::strokeLine(kit::Context& context, const LineChartDataSet& dataSet, const kit::Path& path,
                                   const kit::AffineTransform& matrix) {
    const kit::Path* cut = strokablePath(context, path, cutPath_);
    if (!cut) return false;
    if (dataSet.isDrawLineWithGradientEnabled()) {
        // The gradient spans the whole line, as the ink's does.
        drawGradientLine(context, dataSet, boundsOf(path), matrix, [&](const kit::Gradient& g, kit::Point from, kit::Point to) {
            context.strokeWithGradient(*cut, g, from, to, kit::GradientExtend{});
        });
        return true;
    }
    context.beginPath();
    context.addPath(*cut);
    context.setStrokeColor(dataSet.color(0));
    context.strokePath();
    return true;
}

void LineChartRenderer::inkCurve(const kit::Context& context, const LineChartDataSet& dataSet, const Curve& curve) {
    startInk(context, dataSet);
    const kit::AffineTransform toDevice = context.deviceTransform();
    for (const kit::Path::Element& e : curve.path.elements()) {
        if (e.kind == kit::Path::Kind::moveTo) lineInk_.moveTo(toDevice.apply(e.points[0]));
        else lineInk_.curveTo(toDevice.apply(e.points[0]), toDevice.apply(e.points[1]), toDevice.apply(e.points[2]));
    }
}

void LineChartRenderer::fillArea(kit::Context& context, const LineChartDataSet& dataSet, const kit::Path& path) {
    if (const auto& fill = dataSet.fill()) drawFilledPath(context, path, *fill, dataSet.fillAlpha());
    else drawFilledPath(context, path, dataSet.fillColor(), dataSet.fillAlpha());
}

void LineChartRenderer::drawCubicFill(kit::Context& context, const LineChartDataSet& dataSet, const Curve& curve,
                                      const kit::AffineTransform& matrix, const XBounds& bounds) {
    auto provider = dataProvider();
    if (!provider || bounds.range <= 0) return;
    const double fillMin = dataSet.fillFormatter()->getFillLinePosition(dataSet, *provider);
    // Each piece of the curve closed down to the fill line, from its last entry's x back to its first's.
    // A curve of a point every device pixel column or more is flattened as the stroke flattens it, and its
    // outline reduced to what the device shows, as a linear line's is: it fills at the cost of its pixel
    // columns, where the fill of every curve would cost their crossings of every pixel row.
    const kit::AffineTransform toDevice = context.deviceTransform();
    const bool reduced = double(bounds.range + 1) * kColumnsAPoint >= viewPortHandler().contentWidth() * std::abs(toDevice.a);
    const double flatness = raster::LineInk::kFlatness / std::max(std::abs(toDevice.a), std::abs(toDevice.d));
    const kit::Rect reach = viewPortHandler().contentRect().insetBy(-1, -1);
    kit::Path fill;
    ReducedOutline outline;
    outline.begin(toDevice);
    std::size_t piece = 0;
    bool open = false;
    kit::Point at;
    const auto addPoint = [&](kit::Point p, bool start) {
        if (reduced) outline.add(p);
        else if (start) fill.moveTo(p);
        else fill.lineTo(p);
    };
    const auto closePiece = [&] {
        if (!open) return;
        const auto [first, last] = curve.pieceEnds[piece++];
        addPoint(mapped(matrix, last, fillMin), false);
        addPoint(mapped(matrix, first, fillMin), false);
        if (reduced) outline.breakLine();
        else fill.close();
        open = false;
    };
    for (const kit::Path::Element& e : curve.path.elements()) {
        if (e.kind == kit::Path::Kind::moveTo) {
            closePiece();
            at = e.points[0];
            addPoint(at, true);
            open = true;
            continue;
        }
        if (reduced) raster::flattenCubic(at, e.points[0], e.points[1], e.points[2], flatness, reach, [&](kit::Point p) { outline.add(p); });
        else fill.curveTo(e.points[0], e.points[1], e.points[2]);
        at = e.points[2];
        if (reduced) outline.add(at);
    }
    closePiece();
    if (reduced) {
        const auto& points = outline.finish();
        const auto& starts = outline.pieceStarts();
        for (std::size_t s = 0; s < starts.size(); ++s) {
            const std::size_t from = starts[s], to = s + 1 < starts.size() ? starts[s + 1] : points.size();
            fill.moveTo(points[from]);
            for (std::size_t i = from + 1; i < to; ++i) fill.lineTo(points[i]);
            fill.close();
        }
    }
    fillArea(context, dataSet, fill);
}

void LineChartRenderer::drawLinear(kit::Context& context, const LineChartDataSet& dataSet) {
    auto provider = dataProvider();
    if (!provider) return;
    const auto trans = provider->getTransformer(dataSet.axisDependency());
    const std::int64_t entryCount = dataSet.entryCount();
    const bool stepped = dataSet.mode() == LineChartDataSet::Mode::stepped;
    const std::size_t pointsPerEntryPair = stepped ? 4 : 2;
    const double phaseY = animator().phaseY();
    xBounds_.set(*provider, dataSet, &animator());
    // Unsorted entries can give a negative range: nothing is drawn.
    if (xBounds_.range < 0) return;

    if (dataSet.isDrawFilledEnabled() && entryCount > 0) drawLinearFill(context, dataSet, *trans, xBounds_);

    kit::SavedState saved(context);
    const kit::AffineTransform matrix = trans->valueToPixelMatrix();
    const ViewPortHandler& vp = viewPortHandler();

    if (dataSet.colors().size() > 1 && !dataSet.isDrawLineWithGradientEnabled()) {
        if (lineSegments_.size() != pointsPerEntryPair) lineSegments_.assign(pointsPerEntryPair, kit::Point{});
        // Each segment is stroked alone: it has no joins, and its caps reach out from its ends.
        const kit::Rect box = segmentsBox(context);
        for (std::int64_t j = xBounds_.min; j < xBounds_.min + xBounds_.range; ++j) {
            const EntryPtr e = dataSet.entryForIndex(j);
            if (!e) continue;
            lineSegments_[0] = {e->x(), e->y() * phaseY};
            if (j < xBounds_.max) {
                const EntryPtr e2 = dataSet.entryForIndex(j + 1);
                if (!e2) break;
                if (stepped) {
                    lineSegments_[1] = {e2->x(), lineSegments_[0].y};
                    lineSegments_[2] = lineSegments_[1];
                    lineSegments_[3] = {e2->x(), e2->y() * phaseY};
                } else {
                    lineSegments_[1] = {e2->x(), e2->y() * phaseY};
                }
            } else {
                lineSegments_[1] = lineSegments_[0];
            }
            for (auto& p : lineSegments_) p = mapped(matrix, p.x, p.y);
            const kit::Point first = lineSegments_.front();
            const kit::Point last = lineSegments_.back();
            // A segment to or from a gap has no place: passed over, it must not end the line.
            if (!std::ranges::all_of(lineSegments_, kit::isFinite)) continue;
            if (!vp.isInBoundsRight(first.x)) break;
            if (first == last || !vp.isInBoundsLeft(last.x) || !vp.isInBoundsTop(std::max(first.y, last.y)) ||
                !vp.isInBoundsBottom(std::min(first.y, last.y)))
                continue;
            context.setStrokeColor(dataSet.color(j));
            segmentsWithin(lineSegments_, box, cutSegments_);
            context.strokeLineSegments(cutSegments_);
        }
        return;
    }

    if (!dataSet.entryForIndex(xBounds_.min)) return;
    const std::int64_t points = (xBounds_.range + 1) * (stepped ? 2 : 1);
    const auto inkLine = [&] {
        startInk(context, dataSet);
        // The entries go to device pixels in one step; the bounds come back to pixels for a gradient.
        const kit::AffineTransform toDevice = context.deviceTransform();
        const auto bounds = forEachLinePoint(dataSet, matrix.concat(toDevice), [&](kit::Point p) { lineInk_.lineTo(p); });
        paintInk(context, dataSet, bounds ? std::optional(toDevice.inverted().apply(*bounds)) : std::nullopt, matrix);
    };
    if (inks(context, points)) return inkLine();
    kit::Path& path = linePath_;
    path.clear();
    // Each stretch of values a piece of the path; a lone point still draws its caps, as a zero-length
    // segment does.
    std::size_t stretch = 0;
    kit::Point first;
    const auto endStretch = [&] {
        if (stretch == 1) path.lineTo(first);
        stretch = 0;
    };
    forEachLinePoint(dataSet, matrix, [&](kit::Point p) {
        if (!kit::isFinite(p)) {
            endStretch();
            return;
        }
        if (stretch++ == 0) {
            path.moveTo(p);
            first = p;
        } else {
            path.lineTo(p);
        }
    });
    endStretch();
    if (!strokeLine(context, dataSet, path, matrix)) inkLine();
}

void LineChartRenderer::drawLinearFill(kit::Context& context, const LineChartDataSet& dataSet, const Transformer& trans,
                                       const XBounds& bounds) {
    auto provider = dataProvider();
    if (!provider) return;
    const double fillMin = dataSet.fillFormatter()->getFillLinePosition(dataSet, *provider);
    deviceTransform_ = context.deviceTransform();
    const kit::Path path = generateFilledPath(dataSet, fillMin, bounds, trans.valueToPixelMatrix());
    fillArea(context, dataSet, path);
}

kit::Path LineChartRenderer::generateFilledPath(const LineChartDataSet& dataSet, double fillMin, const XBounds& bounds,
                                                const kit::AffineTransform& matrix) const {
    const double phaseY = animator().phaseY();
    const bool stepped = dataSet.mode() == LineChartDataSet::Mode::stepped;
    const auto& entries = dataSet.entries();
    const std::int64_t last = std::min<std::int64_t>(bounds.min + bounds.range, dataSet.entryCount() - 1);
    ReducedOutline outline;
    outline.begin(deviceTransform_);
    // A value left out breaks the line, and the area under it: each stretch of values is filled down
    // to the fill line on its own.
    const ChartDataEntry* previous = nullptr;
    const auto endStretch = [&] {
        if (previous) outline.add(mapped(matrix, previous->x(), fillMin));
        outline.breakLine();
        previous = nullptr;
    };
    for (std::int64_t x = std::max<std::int64_t>(bounds.min, 0); x <= last; ++x) {
        const ChartDataEntry* e = entries[static_cast<std::size_t>(x)].get();
        if (!e) continue;
        const kit::Point p = mapped(matrix, e->x(), e->y() * phaseY);
        if (!kit::isFinite(p)) {
            endStretch();
            continue;
        }
        if (!previous) outline.add(mapped(matrix, e->x(), fillMin));
        else if (stepped) outline.add(mapped(matrix, e->x(), previous->y() * phaseY));
        outline.add(p);
        previous = e;
    }
    endStretch();
    kit::Path path;
    const auto& points = outline.finish();
    const auto& starts = outline.pieceStarts();
    for (std::size_t s = 0; s < starts.size(); ++s) {
        const std::size_t from = starts[s], to = s + 1 < starts.size() ? starts[s + 1] : points.size();
        path.moveTo(points[from]);
        for (std::size_t i = from + 1; i < to; ++i) path.lineTo(points[i]);
        path.close();
    }
    return path;
}

bool LineChartRenderer::inks(const kit::Context& context, std::int64_t points) const {
    const double deviceWidth = viewPortHandler().contentWidth() * std::abs(context.deviceTransform().a);
    return !context.lineDash().isSolid() || double(points) * kColumnsAPoint >= deviceWidth;
}

template <class Add>
std::optional<kit::Rect> LineChartRenderer::forEachLinePoint(const LineChartDataSet& dataSet, const kit::AffineTransform& matrix,
                                                             Add add) const {
    const double phaseY = animator().phaseY();
    const bool stepped = dataSet.mode() == LineChartDataSet::Mode::stepped;
    const auto at = [&](std::int64_t i) { return entryAt(dataSet, i); };
    double left = std::numeric_limits<double>::infinity(), top = left, right = -left, bottom = -left;
    const auto take = [&](kit::Point p) {
        if (kit::isFinite(p)) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
        add(p);
    };
    // A value left out breaks the line: a point that is not finite says so.
    constexpr kit::Point leftOut{std::numeric_limits<double>::quiet_NaN(), 0};
    // Each step joins the previous entry to this one, so the line starts one entry before the range. An
    // entry that is no point (a value left out, x or y) breaks the line: no step joins it.
    std::int64_t joined = -1;
    bool afterPoint = false;
    for (std::int64_t x = xBounds_.min; x <= xBounds_.min + xBounds_.range; ++x) {
        const std::int64_t from = x == 0 ? 0 : x - 1;
        const ChartDataEntry* e1 = at(from);
        const ChartDataEntry* e2 = at(x);
        if (!e1 || !e2) continue;
        if (from != joined) {
            const kit::Point start = mapped(matrix, e1->x(), e1->y() * phaseY);
            afterPoint = from != x && kit::isFinite(start);
            if (afterPoint) take(start);
        }
        joined = x;
        const kit::Point p = mapped(matrix, e2->x(), e2->y() * phaseY);
        if (!kit::isFinite(p)) {
            add(leftOut);
            afterPoint = false;
            continue;
        }
        if (stepped && afterPoint) take(mapped(matrix, e2->x(), e1->y() * phaseY));
        take(p);
        afterPoint = true;
    }
    add(leftOut);
    if (!(left <= right)) return std::nullopt;
    return kit::Rect{left, top, right - left, bottom - top};
}

void LineChartRenderer::startInk(const kit::Context& context, const LineChartDataSet& dataSet) {
    const kit::AffineTransform toDevice = context.deviceTransform();
    raster::LineInk::Style style;
    style.width = dataSet.lineWidth() * std::abs(toDevice.a);
    style.cap = context.lineCap();
    style.join = context.lineJoin();
    style.miterLimit = context.miterLimit();
    style.dash = context.lineDash();
    style.scale = std::abs(toDevice.a);
    lineInk_.begin(style, toDevice.apply(viewPortHandler().contentRect()));
}

void LineChartRenderer::paintInk(kit::Context& context, const LineChartDataSet& dataSet, const std::optional<kit::Rect>& bounds,
                                 const kit::AffineTransform& matrix) {
    // The line's one outline, inked as one: a translucent line is as thick as an opaque one.
    const kit::AlphaMask& ink = lineInk_.finish();
    if (!dataSet.isDrawLineWithGradientEnabled()) {
        context.setFillColor(dataSet.color(0));
        context.fillMask(ink);
        return;
    }
    drawGradientLine(context, dataSet, bounds, matrix, [&](const kit::Gradient& g, kit::Point from, kit::Point to) {
        context.fillMask(ink, g, from, to, kit::GradientExtend{});
    });
}

void LineChartRenderer::drawGradientLine(kit::Context& context, const LineChartDataSet& dataSet, const std::optional<kit::Rect>& bounds,
                                         const kit::AffineTransform& matrix, const GradientPaint& paint) {
    const auto& positions = dataSet.gradientPositions();
    if (!positions || !bounds) return;
    const kit::Rect box = bounds->insetBy(-dataSet.lineWidth() / 2.0, -dataSet.lineWidth() / 2.0);
    if (!std::isfinite(box.width()) || !std::isfinite(box.height()) || box.isEmpty()) return;

    // Colours and positions are paired from the last one back; extra ones on either side are left out.
    const auto& colors = dataSet.colors();
    const std::size_t n = std::min(colors.size(), positions->size());
    std::vector<kit::Color> stopColors;
    std::vector<double> locations;
    stopColors.reserve(n);
    locations.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        stopColors.push_back(colors[colors.size() - 1 - i]);
        const double p = (*positions)[positions->size() - 1 - i];
        const kit::Point m = matrix.apply(kit::Point{box.minX(), p});
        locations.push_back(std::clamp((m.y - box.minY()) / (box.maxY() - box.minY()), 0.0, 1.0));
    }
    double from = box.minY(), to = box.maxY();
    // The library holds a gradient's ends only so far (a line reaching some millions of pixels beyond what
    // is drawn was not drawn at all): a gradient over a box far taller than what is drawn is given for the
    // part drawn, with the colours it has there.
    const kit::Rect drawn = drawnBox(context, 0x1p10);
    if (to - from > 2 * drawn.height() && (from < drawn.minY() || to > drawn.maxY())) {
        const double top = std::max(from, drawn.minY()), bottom = std::min(to, drawn.maxY());
        if (!(top < bottom)) return;
        const double height = to - from, atTop = (top - from) / height, atBottom = (bottom - from) / height;
        std::vector<std::pair<double, kit::Color>> stops;
        for (std::size_t i = 0; i < stopColors.size(); ++i) stops.emplace_back(locations[i], stopColors[i]);
        std::ranges::stable_sort(stops, {}, &std::pair<double, kit::Color>::first);
        // The colour between the stops around a location, the first or last beyond them.
        const auto colourAt = [&](double at) {
            std::size_t next = 0;
            while (next < stops.size() && stops[next].first < at) ++next;
            if (next == 0) return stops.front().second;
            if (next == stops.size()) return stops.back().second;
            const auto& [a, ca] = stops[next - 1];
            const auto& [b, cb] = stops[next];
            const double t = b > a ? (at - a) / (b - a) : 1.0;
            double r0, g0, b0, a0, r1, g1, b1, a1;
            ca.getRed(r0, g0, b0, a0);
            cb.getRed(r1, g1, b1, a1);
            return kit::Color::rgba(r0 + (r1 - r0) * t, g0 + (g1 - g0) * t, b0 + (b1 - b0) * t, a0 + (a1 - a0) * t);
        };
        stopColors = {colourAt(atTop)};
        locations = {0};
        for (const auto& [at, colour] : stops) {
            if (at <= atTop || at >= atBottom) continue;
            stopColors.push_back(colour);
            locations.push_back((at - atTop) / (atBottom - atTop));
        }
        stopColors.push_back(colourAt(atBottom));
        locations.push_back(1);
        from = top;
        to = bottom;
    }
    const auto gradient = kit::Gradient::make(stopColors, locations);
    if (!gradient) return;
    kit::SavedState saved(context);
    paint(*gradient, {0, from}, {0, to});
}

} // namespace charting
