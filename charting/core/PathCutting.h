#pragma once
// Outlines cut to what can be drawn. The drawing back end keeps device coordinates in fixed point of
// about +-8.4 million pixels and wraps farther ones round to another place, often on the other side: a
// value far beyond the axis would be drawn toward the wrong edge. Points are mapped so that a finite
// value stays finite and keeps its side, and outlines reaching far out are cut to a box a little larger
// than the drawn area before they are handed over.
#include "kit/base/AffineTransform.h"
#include "kit/base/Geometry.h"
#include "kit/graphics/Context.h"
#include "kit/graphics/Path.h"

#include <cmath>
#include <vector>

namespace charting {

// The farthest a mapped coordinate goes: a finite value beyond it is drawn as if there. Far enough that
// a line to it runs within a millionth of a pixel, across any surface, of one to a farther point; near
// enough that a box reaching from it to the drawn area keeps that area's edges to 1/65536 pixel, and that
// the ink's clipping, which takes a segment longer than 2^40 device pixels as a shorter one from its
// first point, sees none so long.
inline constexpr double kFarthest = 0x1p36;
// How far beyond the drawn area, in device pixels, an outline is cut: far enough that nothing cut shows
// (a fill's edge or a line's end), near enough for the library's fixed point.
inline constexpr double kCutMargin = 0x1p16;

namespace detail {
// mappedFar's way for a point beyond kFarthest once mapped, or not finite.
kit::Point mappedFarther(const kit::AffineTransform& m, kit::Point p, kit::Point q);
} // namespace detail

// `m` applied to p: a finite point whose place overflows comes out at +-kFarthest on the side it lies,
// never infinite; a point that is not finite stays so (a value left out). Inline: a long line maps every
// point so.
inline kit::Point mappedFar(const kit::AffineTransform& m, kit::Point p) {
    const kit::Point q = m.apply(p);
    if (std::abs(q.x) <= kFarthest && std::abs(q.y) <= kFarthest) [[likely]]
        return q;
    return detail::mappedFarther(m, p, q);
}
inline kit::Point mappedFar(const kit::AffineTransform& m, double x, double y) { return mappedFar(m, kit::Point{x, y}); }

// Whether every point of the path, control points too, lies within `box`.
bool liesWithin(const kit::Path& path, const kit::Rect& box);

// The fill of `path` (non-zero or even-odd alike) within `box`: each subpath closed and clipped to the
// box, a curve that reaches out of it flattened first (within `tolerance`). Every point inside the box
// is enclosed as often, and in the same sense, as by the path.
kit::Path fillWithin(const kit::Path& path, const kit::Rect& box, double tolerance);

// The stroke of `path` within `box`: the parts of its subpaths out of the box are cut away, each part
// within becoming a subpath of its own. Where the box holds the stroke's reach around the drawn area
// (half the width, caps, joins), the drawn area shows the same stroke.
kit::Path strokeWithin(const kit::Path& path, const kit::Rect& box, double tolerance);

// The pairs of points (segments, each stroked alone) cut to `box` into `out`; a segment wholly out of it
// is left out, as is a pair with a point that is not finite.
void segmentsWithin(const std::vector<kit::Point>& points, const kit::Rect& box, std::vector<kit::Point>& out);

// The largest miter ratio (miter length over half the width) of the path's corners that a miter limit
// of `limit` draws as miters; 1 without such corners. A corner's ratio is 1 / sin(half its angle).
double miterRatioDrawn(const kit::Path& path, double limit);

// The path as the drawing library can stroke it in the context's style: cut to the drawn area widened
// by the stroke's reach (into `storage`, where it reaches beyond), and the context's miter limit lowered,
// where half the width times it would pass what the library holds (it then strokes nothing), to what
// the corners left need. None where a miter reaches farther than the library holds, unless such miters
// are to be bevelled (the limit lowered to what it holds).
const kit::Path* strokablePath(kit::Context& context, const kit::Path& path, kit::Path& storage, bool bevelFarMiters = false);

// The box that segments stroked one by one in the context's style are cut to (segmentsWithin); lowers
// the context's miter limit as strokablePath does, where it would pass what the library holds.
kit::Rect segmentsBox(kit::Context& context);

// Adds the fill outline `path` to the context's path, cut to the drawn area where it reaches far beyond:
// the same area is filled in what is drawn.
void addFillOutline(kit::Context& context, const kit::Path& path);

// The box of user space that the context draws into (its clip), widened by `reach` device pixels.
kit::Rect drawnBox(const kit::Context& context, double reach);

// The most device pixels a unit of the context's user space spans, in any direction.
double deviceScale(const kit::Context& context);

} // namespace charting
