/*
 * Implements the layer's setters, tree editing and coordinate conversion. Every change goes
 * through markChanged, which bumps this layer's counters and those of each ancestor, so a host
 * that watches only the root still sees a change anywhere below. Sublayers are owned through
 * sublayers_ and point up through a weak superlayer_; the tree operations keep the two sides
 * consistent and hold a shared reference while a layer moves.
 */
#include "kit/ui/Layer.h"

#include <algorithm>

namespace kit {

Layer::Layer() = default;

Layer::~Layer() {
    // Sublayers held elsewhere survive this layer and are left with no superlayer.
    for (auto& sub : sublayers_) sub->superlayer_.reset();
}

void Layer::markChanged(bool placementOnly) {
    if (!placementOnly) ++contentVersion_;
    ++version_;
    auto up = superlayer_.lock();
    // Ancestors get both counters bumped even for a placement-only change, since a child that
    // moves changes what the ancestor's subtree draws.
    for (Layer* layer = up.get(); layer;) {
        ++layer->version_;
        ++layer->contentVersion_;
        auto parent = layer->superlayer_.lock();
        layer = parent.get();
    }
}

Rect Layer::frame() const {
    // The bounds are centred on the origin, transformed, then moved to the position: bounds 100×40
    // at position (60,30) with no transform give the frame (10,10,100,40).
    const Rect local{-bounds_.width() / 2, -bounds_.height() / 2, bounds_.width(), bounds_.height()};
    if (transform_.isIdentity()) return local.offsetBy(position_.x, position_.y);
    return transform_.apply(local).offsetBy(position_.x, position_.y);
}

void Layer::setFrame(const Rect& frame) {
    const Rect f = frame.standardized();
    // Standardising first means a frame with a negative size is stored with a positive one; an
    // unchanged frame marks nothing.
    if (f == this->frame()) return;
    position_ = f.center();
    if (transform_.isIdentity()) {
        bounds_.size = f.size;
    } else {
        // Keep the transformed extent: undo the transform's scale on the size.
        const double sx = std::hypot(transform_.a, transform_.b), sy = std::hypot(transform_.c, transform_.d);
        bounds_.size = {sx > 0 ? f.width() / sx : f.width(), sy > 0 ? f.height() / sy : f.height()};
    }
    markChanged();
}

void Layer::setBounds(const Rect& bounds) {
    if (bounds == bounds_) return;
    bounds_ = bounds;
    markChanged();
}

void Layer::setPosition(Point position) {
    if (position == position_) return;
    position_ = position;
    markChanged(true);
}

void Layer::setTransform(const AffineTransform& transform) {
    if (transform == transform_) return;
    transform_ = transform;
    markChanged(true);
}

void Layer::setBackgroundColor(std::optional<Color> color) {
    backgroundColor_ = std::move(color);
    markChanged();
}

void Layer::setCornerRadius(double radius) {
    // Negative radii become 0; these setters mark a change even when the value is the same.
    cornerRadius_ = std::max(0.0, radius);
    markChanged();
}

void Layer::setBorderWidth(double width) {
    borderWidth_ = std::max(0.0, width);
    markChanged();
}

void Layer::setBorderColor(const Color& color) {
    borderColor_ = color;
    markChanged();
}

void Layer::setRing(std::optional<Ring> ring) {
    ring_ = ring;
    markChanged();
}

void Layer::setMasksToBounds(bool masks) {
    if (masks == masksToBounds_) return;
    masksToBounds_ = masks;
    markChanged();
}

void Layer::setHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    markChanged(true);
}

void Layer::setOpacity(double opacity) {
    opacity = std::clamp(opacity, 0.0, 1.0);
    if (opacity == opacity_) return;
    opacity_ = opacity;
    markChanged(true);
}

void Layer::setShadowColor(const Color& color) {
    shadowColor_ = color;
    markChanged();
}

void Layer::setShadowOffset(Size offset) {
    shadowOffset_ = offset;
    markChanged();
}

void Layer::setShadowOpacity(double opacity) {
    shadowOpacity_ = std::clamp(opacity, 0.0, 1.0);
    markChanged();
}

void Layer::setShadowRadius(double radius) {
    shadowRadius_ = std::max(0.0, radius);
    markChanged();
}

void Layer::setShouldRasterize(bool rasterize) {
    shouldRasterize_ = rasterize;
    // Turning rasterising off drops the cached bitmap so that it is not reused later.
    if (!rasterize) rasterCache_.reset();
    markChanged();
}

