/*
 * Draws through a cairo context and also keeps a stack of its own state (colours, alpha, line
 * settings, transform, clip shape) that is pushed and popped together with cairo's save stack. The
 * user transform sits on top of a base transform, which is the image scale or the borrowed
 * context's matrix. Each setter and drawing call can also be written as one text line while
 * recording is on. Input that is not finite is dropped, and a transform that cannot be inverted
 * marks the state singular instead of reaching cairo. Shape-drawing helpers run inside keepingPath
 * so that a path the caller is building survives them. RecordingContext draws into its own image
 * with recording on from the start.
 */
#include "kit/graphics/Context.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace kit {

namespace {

// Guards used throughout, so that NaN or infinity never reaches cairo.
bool finite(double v) { return std::isfinite(v); }
bool finite(Point p) { return finite(p.x) && finite(p.y); }
bool finite(const Rect& r) { return finite(r.origin) && finite(r.size.width) && finite(r.size.height); }
bool finite(const AffineTransform& t) {
    return finite(t.a) && finite(t.b) && finite(t.c) && finite(t.d) && finite(t.tx) && finite(t.ty);
}

// cairo_matrix_init takes xx, yx, xy, yy, x0, y0, which is the order a, b, c, d, tx, ty.
cairo_matrix_t toCairo(const AffineTransform& t) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    return m;
}

// Names used in recorded lines. Any value that is neither round nor square shows as "butt", and
// likewise "miter" and "normal".
const char* name(LineCap c) { return c == LineCap::round ? "round" : c == LineCap::square ? "square" : "butt"; }
const char* name(LineJoin j) { return j == LineJoin::round ? "round" : j == LineJoin::bevel ? "bevel" : "miter"; }
const char* name(BlendMode m) {
    switch (m) {
    case BlendMode::multiply: return "multiply";
    case BlendMode::screen: return "screen";
    case BlendMode::clear: return "clear";
    case BlendMode::copy: return "copy";
    case BlendMode::destinationOut: return "destinationOut";
    case BlendMode::normal: break;
    }
    return "normal";
}

// One letter per element followed by its points, joined by spaces, for example "M 0 0 L 10 5 Z".
std::string pathText(const Path& path) {
    std::string s;
    for (const auto& e : path.elements()) {
        if (!s.empty()) s += ' ';
        switch (e.kind) {
        case Path::Kind::moveTo: s += "M " + Context::describe(e.points[0]); break;
        case Path::Kind::lineTo: s += "L " + Context::describe(e.points[0]); break;
        case Path::Kind::curveTo:
            s += "C " + Context::describe(e.points[0]) + ' ' + Context::describe(e.points[1]) + ' ' +
                 Context::describe(e.points[2]);
            break;
        case Path::Kind::close: s += 'Z'; break;
        }
    }
    return s;
}

// Each stop is written as colour@location, for example "[#FF0000FF@0 #0000FFFF@1]".
std::string stopsText(const Gradient& g) {
    std::string s = "[";
    for (const auto& stop : g.stops()) {
        if (s.size() > 1) s += ' ';
        s += Context::describe(stop.color) + '@' + Context::describe(stop.location);
    }
    return s + ']';
}

std::string extendText(GradientExtend e) {
    return e.beforeStart && e.afterEnd ? "both" : e.beforeStart ? "before" : e.afterEnd ? "after" : "none";
}

using Pattern = std::unique_ptr<cairo_pattern_t, decltype(&cairo_pattern_destroy)>;

// A linear gradient from `start` to `end`, its colours taken `alpha` times; padded past its ends when either extends.
Pattern linearGradient(const Gradient& g, Point start, Point end, GradientExtend extend, double alpha) {
    Pattern p(cairo_pattern_create_linear(start.x, start.y, end.x, end.y), &cairo_pattern_destroy);
    for (const auto& s : g.stops())
        cairo_pattern_add_color_stop_rgba(p.get(), s.location, s.color.red(), s.color.green(), s.color.blue(), s.color.alpha() * alpha);
    // A cairo pattern has one extend mode for both ends, so if either end extends, both are
    // padded.
    cairo_pattern_set_extend(p.get(), extend.beforeStart || extend.afterEnd ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    return p;
}

// Paints the source through the part of the mask that starts `column` bytes into its row `row`.
void maskWithPart(cairo_t* cr, const AlphaMask& mask, int column, int row, int width, int height) {
    // paintThrough passes strips that can be zero wide or zero high. Those are skipped, and no
    // surface is made for them.
    if (width <= 0 || height <= 0) return;
    // Cairo only reads the bytes for the length of the call.
    auto* first = const_cast<unsigned char*>(mask.bytes.data()) +
                  static_cast<std::size_t>(row) * static_cast<std::size_t>(mask.stride) + static_cast<std::size_t>(column);
    // The surface starts at the byte for (column, row) but keeps the mask's full stride, so each
    // of its rows is the next row of the mask. With stride 100, row 3 and column 5, it starts at
    // byte 305.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(first, CAIRO_FORMAT_A8, width, height, mask.stride);
    // Placed at the part's own offset. This is in device pixels, because paintThrough has already
    // set the identity matrix.
    cairo_mask_surface(cr, surface, mask.x + column, mask.y + row);
    cairo_surface_destroy(surface);
}

} // namespace

