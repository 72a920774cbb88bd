#pragma once
// What a step changed on screen: the pixels of a window area that differ between the frames
// rendered before and after it (the same size and scale).
#include "kit/base/Geometry.h"
#include "kit/graphics/Image.h"

#include <optional>

namespace pixelchange {

// `area` and `except` in window points; pixels whose middle lies in `except` are left out.
inline int changedPixels(const kit::Image& before, const kit::Image& after, const kit::Rect& area,
                         std::optional<kit::Rect> except = std::nullopt) {
    const double s = before.scale();
    int changed = 0;
    for (int y = int(area.minY() * s); y < int(area.maxY() * s); ++y)
        for (int x = int(area.minX() * s); x < int(area.maxX() * s); ++x) {
            const kit::Point p{(x + 0.5) / s, (y + 0.5) / s};
            if (except && except->contains(p)) continue;
            if (x < 0 || y < 0 || x >= before.pixelWidth() || y >= before.pixelHeight()) continue;
            if (before.pixelRGBA(x, y) != after.pixelRGBA(x, y)) ++changed;
        }
    return changed;
}

} // namespace pixelchange