void Layer::setRasterizationScale(double scale) {
    rasterizationScale_ = std::max(0.0, scale);
    markChanged();
}

void Layer::setContents(std::shared_ptr<const Image> image) {
    contents_ = std::move(image);
    markChanged();
}

void Layer::setContentsGravity(ContentsGravity gravity) {
    contentsGravity_ = gravity;
    markChanged();
}

void Layer::detach(const Layer* layer) {
    auto it = std::find_if(sublayers_.begin(), sublayers_.end(), [&](auto& s) { return s.get() == layer; });
    if (it != sublayers_.end()) sublayers_.erase(it);
}

void Layer::insertSublayer(const std::shared_ptr<Layer>& layer, std::size_t index) {
    if (!layer || layer.get() == this) return;
    // Keep the layer alive while it moves between lists.
    std::shared_ptr<Layer> keep = layer;
    if (auto old = layer->superlayer_.lock()) {
        if (old.get() == this) {
            auto it = std::find(sublayers_.begin(), sublayers_.end(), layer);
            const auto oldIndex = static_cast<std::size_t>(it - sublayers_.begin());
            // Within the same layer, removing the old entry shifts later places down by one:
            // moving A in [A,B,C] to index 3 gives oldIndex 0, index 2, and after removal [B,C]
            // the insert gives [B,C,A].
            if (oldIndex < index) --index;
        }
        old->detach(layer.get());
        // When the old superlayer is this layer, it is marked here and again below.
        old->markChanged();
    }
    // An index past the end appends, putting the layer on top.
    index = std::min(index, sublayers_.size());
    sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), keep);
    keep->superlayer_ = weak_from_this();
    markChanged();
}

void Layer::addSublayer(const std::shared_ptr<Layer>& layer) {
    if (layer && layer->superlayer_.lock().get() == this) return;
    insertSublayer(layer, sublayers_.size());
}

void Layer::insertSublayerBelow(const std::shared_ptr<Layer>& layer, const Layer* sibling) {
    auto it = std::find_if(sublayers_.begin(), sublayers_.end(), [&](auto& s) { return s.get() == sibling; });
    // An unknown sibling puts the layer at the bottom here and on top in insertSublayerAbove.
    insertSublayer(layer, it == sublayers_.end() ? 0 : static_cast<std::size_t>(it - sublayers_.begin()));
}

void Layer::insertSublayerAbove(const std::shared_ptr<Layer>& layer, const Layer* sibling) {
    auto it = std::find_if(sublayers_.begin(), sublayers_.end(), [&](auto& s) { return s.get() == sibling; });
    insertSublayer(layer, it == sublayers_.end() ? sublayers_.size() : static_cast<std::size_t>(it - sublayers_.begin()) + 1);
}

void Layer::removeFromSuperlayer() {
    auto parent = superlayer_.lock();
    if (!parent) return;
    // The parent's list may hold the last reference to this layer, so it is kept alive until the
    // method returns.
    std::shared_ptr<Layer> keep = shared_from_this();
    parent->detach(this);
    superlayer_.reset();
    parent->markChanged();
}

void Layer::removeAllSublayers() {
    // Sublayers are moved out first so that the list is already empty when their back pointers are
    // cleared.
    auto removed = std::move(sublayers_);
    sublayers_.clear();
    for (auto& sub : removed) sub->superlayer_.reset();
    markChanged();
}

void Layer::setNeedsDisplay() {
    needsDisplay_ = true;
    markChanged();
}

AffineTransform Layer::transformToSuperlayer(const LayerPresentation& p) {
    // bounds space -> centred on the anchor -> transformed -> placed at position.
    const Point anchor{p.bounds.x() + p.bounds.width() / 2, p.bounds.y() + p.bounds.height() / 2};
    // A point is shifted so that the bounds centre is the origin, transformed, then moved to the
    // position: with bounds (0,0,100,40) at position (60,30) and no transform, (0,0) becomes
    // (-50,-20), then (10,10).
    return AffineTransform::translation(-anchor.x, -anchor.y)
        .concat(p.transform)
        .concat(AffineTransform::translation(p.position.x, p.position.y));
}

AffineTransform Layer::transformToSuperlayer() const {
    // Uses the model values, not the presentation of running animations; opacity plays no part in
    // the transform.
    return transformToSuperlayer({position_, bounds_, transform_, opacity_, {}});
}

Point Layer::convertToSuperlayer(Point p) const { return transformToSuperlayer().apply(p); }

Point Layer::convertFromSuperlayer(Point p) const { return transformToSuperlayer().inverted().apply(p); }

} // namespace kit
