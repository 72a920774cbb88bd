#include "kit/ui/FocusRing.h"

#include "kit/graphics/Image.h"
#include "kit/ui/Device.h"
#include "kit/ui/View.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace kit {
namespace {

double linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// The mean relative luminance of the pixels read.
struct Luminance {
    double sum = 0;
    int count = 0;
    void add(const std::array<std::uint8_t, 4>& rgba) {
        const double alpha = rgba[3] / 255.0;
        if (alpha <= 0) return;
        auto channel = [alpha](std::uint8_t premultiplied) { return linear(std::min(1.0, premultiplied / 255.0 / alpha)); };
        sum += 0.2126 * channel(rgba[0]) + 0.7152 * channel(rgba[1]) + 0.0722 * channel(rgba[2]);
        ++count;
    }
    double mean() const { return count ? sum / count : 0; }
};

// The window drawn in a thin part only (so that views away from it are skipped) and at the scale
// of its frames (so that their drawing caches stay valid), read at the given points.
void readPart(const Layer& window, double scale, const Rect& part, const std::vector<Point>& points, Luminance& out) {
    const Image image = window.renderImage(part, scale);
    if (image.isEmpty()) return;
    for (const Point p : points)
        out.add(image.pixelRGBA(static_cast<int>(std::floor((p.x - part.minX()) * scale)),
                                static_cast<int>(std::floor((p.y - part.minY()) * scale))));
}

// The mean relative luminance along the middle of the band the ring covers (`band`, with corners
// of `corner` radius, in window coordinates), as the window shows it now.
double luminanceUnder(const View& window, const Rect& band, double corner) {
    const Layer& layer = *window.layer();
    const double scale = layer.lastImageScale() > 0 ? layer.lastImageScale() : Screen::scale();
    Luminance luminance;
    constexpr int samplesPerSide = 12;
    // The straight sides, each a strip one point thick.
    const double c = std::clamp(corner, 0.0, std::min(band.width(), band.height()) / 2);
    const double across = band.width() - 2 * c, down = band.height() - 2 * c;
    const auto side = [&](Point from, Point step, double length, bool horizontal) {
        if (length <= 0) return;
        std::vector<Point> points;
        for (int i = 0; i <= samplesPerSide; ++i)
            points.push_back({from.x + step.x * length * i / samplesPerSide, from.y + step.y * length * i / samplesPerSide});
        const Rect strip = horizontal ? Rect{from.x, std::floor(from.y), length + 1, 1} : Rect{std::floor(from.x), from.y, 1, length + 1};
        readPart(layer, scale, strip, points, luminance);
    };
    side({band.minX() + c, band.minY()}, {1, 0}, across, true);
    side({band.minX() + c, band.maxY()}, {1, 0}, across, true);
    side({band.minX(), band.minY() + c}, {0, 1}, down, false);
    side({band.maxX(), band.minY() + c}, {0, 1}, down, false);
    // The rounded corners, at a few points each.
    if (c > 0) {
        const Point centres[] = {{band.minX() + c, band.minY() + c}, {band.maxX() - c, band.minY() + c},
                                 {band.maxX() - c, band.maxY() - c}, {band.minX() + c, band.maxY() - c}};
        for (int quarter = 0; quarter < 4; ++quarter)
            for (const double degrees : {15.0, 45.0, 75.0}) {
                const double a = (180 + 90 * quarter + degrees) * std::numbers::pi / 180;
                const Point p{centres[quarter].x + c * std::cos(a), centres[quarter].y + c * std::sin(a)};
                readPart(layer, scale, {std::floor(p.x), std::floor(p.y), 1, 1}, {p}, luminance);
            }
    }
    return luminance.mean();
}

} // namespace

void FocusRing::show(const std::shared_ptr<View>& view) {
    if (view && view == view_.lock()) return;
    clear();
    if (!view) return;
    const auto shape = view->focusRingShape();
    const Rect frame = shape ? shape->frame : view->bounds();
    const double corner = shape ? shape->cornerRadius : view->layer()->cornerRadius();
    // Where white and near-black stand out equally: (1 + 0.05) / (L + 0.05) = (L + 0.05) / 0.06.
    const auto window = view->window();
    const Rect band = view->convertRectTo(frame, nullptr).insetBy(width / 2, width / 2);
    const bool overLight = window && luminanceUnder(*window, band, std::max(0.0, corner - width / 2)) > 0.2;
    const Color color = overLight ? darkColor() : lightColor(), edge = overLight ? lightColor() : darkColor();
    Layer::Ring ring{width, edgeWidth, color, edge, std::nullopt, 0};
    if (shape) {
        ring.frame = shape->frame;
        ring.cornerRadius = shape->cornerRadius;
    }
    view->layer()->setRing(ring);
    view_ = view;
}

void FocusRing::clear() {
    auto view = view_.lock();
    view_.reset();
    if (view) view->layer()->setRing(std::nullopt);
}

} // namespace kit
