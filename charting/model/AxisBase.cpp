/*
 * Keeps an axis's label entries, their formatter, the label-count bounds, its limit lines and its
 * minimum, maximum and range. calculate sets the bounds from the data's extremes padded by
 * spaceMin_ and spaceMax_, unless a custom minimum or maximum was set by setAxisMinimum or
 * setAxisMaximum. valueFormatter creates a default formatter on first use, and getFormattedLabel
 * and getLongestLabel format entries through it.
 */
#include "charting/model/AxisBase.h"

#include "charting/model/DefaultAxisValueFormatter.h"
#include "kit/graphics/Text.h"

#include <algorithm>
#include <cmath>

namespace charting {

// Setting a granularity also turns it on.
void AxisBase::setGranularity(double v) {
    granularity_ = v;
    granularityEnabled_ = true;
}

// Lengths are grapheme counts rather than bytes, and on a tie the earlier label is kept; with no
// entries the result is empty.
std::string AxisBase::getLongestLabel() {
    if (entries_.empty()) return "";
    std::string longest = getFormattedLabel(0);
    std::size_t longestLength = kit::graphemeCount(longest);
    for (int i = 1; i < entryCount(); ++i) {
        std::string text = getFormattedLabel(i);
        const std::size_t length = kit::graphemeCount(text);
        if (length > longestLength) {
            longest = std::move(text);
            longestLength = length;
        }
    }
    return longest;
}

std::string AxisBase::getFormattedLabel(int index) {
    // An index out of range gives an empty label rather than failing.
    if (index < 0 || index >= entryCount()) return "";
    return valueFormatter()->stringForValue(entries_[static_cast<std::size_t>(index)], this);
}

std::shared_ptr<ChartAxisValueFormatter> AxisBase::valueFormatter() {
    // A default formatter whose decimals are automatic is brought into step with decimals_ on
    // every call, so a later change to decimals_ still shows; any other formatter is returned
    // untouched.
    if (!axisValueFormatter_) axisValueFormatter_ = std::make_shared<DefaultAxisValueFormatter>(decimals_);
    if (auto* standard = dynamic_cast<DefaultAxisValueFormatter*>(axisValueFormatter_.get())) {
        if (standard->hasAutoDecimals() && standard->decimals() != decimals_) standard->setDecimals(decimals_);
    }
    return axisValueFormatter_;
}

void AxisBase::setValueFormatter(std::shared_ptr<ChartAxisValueFormatter> formatter) {
    // Passing null puts back a default formatter, so valueFormatter never returns null.
    axisValueFormatter_ = formatter ? std::move(formatter) : std::make_shared<DefaultAxisValueFormatter>(decimals_);
}

void AxisBase::setAxisMinLabels(int v) {
    // Values below 1 are ignored, so the old bound stays.
    if (v >= 1) axisMinLabels_ = v;
}

void AxisBase::setAxisMaxLabels(int v) {
    if (v >= 1) axisMaxLabels_ = v;
}

void AxisBase::setLabelCount(int count) {
    // Two plain comparisons rather than a clamp: they stay defined when the bounds cross
    // (the maximum then wins for large counts, the minimum for the rest).
    const int minLabels = axisMinLabels();
    const int maxLabels = axisMaxLabels();
    // For example, with bounds 2 and 25, a count of 30 gives 25 and a count of 0 gives 2; forcing
    // is turned off each time.
    labelCount_ = count > maxLabels ? maxLabels : std::max(count, minLabels);
    forceLabelsEnabled_ = false;
}

void AxisBase::setLabelCount(int count, bool force) {
    // The force flag is set after the call, because the one-argument overload clears it.
    setLabelCount(count);
    forceLabelsEnabled_ = force;
}

void AxisBase::addLimitLine(std::shared_ptr<ChartLimitLine> line) { limitLines_.push_back(std::move(line)); }

void AxisBase::removeLimitLine(const std::shared_ptr<ChartLimitLine>& line) {
    auto it = std::find(limitLines_.begin(), limitLines_.end(), line);
    // Only the first entry holding the same shared object is removed.
    if (it != limitLines_.end()) limitLines_.erase(it);
}

void AxisBase::setAxisMinimum(double v) {
    customAxisMin_ = true;
    axisMinimum_ = v;
    // The range uses the maximum currently held, which may come from an earlier calculate.
    axisRange_ = std::abs(axisMaximum_ - v);
}

void AxisBase::setAxisMaximum(double v) {
    customAxisMax_ = true;
    axisMaximum_ = v;
    axisRange_ = std::abs(v - axisMinimum_);
}

void AxisBase::calculate(double dataMin, double dataMax) {
    // Bounds that cross are those of data without a finite value: there is no span to show, and the
    // axis is laid out as for no data.
    if (!(dataMin <= dataMax)) dataMin = dataMax = 0.0;
    // A custom bound is used as set, without spacing.
    double min = customAxisMin_ ? axisMinimum_ : dataMin - spaceMin_;
    double max = customAxisMax_ ? axisMaximum_ : dataMax + spaceMax_;
    // A zero span is widened by 1 on each side: data from 5 to 5 with no spacing gives 4 to 6, a
    // range of 2.
    if (max - min == 0) {
        max = max + 1.0;
        min = min - 1.0;
    }
    axisMinimum_ = min;
    axisMaximum_ = max;
    axisRange_ = std::abs(max - min);
}

} // namespace charting