// Drawing is in points, and base_ scales them to pixels. With image scale 2, the point (3,4) lands
// on pixel (6,8).
Context::Context(Image& image) {
    cairo_surface_t* target = image.surface();
    if (target) {
        cr_ = cairo_create(target);
        base_ = AffineTransform::scale(image.scale(), image.scale());
    } else {
        // Nothing to draw on: a scratch pixel keeps every call valid.
        cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        cr_ = cairo_create(scratch);
        cairo_surface_destroy(scratch);
        // A zero scale makes the full matrix singular in syncMatrix, so every drawing call on this
        // context does nothing.
        base_ = AffineTransform::scale(0, 0);
    }
    // Must run before any drawing, so that cairo's matrix is base_ combined with the identity ctm.
    syncMatrix();
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    cairo_set_line_width(cr_, 1);
    // Keeps cairo's miter limit in step with the default held in the state.
    cairo_set_miter_limit(cr_, state().miterLimit);
}

// Takes its own reference, which the destructor releases. The owner's current matrix becomes
// base_, so the ctm starts at identity on top of it. Only the line width is reset; the fill rule
// and the other settings stay as the owner left them.
Context::Context(cairo_t* borrowed) : cr_(cairo_reference(borrowed)) {
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    base_ = {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
    cairo_set_line_width(cr_, 1);
}

Context::~Context() {
    // Flushes so that pixels drawn by cairo are in the surface's memory before the context goes
    // away.
    cairo_surface_flush(cairo_get_target(cr_));
    cairo_destroy(cr_);
}

// Cairo's error status stays set once an error occurs, so a single failure makes the context
// report unhealthy from then on.
bool Context::isHealthy() const { return cairo_status(cr_) == CAIRO_STATUS_SUCCESS; }

// ---- recording

void Context::setRecording(bool on) { recording_ = on; }

void Context::record(std::string line) {
    if (recording_) lines_.push_back(std::move(line));
}

// Four decimals with the trailing zeros cut off: 1.5 gives "1.5", 2 gives "2", and -0.00001 gives
// "-0.0000", then "-0", then "0".
std::string Context::describe(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

std::string Context::describe(const Color& c) {
    // Each channel is clamped to 0..1, scaled and rounded: 0.5 gives 127.5, which rounds to 128
    // and prints as "80".
    auto byte = [](double v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(c.red()), byte(c.green()), byte(c.blue()), byte(c.alpha()));
    return buf;
}

std::string Context::describe(const Rect& r) {
    return describe(r.x()) + ' ' + describe(r.y()) + ' ' + describe(r.width()) + ' ' + describe(r.height());
}

std::string Context::describe(Point p) { return describe(p.x) + ' ' + describe(p.y); }

// ---- state

void Context::save() {
    // Copies the top of stack_, so stack_ must hold at least one entry. It is pushed together with
    // cairo's save, so the two stacks stay paired.
    stack_.push_back(stack_.back());
    cairo_save(cr_);
    record("save");
}

void Context::restore() {
    // The bottom entry is never popped. An unmatched restore is ignored, and cairo is not restored
    // either, so the two stacks stay in step.
    if (stack_.size() < 2) return;
    stack_.pop_back();
    cairo_restore(cr_);
    record("restore");
}

void Context::beginTransparencyLayer() {
    // The current alpha is kept for the whole group. Inside the group the alpha is 1, so shapes
    // blend with each other at full strength, and the group is faded once in endTransparencyLayer.
    layerAlphas_.push_back(state().alpha);
    save();
    state().alpha = 1;
    cairo_push_group(cr_);
    record("beginTransparencyLayer");
}

void Context::endTransparencyLayer() {
    // An end without a matching begin does nothing.
    if (layerAlphas_.empty()) return;
    cairo_pop_group_to_source(cr_);
    // The group is painted with the alpha from beginTransparencyLayer. The restore that follows
    // then pops the save made there, which brings the state's alpha back.
    cairo_paint_with_alpha(cr_, layerAlphas_.back());
    layerAlphas_.pop_back();
    restore();
    record("endTransparencyLayer");
}

void Context::setFillColor(const Color& c) {
    state().fill = c;
    record([&] { return "setFillColor " + describe(c); });
}

void Context::setStrokeColor(const Color& c) {
    state().stroke = c;
    record([&] { return "setStrokeColor " + describe(c); });
}

void Context::setAlpha(double alpha) {
    // NaN becomes 1 and everything else is clamped: 1.5 gives 1, and -inf gives 0.
    state().alpha = std::isnan(alpha) ? 1.0 : std::clamp(alpha, 0.0, 1.0);
    record([&] { return "setAlpha " + describe(state().alpha); });
}

void Context::applySource(const Color& c) const {
    // The state alpha multiplies the colour's alpha: a colour alpha of 0.5 with setAlpha 0.4
    // paints at 0.2.
    cairo_set_source_rgba(cr_, c.red(), c.green(), c.blue(), c.alpha() * state().alpha);
}

void Context::setLineWidth(double width) {
    // A width that is not finite keeps the previous one. A negative width becomes 0, and then
    // strokeReady refuses to stroke.
    const double w = finite(width) ? std::max(0.0, width) : state().lineWidth;
    state().lineWidth = w;
    cairo_set_line_width(cr_, w);
    record([&] { return "setLineWidth " + describe(w); });
}

void Context::setLineCap(LineCap cap) {
    state().cap = cap;
    cairo_set_line_cap(cr_, cap == LineCap::round ? CAIRO_LINE_CAP_ROUND
                            : cap == LineCap::square ? CAIRO_LINE_CAP_SQUARE
                                                     : CAIRO_LINE_CAP_BUTT);
    record([&] { return std::string("setLineCap ") + name(cap); });
}

void Context::setLineJoin(LineJoin join) {
    state().join = join;
    cairo_set_line_join(cr_, join == LineJoin::round ? CAIRO_LINE_JOIN_ROUND
                             : join == LineJoin::bevel ? CAIRO_LINE_JOIN_BEVEL
                                                       : CAIRO_LINE_JOIN_MITER);
    record([&] { return std::string("setLineJoin ") + name(join); });
}

void Context::setMiterLimit(double limit) {
    // A limit that is not finite is ignored, and anything below 1 is raised to 1.
    if (!finite(limit)) return;
    state().miterLimit = std::max(1.0, limit);
    cairo_set_miter_limit(cr_, state().miterLimit);
    record([&] { return "setMiterLimit " + describe(std::max(1.0, limit)); });
}

void Context::setLineDash(double phase, const std::vector<double>& lengths) {
    // The dash is used only when every length is finite and at least 0 and one of them is
    // positive. Otherwise the line is solid: {0,0} and {4,-1} are solid, while {4,2} is dashed. A
    // phase that is not finite becomes 0.
    bool valid = false;
    for (double l : lengths) {
        if (!finite(l) || l < 0) {
            valid = false;
            break;
        }
        if (l > 0) valid = true;
    }
    LineDash dash;
    if (valid) dash = {finite(phase) ? phase : 0.0, lengths};
    state().dash = dash;
    // No lengths are passed as null with count 0, which cairo takes as a solid line.
    cairo_set_dash(cr_, dash.lengths.empty() ? nullptr : dash.lengths.data(), static_cast<int>(dash.lengths.size()),
                   dash.phase);
    if (dash.isSolid()) return record("setLineDash solid");
    record([&] {
        std::string line = "setLineDash " + describe(dash.phase) + " [";
        for (std::size_t i = 0; i < dash.lengths.size(); ++i) line += (i ? " " : "") + describe(dash.lengths[i]);
        return line + "]";
    });
}

void Context::setShouldAntialias(bool on) {
    cairo_set_antialias(cr_, on ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    record(on ? "setAntialias on" : "setAntialias off");
}

void Context::setBlendMode(BlendMode mode) {
    // Normal, and any value not listed, draws with OVER.
    cairo_operator_t op = CAIRO_OPERATOR_OVER;
    switch (mode) {
    case BlendMode::multiply: op = CAIRO_OPERATOR_MULTIPLY; break;
    case BlendMode::screen: op = CAIRO_OPERATOR_SCREEN; break;
    case BlendMode::clear: op = CAIRO_OPERATOR_CLEAR; break;
    case BlendMode::copy: op = CAIRO_OPERATOR_SOURCE; break;
    case BlendMode::destinationOut: op = CAIRO_OPERATOR_DEST_OUT; break;
    case BlendMode::normal: break;
    }
    cairo_set_operator(cr_, op);
    record([&] { return std::string("setBlendMode ") + name(mode); });
}

// ---- transform

void Context::syncMatrix() {
    const AffineTransform full = state().ctm.concat(base_);
    // The determinant is zero when any scale is zero: scale(0, 1) gives det 0, so the state
    // becomes singular.
    const double det = full.a * full.d - full.b * full.c;
    // Cairo refuses a matrix it cannot invert and stays broken afterwards; draw nothing instead.
    state().singular = !(finite(det) && det != 0 && finite(full));
    // While singular, cairo keeps its previous matrix, and the singular flag is what stops
    // drawing. The flag lives in the state, so save and restore bring it back.
    if (state().singular) return;
    const cairo_matrix_t m = toCairo(full);
    cairo_set_matrix(cr_, &m);
}

bool Context::applyTransform(const AffineTransform& t) {
    // A transform that is not finite is rejected whole: the ctm stays as it was and nothing is
    // recorded.
    if (!finite(t)) return false;
    state().ctm = t.concat(state().ctm);
    syncMatrix();
    return true;
}

void Context::translate(double dx, double dy) {
    if (applyTransform(AffineTransform::translation(dx, dy)))
        record([&] { return "translate " + describe(dx) + ' ' + describe(dy); });
}

void Context::scale(double sx, double sy) {
    if (applyTransform(AffineTransform::scale(sx, sy))) record([&] { return "scale " + describe(sx) + ' ' + describe(sy); });
}

void Context::rotate(double radians) {
    // Checked first, so that no rotation is built from a value that is not finite.
    if (!finite(radians)) return;
    if (applyTransform(AffineTransform::rotation(radians))) record([&] { return "rotate " + describe(radians); });
}

void Context::concat(const AffineTransform& t) {
    if (!applyTransform(t)) return;
    record([&] {
        return "concat " + describe(t.a) + ' ' + describe(t.b) + ' ' + describe(t.c) + ' ' + describe(t.d) + ' ' +
               describe(t.tx) + ' ' + describe(t.ty);
    });
}

// ---- paths

template <class F> void Context::keepingPath(F&& draw) {
    // When the context cannot draw, draw is not called at all. Otherwise the caller's path is
    // copied, but only if it has a current point. The path is then cleared, the drawing is done,
    // and the copy is put back, so the drawing's own shape never joins the caller's path.
    if (!isDrawable()) return;
    cairo_path_t* kept = cairo_has_current_point(cr_) ? cairo_copy_path(cr_) : nullptr;
    cairo_new_path(cr_);
    draw();
    cairo_new_path(cr_);
    if (kept) {
        cairo_append_path(cr_, kept);
        cairo_path_destroy(kept);
    }
}

// The fill rule is set back to winding afterwards, because every other fill assumes winding.
template <class F> void Context::fillShape(F&& addShape, bool evenOdd) {
    keepingPath([&] {
        addShape();
        cairo_set_fill_rule(cr_, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        applySource(state().fill);
        cairo_fill(cr_);
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    });
}

template <class F> void Context::strokeShape(F&& addShape) {
    // A zero line width or a context that cannot draw leaves out the whole stroke, path work
    // included.
    if (!strokeReady()) return;
    keepingPath([&] {
        addShape();
        applySource(state().stroke);
        cairo_stroke(cr_);
    });
}

// How many points an element uses depends on its kind: curveTo reads three, moveTo and lineTo read
// one, and close reads none.
void Context::appendPath(const Path& path) {
    for (const auto& e : path.elements()) {
        const Point* p = e.points;
        switch (e.kind) {
        case Path::Kind::moveTo: cairo_move_to(cr_, p[0].x, p[0].y); break;
        case Path::Kind::lineTo: cairo_line_to(cr_, p[0].x, p[0].y); break;
        case Path::Kind::curveTo: cairo_curve_to(cr_, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y); break;
        case Path::Kind::close: cairo_close_path(cr_); break;
        }
    }
}

void Context::beginPath() {
    // Drops the current path even when the context cannot draw.
    cairo_new_path(cr_);
    record("beginPath");
}

void Context::moveTo(Point p) {
    // A point that is not finite, or a context that cannot draw, drops the call: the path stays as
    // it was and nothing is recorded.
    if (!finite(p) || !isDrawable()) return;
    cairo_move_to(cr_, p.x, p.y);
    record([&] { return "moveTo " + describe(p); });
}

void Context::lineTo(Point p) {
    if (!finite(p) || !isDrawable()) return;
    cairo_line_to(cr_, p.x, p.y);
    record([&] { return "lineTo " + describe(p); });
}

void Context::curveTo(Point c1, Point c2, Point end) {
    if (!finite(c1) || !finite(c2) || !finite(end) || !isDrawable()) return;
    cairo_curve_to(cr_, c1.x, c1.y, c2.x, c2.y, end.x, end.y);
    record([&] { return "curveTo " + describe(c1) + ' ' + describe(c2) + ' ' + describe(end); });
}

void Context::closePath() {
    // On an empty path this does nothing and records nothing.
    if (!cairo_has_current_point(cr_)) return;
    cairo_close_path(cr_);
    record("closePath");
}

void Context::addRect(const Rect& r) {
    if (!finite(r) || !isDrawable()) return;
    cairo_rectangle(cr_, r.x(), r.y(), r.width(), r.height());
    record([&] { return "addRect " + describe(r); });
}

void Context::addEllipse(const Rect& r) {
    if (!finite(r) || !isDrawable()) return;
    appendPath(Path::ellipse(r));
    record([&] { return "addEllipse " + describe(r); });
}

void Context::addPath(const Path& path) {
    // An empty path is skipped before anything is recorded.
    if (!isDrawable() || path.isEmpty()) return;
    appendPath(path);
    record([&] { return "addPath " + pathText(path); });
}

bool Context::isPathEmpty() const { return !cairo_has_current_point(cr_); }

bool Context::strokeReady() const { return isDrawable() && state().lineWidth > 0; }

void Context::fillPath(bool evenOdd) {
    // The line is recorded before the checks, so a fill that cannot draw still shows in the
    // record. The path is used up either way, as cairo_fill would do.
    record([&] { return std::string("fillPath ") + (evenOdd ? "evenodd " : "") + describe(state().fill); });
    if (!isDrawable()) return cairo_new_path(cr_);
    cairo_set_fill_rule(cr_, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    applySource(state().fill);
    cairo_fill(cr_);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
}

void Context::strokePath() {
    record([&] { return "strokePath " + describe(state().stroke); });
    // A stroke that cannot be drawn, for example with zero width, still clears the path.
    if (!strokeReady()) return cairo_new_path(cr_);
    applySource(state().stroke);
    cairo_stroke(cr_);
}

void Context::fill(const Path& path, bool evenOdd) {
    if (path.isEmpty()) return;
    record([&] { return std::string("fill ") + (evenOdd ? "evenodd " : "") + pathText(path) + ' ' + describe(state().fill); });
    // Unlike fillPath, this fills its own path inside keepingPath, so the path the caller is
    // building is kept.
    fillShape([&] { appendPath(path); }, evenOdd);
}

void Context::stroke(const Path& path) {
    if (path.isEmpty()) return;
    record([&] { return "stroke " + pathText(path) + ' ' + describe(state().stroke); });
    strokeShape([&] { appendPath(path); });
}

void Context::fillRect(const Rect& r) {
    if (!finite(r)) return;
    record([&] { return "fillRect " + describe(r) + ' ' + describe(state().fill); });
    fillShape([&] { cairo_rectangle(cr_, r.x(), r.y(), r.width(), r.height()); });
}

void Context::strokeRect(const Rect& r) {
    if (!finite(r)) return;
    record([&] { return "strokeRect " + describe(r) + ' ' + describe(state().stroke); });
    strokeShape([&] { cairo_rectangle(cr_, r.x(), r.y(), r.width(), r.height()); });
}

void Context::clearRect(const Rect& r) {
    if (!finite(r)) return;
    record([&] { return "clearRect " + describe(r); });
    keepingPath([&] {
        // The CLEAR operator is set between cairo_save and cairo_restore, so the blend mode chosen
        // by setBlendMode comes back. The area turns transparent inside the current clip, whatever
        // the fill colour and alpha.
        cairo_save(cr_);
        cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
        cairo_rectangle(cr_, r.x(), r.y(), r.width(), r.height());
        cairo_fill(cr_);
        cairo_restore(cr_);
    });
}

void Context::fillEllipse(const Rect& r) {
    if (!finite(r)) return;
    record([&] { return "fillEllipse " + describe(r) + ' ' + describe(state().fill); });
    fillShape([&] { appendPath(Path::ellipse(r)); });
}

void Context::strokeEllipse(const Rect& r) {
    if (!finite(r)) return;
    record([&] { return "strokeEllipse " + describe(r) + ' ' + describe(state().stroke); });
    strokeShape([&] { appendPath(Path::ellipse(r)); });
}

void Context::drawLine(Point from, Point to) {
    if (!finite(from) || !finite(to)) return;
    record([&] { return "drawLine " + describe(from) + ' ' + describe(to) + ' ' + describe(state().stroke); });
    strokeShape([&] {
        cairo_move_to(cr_, from.x, from.y);
        cairo_line_to(cr_, to.x, to.y);
    });
}

void Context::strokeLineSegments(const std::vector<Point>& points) {
    Path segments;
    // Points are taken in pairs and a trailing odd point is ignored: with 5 points, the segments
    // are 0–1 and 2–3 and point 4 is dropped. A pair with a point that is not finite is skipped.
    for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
        if (!finite(points[i]) || !finite(points[i + 1])) continue;
        segments.moveTo(points[i]);
        segments.lineTo(points[i + 1]);
    }
    if (segments.isEmpty()) return;
    record([&] {
        std::string line = "strokeLineSegments";
        for (std::size_t i = 0; i + 1 < points.size(); i += 2)
            if (finite(points[i]) && finite(points[i + 1])) line += ' ' + describe(points[i]) + ' ' + describe(points[i + 1]);
        return line + ' ' + describe(state().stroke);
    });
    strokeShape([&] { appendPath(segments); });
}

// ---- clipping

void Context::clipToRect(const Rect& r) {
    if (!finite(r)) return;
    record([&] { return "clipToRect " + describe(r); });
    const AffineTransform device = deviceTransform();
    // Any b or c term (a rotation or a skew) means the clip is no longer an axis-aligned rectangle
    // in device pixels, and the device rectangle stops being tracked.
    if (device.b != 0 || device.c != 0) state().rectangularClip = false;
    const Rect inDevice = device.apply(r);
    if (state().rectangularClip)
        state().deviceClip = state().deviceClip ? state().deviceClip->intersection(inDevice) : inDevice;
    keepingPath([&] {
        cairo_rectangle(cr_, r.x(), r.y(), r.width(), r.height());
        cairo_clip(cr_);
    });
}

void Context::clipToPath(const Path& path, bool evenOdd) {
    record([&] { return std::string("clipToPath ") + (evenOdd ? "evenodd " : "") + pathText(path); });
    // Any path clip ends the rectangle tracking for this state. A restore brings the earlier flag
    // back.
    state().rectangularClip = false;
    keepingPath([&] {
        appendPath(path);
        cairo_set_fill_rule(cr_, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        cairo_clip(cr_);
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    });
}

void Context::clip(bool evenOdd) {
    record(evenOdd ? "clip evenodd" : "clip");
    state().rectangularClip = false;
    // When the context cannot draw, the path is cleared but no clip is applied.
    if (!isDrawable()) return cairo_new_path(cr_);
    cairo_set_fill_rule(cr_, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr_);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
}

Rect Context::clipBoundingBox() const {
    // The box is in user space, and empty when the context cannot draw.
    if (!isDrawable()) return {};
    double x0, y0, x1, y1;
    cairo_clip_extents(cr_, &x0, &y0, &x1, &y1);
    return {x0, y0, x1 - x0, y1 - y0};
}

// ---- images

void Context::fillMask(const AlphaMask& mask) {
    // The mask sits at (mask.x, mask.y) in device pixels whatever the ctm is, because paintThrough
    // sets the identity matrix. The surrounding save and restore bring the matrix back.
    if (mask.isEmpty() || !isDrawable()) return;
    record([&] {
        return "fillMask " + std::to_string(mask.width) + 'x' + std::to_string(mask.height) + " at " +
               std::to_string(mask.x) + ',' + std::to_string(mask.y) + ' ' + describe(state().fill);
    });
    cairo_save(cr_);
    applySource(state().fill);
    paintThrough(mask);
    cairo_restore(cr_);
}

void Context::fillMask(const AlphaMask& mask, const Gradient& g, Point start, Point end, GradientExtend extend) {
    if (mask.isEmpty() || !isDrawable() || !finite(start) || !finite(end)) return;
    record([&] {
        return "fillMask " + std::to_string(mask.width) + 'x' + std::to_string(mask.height) + " at " + std::to_string(mask.x) +
               ',' + std::to_string(mask.y) + ' ' + describe(start) + ' ' + describe(end) + ' ' + stopsText(g) + ' ' +
               extendText(extend);
    });
    const Pattern p = linearGradient(g, start, end, extend, state().alpha);
    cairo_save(cr_);
    // The gradient lies in user space, where it is set; the mask in device pixels.
    cairo_set_source(cr_, p.get());
    paintThrough(mask);
    cairo_restore(cr_);
}

void Context::paintThrough(const AlphaMask& mask) {
    // The caller must wrap this in cairo_save and cairo_restore, because it resets the matrix.
    cairo_identity_matrix(cr_);
    // Cairo puts a mask that reaches into pixels the clip cuts through the clip as a whole: a copy of
    // it the size of the mask, in fresh memory on a first draw. The part within a rectangular clip's
    // whole pixels needs no clip: it is painted on its own, the strips along cut edges apart.
    const std::optional<Rect>& clip = state().deviceClip;
    if (!state().rectangularClip || !clip) {
        maskWithPart(cr_, mask, 0, 0, mask.width, mask.height);
        return;
    }
    // Example: a mask at (10,10) of size 100x50 with a device clip of (20.5,15,50,20) gives left
    // column(21) = 11, right column(70) = 60, top row(15) = 5 and bottom row(35) = 25. That is
    // five parts: rows 0–5, three column bands over rows 5–25, and rows 25–50.
    const auto column = [&](double x) { return static_cast<int>(std::clamp(x - mask.x, 0.0, double(mask.width))); };
    const auto row = [&](double y) { return static_cast<int>(std::clamp(y - mask.y, 0.0, double(mask.height))); };
    // The max keeps right at or above left, and bottom at or above top, when the clip is narrower
    // than a pixel or lies outside the mask. This keeps every strip size at zero or more.
    const int left = column(std::ceil(clip->minX())), right = std::max(left, column(std::floor(clip->maxX())));
    const int top = row(std::ceil(clip->minY())), bottom = std::max(top, row(std::floor(clip->maxY())));
    maskWithPart(cr_, mask, 0, 0, mask.width, top);
    maskWithPart(cr_, mask, 0, top, left, bottom - top);
    maskWithPart(cr_, mask, left, top, right - left, bottom - top);
    maskWithPart(cr_, mask, right, top, mask.width - right, bottom - top);
    maskWithPart(cr_, mask, 0, bottom, mask.width, mask.height - bottom);
}

void Context::drawImage(const Image& image, const Rect& in) {
    if (image.isEmpty() || !finite(in) || in.isEmpty()) return;
    const Rect r = in.standardized();
    record([&] { return "drawImage " + std::to_string(image.pixelWidth()) + 'x' + std::to_string(image.pixelHeight()) + ' ' + describe(r); });
    keepingPath([&] {
        cairo_pattern_t* p = cairo_pattern_create_for_surface(image.surface());
        cairo_matrix_t m;
        // The pattern matrix maps user space to image pixels: the translation is applied first,
        // then the scale. A 200-pixel-wide image in a rect at x 10 with width 100 maps user x 60
        // to (60-10)*2 = pixel 100.
        cairo_matrix_init_scale(&m, image.pixelWidth() / r.width(), image.pixelHeight() / r.height());
        cairo_matrix_translate(&m, -r.x(), -r.y());
        cairo_pattern_set_matrix(p, &m);
        // PAD repeats the edge pixels, so filtering at the border does not blend in transparency.
        // The clip to r then stops the padding from spreading past the rect.
        cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(p, CAIRO_FILTER_GOOD);
        cairo_save(cr_);
        cairo_rectangle(cr_, r.x(), r.y(), r.width(), r.height());
        cairo_clip(cr_);
        cairo_set_source(cr_, p);
        cairo_paint_with_alpha(cr_, state().alpha);
        cairo_restore(cr_);
        cairo_pattern_destroy(p);
    });
}

void Context::drawTiledImage(const Image& image, const Rect& in) {
    if (image.isEmpty() || !finite(in) || in.isEmpty()) return;
    const Rect r = in.standardized();
    record([&] { return "drawTiledImage " + std::to_string(image.pixelWidth()) + 'x' + std::to_string(image.pixelHeight()) + ' ' +
           describe(r); });
    keepingPath([&] {
        cairo_pattern_t* p = cairo_pattern_create_for_surface(image.surface());
        cairo_matrix_t m;
        cairo_matrix_init_scale(&m, image.pixelWidth() / r.width(), image.pixelHeight() / r.height());
        cairo_matrix_translate(&m, -r.x(), -r.y());
        cairo_pattern_set_matrix(p, &m);
        // There is no clip here: REPEAT tiles the whole clip area, with one tile lined up to cover
        // r exactly.
        cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
        cairo_set_source(cr_, p);
        cairo_paint_with_alpha(cr_, state().alpha);
        cairo_pattern_destroy(p);
    });
}

// ---- gradients

void Context::paintGradient(const Gradient& g, Point p0, double r0, Point p1, double r1, bool radial,
                            GradientExtend extend) {
    cairo_pattern_t* p = radial ? cairo_pattern_create_radial(p0.x, p0.y, r0, p1.x, p1.y, r1)
                                : cairo_pattern_create_linear(p0.x, p0.y, p1.x, p1.y);
    for (const auto& s : g.stops())
        cairo_pattern_add_color_stop_rgba(p, s.location, s.color.red(), s.color.green(), s.color.blue(),
                                          s.color.alpha() * state().alpha);
    // A linear gradient with one extended end is padded both ways and then clipped to a
    // half-plane.
    const bool mixed = extend.beforeStart != extend.afterEnd;
    // A radial gradient extends both ways or neither; it follows `afterEnd` when they differ.
    const bool pad = radial ? extend.afterEnd : (extend.beforeStart || extend.afterEnd);
    cairo_pattern_set_extend(p, pad ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    cairo_save(cr_);
    // When the two points coincide, len would be zero and the direction a division by zero, so no
    // half-plane is clipped.
    if (!radial && mixed && (p0.x != p1.x || p0.y != p1.y)) {
        // Keep only the half-plane on the extended side of the end that does not extend.
        double x0, y0, x1, y1;
        cairo_clip_extents(cr_, &x0, &y0, &x1, &y1);
        const double len = std::hypot(p1.x - p0.x, p1.y - p0.y);
        // reach adds twice the clip's diagonal, the distance from the clip corner to p0, and the
        // gradient length, plus 1, so the rectangle covers the whole clip.
        const double reach = 2 * (std::hypot(x1 - x0, y1 - y0) + std::hypot(p0.x - x0, p0.y - y0) + len) + 1;
        double ux = (p1.x - p0.x) / len, uy = (p1.y - p0.y) / len;
        Point q = p0;
        // When afterEnd extends, the kept side starts at p0 and points toward p1. Otherwise it
        // starts at p1 and points back. With p0 (0,0), p1 (10,0) and only afterEnd set, x ≥ 0 is
        // kept.
        if (!extend.afterEnd) ux = -ux, uy = -uy, q = p1;
        const double nx = -uy, ny = ux;
        cairo_move_to(cr_, q.x + nx * reach, q.y + ny * reach);
        cairo_line_to(cr_, q.x - nx * reach, q.y - ny * reach);
        cairo_line_to(cr_, q.x - nx * reach + ux * reach, q.y - ny * reach + uy * reach);
        cairo_line_to(cr_, q.x + nx * reach + ux * reach, q.y + ny * reach + uy * reach);
        cairo_close_path(cr_);
        cairo_clip(cr_);
    }
    cairo_set_source(cr_, p);
    cairo_paint(cr_);
    cairo_restore(cr_);
    cairo_pattern_destroy(p);
}

void Context::drawLinearGradient(const Gradient& g, Point start, Point end, GradientExtend extend) {
    if (!finite(start) || !finite(end)) return;
    record([&] { return "drawLinearGradient " + describe(start) + ' ' + describe(end) + ' ' + stopsText(g) + ' ' + extendText(extend); });
    keepingPath([&] { paintGradient(g, start, 0, end, 0, false, extend); });
}

void Context::drawRadialGradient(const Gradient& g, Point c0, double r0, Point c1, double r1, GradientExtend extend) {
    // Negative radii, or any value that is not finite, drop the call before it is recorded.
    if (!finite(c0) || !finite(c1) || !finite(r0) || !finite(r1) || r0 < 0 || r1 < 0) return;
    record([&] { return "drawRadialGradient " + describe(c0) + ' ' + describe(r0) + ' ' + describe(c1) + ' ' + describe(r1) + ' ' +
           stopsText(g) + ' ' + extendText(extend); });
    keepingPath([&] { paintGradient(g, c0, r0, c1, r1, true, extend); });
}

void Context::strokeWithGradient(const Path& path, const Gradient& g, Point start, Point end, GradientExtend extend) {
    if (path.isEmpty() || !finite(start) || !finite(end)) return;
    record([&] { return "strokeWithGradient " + pathText(path) + ' ' + describe(start) + ' ' + describe(end) + ' ' + stopsText(g) +
           ' ' + extendText(extend); });
    // The call is recorded before the readiness check, so a stroke with zero width still shows in
    // the record.
    if (!strokeReady()) return;
    keepingPath([&] {
        const Pattern p = linearGradient(g, start, end, extend, state().alpha);
        appendPath(path);
        cairo_set_source(cr_, p.get());
        cairo_stroke(cr_);
    });
}

// ---- recording context

RecordingContext::RecordingContext(Size size, double scale)
    : detail::RecordingTarget{Image::make(size.width, size.height, scale).value_or(*Image::make(1, 1))}, Context(target) {
    // detail::RecordingTarget is listed as a base before Context, so the image exists before
    // Context draws on it. If the requested size cannot be made, a 1x1 image is used instead.
    setRecording(true);
}

std::string RecordingContext::text() const {
    // Each recorded line is followed by a newline, and the result is empty when nothing was
    // recorded.
    std::string out;
    for (const auto& l : lines()) out += l + '\n';
    return out;
}

} // namespace kit
