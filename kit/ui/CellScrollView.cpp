/*
 * Keeps cells only for items near the visible area, using per-section item frames that subclasses
 * lay out. Cells that scroll away go back to pools keyed by reuse identifier, and later cells are
 * taken from those pools before any factory is called. Layout is lazy: `layoutValid_` gates
 * `frames_`, and `frameOf`, `itemAtPoint` and `allItems` rebuild the frames on demand. One
 * optional selection is kept in `selected_` and mirrored onto whichever cell is showing it. That
 * selection is changed by taps, by arrow keys and by Return.
 */
#include "kit/ui/CellScrollView.h"

#include "kit/base/Make.h"
#include "kit/ui/KeyboardTap.h"
#include "kit/ui/TapGesture.h"

#include <algorithm>
#include <cmath>

namespace kit {
namespace {

// Cells are made a little beyond the visible area, so a short scroll finds them ready.
constexpr double preloadMargin = 100;

} // namespace

void CellScrollView::initialize() {
    ScrollView::initialize();
    // The closure holds only a weak pointer, so it never keeps the view alive; once the view is
    // gone, `lock` yields null and the tap is ignored.
    auto tap = kit::make<TapGesture>([weak = std::weak_ptr<View>(shared_from_this())](GestureRecognizer& g) {
        auto self = std::static_pointer_cast<CellScrollView>(weak.lock());
        if (!self || self->isDecelerating()) return; // a tap that stops a moving list selects nothing
        if (auto path = self->itemAtPoint(g.locationIn(self.get()))) self->tap(*path);
    });
    addGestureRecognizer(tap);
}

void CellScrollView::registerFactory(const std::string& reuseIdentifier, Factory factory) {
    factories_[reuseIdentifier] = std::move(factory);
}

std::shared_ptr<ReusableCell> CellScrollView::reuseOrMake(const std::string& reuseIdentifier) {
    // Pooled cells come out last-in, first-out. An identifier with neither pooled cells nor a
    // factory yields null, and `updateVisibleCells` then skips that item.
    auto& pool = reusePool_[reuseIdentifier];
    if (!pool.empty()) {
        auto cell = pool.back();
        pool.pop_back();
        cell->prepareForReuse();
        return cell;
    }
    auto it = factories_.find(reuseIdentifier);
    if (it == factories_.end()) return nullptr;
    auto cell = it->second();
    // The identifier is stamped only on cells the factory made; `recycle` pools only cells whose
    // identifier is non-empty.
    if (cell) cell->reuseIdentifier_ = reuseIdentifier;
    return cell;
}

void CellScrollView::recycle(const IndexPath& indexPath, const std::shared_ptr<ReusableCell>& cell) {
    // The ring is cleared before the cell leaves its superview, so the ring never stays on a cell
    // that has gone back to the pool.
    if (selectionRing_.view() == cell) selectionRing_.clear();  // before the cell shows another item
    cell->removeFromSuperview();
    if (!cell->reuseIdentifier_.empty()) reusePool_[cell->reuseIdentifier_].push_back(cell);
    didEndDisplaying(indexPath);
}

void CellScrollView::reloadData() {
    // Each visible item is reported through `didEndDisplaying`. No new cells appear until the next
    // layout pass rebuilds the frames.
    for (auto& [path, cell] : visible_) recycle(path, cell);
    visible_.clear();
    invalidateLayout();
}

void CellScrollView::invalidateLayout() {
    layoutValid_ = false;
    setNeedsLayout();
}

void CellScrollView::prepareLayout() {
    frames_ = layoutItems();
    layoutValid_ = true;
    laidOutBreadth_ = layoutBreadth();
}

void CellScrollView::layoutSubviews() {
    ScrollView::layoutSubviews();
    // The breadth check catches a size change even when nobody invalidated the layout. The frames
    // of cells already showing are moved to their new places before the visibility pass.
    if (!layoutValid_ || layoutBreadth() != laidOutBreadth_) {
        // A new width (rotation, split screen) lays the items out again; cells move to new frames.
        prepareLayout();
        for (auto& [path, cell] : visible_)
            if (auto f = frameOf(path)) cell->setFrame(*f);
    }
    updateVisibleCells();
}

void CellScrollView::contentOffsetChanged() { updateVisibleCells(); }

void CellScrollView::updateVisibleCells() {
    if (!layoutValid_) return;
    // Bounds grown by the margin on every side: for bounds with y from 0 to 600, cells live for
    // frames touching y from -100 to 700.
    const Rect area = bounds().insetBy(-preloadMargin, -preloadMargin);
    // Cells scrolled out go back to the pool.
    for (auto it = visible_.begin(); it != visible_.end();) {
        // After a reload with fewer items, a path may no longer have a frame. Its cell is then
        // recycled too.
        auto f = frameOf(it->first);
        if (!f || !f->intersects(area)) {
            recycle(it->first, it->second);
            it = visible_.erase(it);
        } else {
            ++it;
        }
    }
    // Every frame is tested on every pass, so the cost grows with the total item count, not only
    // with the visible count.
    for (int s = 0; s < static_cast<int>(frames_.size()); ++s) {
        const auto& frames = frames_[static_cast<std::size_t>(s)];
        for (int i = 0; i < static_cast<int>(frames.size()); ++i) {
            const Rect& f = frames[static_cast<std::size_t>(i)];
            const IndexPath path{s, i};
            if (!f.intersects(area) || visible_.count(path)) continue;
            auto cell = makeCell(path);
            if (!cell) continue;
            cell->setFrame(f);
            // A pooled cell may still show the selected state from the item it showed before, so
            // that state is set again here.
            cell->setSelected(selected_ && *selected_ == path);
            visible_[path] = cell;
            willDisplay(*cell, path, f);
            // Index 0 places each new cell behind the view's other subviews.
            insertSubview(cell, 0);
            cell->layoutIfNeeded();
        }
    }
    placeSelectionRing();
}

std::shared_ptr<ReusableCell> CellScrollView::visibleCell(const IndexPath& indexPath) const {
    auto it = visible_.find(indexPath);
    return it == visible_.end() ? nullptr : it->second;
}

std::vector<IndexPath> CellScrollView::visibleIndexPaths() const {
    std::vector<IndexPath> paths;
    for (const auto& [path, cell] : visible_)
        if (cell->frame().intersects(bounds())) paths.push_back(path);
    return paths;
}

std::optional<IndexPath> CellScrollView::indexPathOf(const ReusableCell& cell) const {
    for (const auto& [path, c] : visible_)
        if (c.get() == &cell) return path;
    return std::nullopt;
}

std::optional<Rect> CellScrollView::frameOf(const IndexPath& indexPath) {
    // Lays out on demand. A path with a section or item out of range gives none, not a clamped
    // frame.
    if (!layoutValid_) prepareLayout();
    if (indexPath.section < 0 || indexPath.section >= static_cast<int>(frames_.size())) return std::nullopt;
    const auto& frames = frames_[static_cast<std::size_t>(indexPath.section)];
    if (indexPath.item < 0 || indexPath.item >= static_cast<int>(frames.size())) return std::nullopt;
    return frames[static_cast<std::size_t>(indexPath.item)];
}

int CellScrollView::laidOutItemsInSection(int section) const {
    if (section < 0 || section >= static_cast<int>(frames_.size())) return 0;
    return static_cast<int>(frames_[static_cast<std::size_t>(section)].size());
}

std::optional<IndexPath> CellScrollView::itemAtPoint(Point p) {
    if (!layoutValid_) prepareLayout();
    // A linear scan; where frames overlap, the first item in section and item order wins.
    for (int s = 0; s < static_cast<int>(frames_.size()); ++s)
        for (int i = 0; i < static_cast<int>(frames_[static_cast<std::size_t>(s)].size()); ++i)
            if (frames_[static_cast<std::size_t>(s)][static_cast<std::size_t>(i)].contains(p)) return IndexPath{s, i};
    return std::nullopt;
}

void CellScrollView::scrollToFrame(const Rect& f, ScrollPosition position, const EdgeInsets& margins, bool animated) {
    Point offset = contentOffset();
    const double h = bounds().height();
    // Only y moves. For top with `minY` 500 and a top margin of 20, the offset is 480. The centred
    // position ignores the margins. The clamp keeps the offset within the scrollable range.
    switch (position) {
    case ScrollPosition::top: offset.y = f.minY() - margins.top; break;
    case ScrollPosition::centeredVertically: offset.y = f.midY() - h / 2; break;
    case ScrollPosition::bottom: offset.y = f.maxY() - h + margins.bottom; break;
    }
    const Point lo = minimumContentOffset(), hi = maximumContentOffset();
    offset.y = std::clamp(offset.y, lo.y, hi.y);
    setContentOffset(offset, animated);
}

void CellScrollView::select(const std::optional<IndexPath>& indexPath) {
    // Only cells on screen are updated here; a cell made later takes its state from
    // `updateVisibleCells`.
    if (selected_)
        if (auto cell = visibleCell(*selected_)) cell->setSelected(false);
    selected_ = indexPath;
    if (selected_)
        if (auto cell = visibleCell(*selected_)) cell->setSelected(true);
    placeSelectionRing();
}

void CellScrollView::placeSelectionRing() {
    if (!showsSelectionRing_) {
        selectionRing_.clear();
        return;
    }
    auto cell = selected_ ? visibleCell(*selected_) : nullptr;
    // With nothing selected, or the selected cell not made, the ring falls back to the whole view.
    selectionRing_.show(cell ? cell : shared_from_this());
}

void CellScrollView::setShowsSelectionRing(bool shows) {
    showsSelectionRing_ = shows;
    placeSelectionRing();
}

std::vector<IndexPath> CellScrollView::allItems() {
    if (!layoutValid_) prepareLayout();
    std::vector<IndexPath> items;
    for (int s = 0; s < static_cast<int>(frames_.size()); ++s)
        for (int i = 0; i < static_cast<int>(frames_[static_cast<std::size_t>(s)].size()); ++i) items.push_back({s, i});
    return items;
}

bool CellScrollView::moveSelectionByKey(ArrowKey key) {
    const auto items = allItems();
    if (items.empty()) return false;
    std::optional<IndexPath> next;
    // A selection that no longer exists in the layout behaves like no selection: the first item is
    // chosen.
    auto current = selected_ ? std::find(items.begin(), items.end(), *selected_) : items.end();
    if (current == items.end()) {
        next = items.front();
    } else if (key == ArrowKey::left || key == ArrowKey::right) {
        // Left and right follow the flat order, so they cross from one section's last item to the
        // next section's first.
        if (key == ArrowKey::left && current != items.begin()) next = *(current - 1);
        if (key == ArrowKey::right && current + 1 != items.end()) next = *(current + 1);
    } else {
        // The nearest row that way, and in it the item nearest across.
        const Rect from = *frameOf(*current);
        const bool down = key == ArrowKey::down;
        double bestRow = 0, bestAcross = 0;
        for (const auto& item : items) {
            const Rect f = *frameOf(item);
            // The row distance is positive only in the key's direction. Items less than half a
            // point away count as the current row and are skipped.
            const double row = down ? f.minY() - from.minY() : from.minY() - f.minY();
            if (row < 0.5) continue;
            const double across = std::abs(f.midX() - from.midX());
            // Rows within half a point tie. Example: from `minY` 100 and `midX` 20, candidates at
            // `minY` 200 (`midX` 50) and `minY` 200.3 (`midX` 10) share a row, and the second wins
            // at 10 across against 30.
            if (!next || row < bestRow - 0.5 || (row < bestRow + 0.5 && across < bestAcross)) {
                next = item;
                bestRow = row;
                bestAcross = across;
            }
        }
    }
    if (!next) return false;
    select(next);
    scrollRectToVisible(*frameOf(*next));
    return true;
}

bool CellScrollView::activateSelection() {
    // Returns true whether the cell or the list handled it.
    if (!selected_ || !frameOf(*selected_)) return false;
    // A cell that acts on its own taps takes a tap on it for itself, and the list never hears of it.
    scrollRectToVisible(*frameOf(*selected_));
    if (auto cell = visibleCell(*selected_); cell && tapFromKeyboard(*cell)) return true;
    tap(*selected_);
    return true;
}

void CellScrollView::tap(const IndexPath& indexPath) {
    // A path outside the current layout is ignored, and neither the selection nor the delegate
    // changes.
    if (!frameOf(indexPath)) return;
    select(indexPath);
    didSelect(indexPath);
}

} // namespace kit
