/*
 * Computes a bubble set's x and y bounds plus its largest bubble size, resetting that size before
 * each full recomputation; copies carry the size and sizing options along.
 */
#include "charting/bar_line/BubbleChartDataSet.h"

#include "charting/bar_line/BubbleChartDataEntry.h"
#include "charting/model/FiniteBounds.h"
#include "kit/base/Make.h"

namespace charting {

void BubbleChartDataSet::calcMinMax() {
    // Reset first, or a largest size from entries since removed would stay.
    maxSize_ = 0.0;
    ChartDataSet::calcMinMax();
}

void BubbleChartDataSet::calcMinMaxForEntry(const ChartDataEntry& entry) {
    auto* bubble = dynamic_cast<const BubbleChartDataEntry*>(&entry);
    // Entries that are not bubbles, or that boundsEntry rejects, widen no bound and no size.
    if (!bubble || !boundsEntry(entry)) return;
    calcMinMaxXForEntry(entry);
    calcMinMaxYForEntry(entry);
    // Every bubble is sized against the largest: a missing or infinite size would size none.
    widenMax(maxSize_, bubble->size());
}

std::shared_ptr<ChartBaseDataSet> BubbleChartDataSet::makeEmpty() const { return kit::make<BubbleChartDataSet>(); }

void BubbleChartDataSet::copyInto(ChartBaseDataSet& copy) const {
    // Base state first, then the bubble fields, so a copy keeps the same size scale.
    BarLineScatterCandleBubbleChartDataSet::copyInto(copy);
    auto& set = static_cast<BubbleChartDataSet&>(copy);
    set.maxSize_ = maxSize_;
    set.normalizeSizeEnabled_ = normalizeSizeEnabled_;
    set.highlightCircleWidth_ = highlightCircleWidth_;
}

} // namespace charting
