#include "charting/bar_line/BarChartDataSet.h"

#include "charting/bar_line/BarChartDataEntry.h"
#include "charting/model/FiniteBounds.h"
#include "kit/base/Make.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace charting {

namespace {

// Stack counts are ints for the renderers' buffers; a list too long for one saturates.
int saturated(std::size_t n) {
    return n > static_cast<std::size_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                          : static_cast<int>(n);
}

std::size_t stackCount(const EntryPtr& entry) {
    auto* bar = dynamic_cast<const BarChartDataEntry*>(entry.get());
    if (!bar || !bar->yValues()) return 1;
    return bar->yValues()->size();
}

// The sums of a stack's finite negative members and of its finite positive ones; false when it has
// members but none of them finite.
bool finiteStackSums(const std::vector<double>& stack, double& low, double& high) {
    low = high = 0.0;
    std::size_t finite = 0;
    for (const double v : stack) {
        if (!std::isfinite(v)) continue;
        ++finite;
        (v < 0 ? low : high) += v;
    }
    return finite > 0 || stack.empty();
}

} // namespace

BarChartDataSet::BarChartDataSet() { setUp(); }

BarChartDataSet::BarChartDataSet(std::vector<EntryPtr> entries, std::optional<std::string> label)
    : BarLineScatterCandleBubbleChartDataSet(std::move(entries), std::move(label)) {
    setUp();
}

void BarChartDataSet::setUp() {
    setHighlightColor(kit::Color::blackColor());
    calcStackSize(entries());
    calcEntryCountStacks(entries());
}

void BarChartDataSet::calcStackSize(const std::vector<EntryPtr>& entries) {
    if (entries.empty()) {
        stackSize_ = 1;
        return;
    }
    std::size_t largest = 0;
    for (const auto& entry : entries) largest = std::max(largest, stackCount(entry));
    stackSize_ = saturated(largest);
}

void BarChartDataSet::calcEntryCountStacks(const std::vector<EntryPtr>& entries) {
    std::size_t count = 0;
    for (const auto& entry : entries) count += stackCount(entry);
    entryCountStacks_ = saturated(count);
}

// A bar is bounded by its value, a stack by the sum of its negative members and that of its positive
// ones. Members that are not finite are left out, as the drawing leaves them out; a bar without a
// finite value (an empty stack is a bar of 0) counts for nothing, its x included.
void BarChartDataSet::calcMinMaxForEntry(const ChartDataEntry& entry) {
    auto* bar = dynamic_cast<const BarChartDataEntry*>(&entry);
    if (!bar || !boundsEntry(entry)) return;
    double low = bar->y(), high = bar->y();
    if (bar->yValues()) {
        low = -bar->negativeSum();
        high = bar->positiveSum();
        // The entry's sums are finite unless a member is not.
        if (!(std::isfinite(low) && std::isfinite(high)) && !finiteStackSums(*bar->yValues(), low, high)) return;
    } else if (!std::isfinite(low)) {
        return;
    }
    widenMin(yMin_, low);
    widenMax(yMax_, high);
    calcMinMaxXForEntry(entry);
}

std::shared_ptr<ChartBaseDataSet> BarChartDataSet::makeEmpty() const { return kit::make<BarChartDataSet>(); }

void BarChartDataSet::copyInto(ChartBaseDataSet& copy) const {
    BarLineScatterCandleBubbleChartDataSet::copyInto(copy);
    auto& set = static_cast<BarChartDataSet&>(copy);
    set.stackSize_ = stackSize_;
    set.entryCountStacks_ = entryCountStacks_;
    set.stackLabels_ = stackLabels_;
    set.barShadowColor_ = barShadowColor_;
    set.barBorderWidth_ = barBorderWidth_;
    set.barBorderColor_ = barBorderColor_;
    set.highlightAlpha_ = highlightAlpha_;
}

} // namespace charting
