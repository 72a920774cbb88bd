/*
 * Holds a chart's ordered list of shared data sets and keeps overall and per-axis bounds over
 * them. Construction from a list only marks it pending; initialize() then stores the list through
 * setDataSets(), so notifyDataChanged() runs calcMinMax(), which resets the bounds and widens them
 * by each set's own bounds. Adding an entry or a set only widens the bounds, while removals and
 * replacements recompute them from scratch. Collection edits check positions first through
 * require(), which ends the program before the list is touched.
 */
#include "charting/model/ChartData.h"

#include "charting/model/FiniteBounds.h"
#include "kit/base/Console.h"
#include "kit/text/CaseMapping.h"

#include <algorithm>
#include <cmath>

namespace charting {

namespace {

// Passed as closestToY by removeEntryWithX, which has no y to match.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Each collection operation calls this before any change, so a bad position ends the program with
// a message such as "ChartData.swapAt(_:_:): position or count out of range" and leaves the list
// as it was.
void require(bool condition, const char* operation) {
    if (!condition) kit::fatal(std::string("ChartData.") + operation + ": position or count out of range");
}

} // namespace

// pending_ is true only after the list constructors, and clearing it first makes any later call do
// nothing. This runs after construction because virtual calls made inside a constructor reach only
// ChartData's own versions; here a derived kind's setDataSets and calcMinMax run. The list is
// moved out of the member and straight back in.
void ChartData::initialize() {
    if (!pending_) return;
    pending_ = false;
    setDataSets(std::move(dataSets_));
}

// Every maximum starts at -greatest and every minimum at +greatest, so the first value widened in
// replaces each one.
void ChartData::resetBounds() {
    leftAxisMax_ = -greatest;
    leftAxisMin_ = greatest;
    rightAxisMax_ = -greatest;
    rightAxisMin_ = greatest;
    yMax_ = -greatest;
    yMin_ = greatest;
    xMax_ = -greatest;
    xMin_ = greatest;
}

// Falls back to the other axis while this one is still at its starting value. Example: if every
// set hangs on the right with a minimum of 2, getYMin(left) is 2. With no sets on either axis the
// result is greatest.
double ChartData::getYMin(AxisDependency axis) const {
    if (axis == AxisDependency::left) return leftAxisMin_ == greatest ? rightAxisMin_ : leftAxisMin_;
    return rightAxisMin_ == greatest ? leftAxisMin_ : rightAxisMin_;
}

double ChartData::getYMax(AxisDependency axis) const {
    if (axis == AxisDependency::left) return leftAxisMax_ == -greatest ? rightAxisMax_ : leftAxisMax_;
    return rightAxisMax_ == -greatest ? leftAxisMax_ : rightAxisMax_;
}

void ChartData::notifyDataChanged() { calcMinMax(); }

// The per-set widening also gives each axis the bounds of the sets that hang on it.
void ChartData::calcMinMax() {
    // Resetting first lets removed or replaced sets drop out of the bounds, because widening alone
    // can never shrink them.
    resetBounds();
    for (std::size_t i = 0; i < dataSets_.size(); ++i) calcMinMaxForDataSet(*dataSets_[i]);
}

void ChartData::calcMinMaxY(double fromX, double toX) {
    // The sets recompute before the chart-level pass, so calcMinMax reads their new yMin and yMax.
    // It also widens x from each set's xMin and xMax.
    for (const auto& set : dataSets_) set->calcMinMaxY(fromX, toX);
    calcMinMax();
}

void ChartData::calcMinMaxForEntry(const ChartDataEntry& entry, AxisDependency axis) {
    widenMax(xMax_, entry.x());
    widenMin(xMin_, entry.x());
    widenMax(yMax_, entry.y());
    widenMin(yMin_, entry.y());
    // Only right goes to the right-axis bounds; any other axis value widens the left ones.
    if (axis == AxisDependency::right) {
        widenMax(rightAxisMax_, entry.y());
        widenMin(rightAxisMin_, entry.y());
    } else {
        widenMax(leftAxisMax_, entry.y());
        widenMin(leftAxisMin_, entry.y());
    }
}

// Reads the set's own stored bounds, so these must already be computed. Here left is the tested
// case and anything else counts as right.
void ChartData::calcMinMaxForDataSet(const ChartBaseDataSet& set) {
    widenMax(xMax_, set.xMax());
    widenMin(xMin_, set.xMin());
    widenMax(yMax_, set.yMax());
    widenMin(yMin_, set.yMin());
    if (set.axisDependency() == AxisDependency::left) {
        widenMax(leftAxisMax_, set.yMax());
        widenMin(leftAxisMin_, set.yMin());
    } else {
        widenMax(rightAxisMax_, set.yMax());
        widenMin(rightAxisMin_, set.yMin());
    }
}

void ChartData::setDataSets(std::vector<DataSetPtr> dataSets) {
    dataSets_ = std::move(dataSets);
    notifyDataChanged();
}

DataSetPtr ChartData::dataSet(int index) const {
    if (index < 0 || index >= dataSetCount()) return nullptr;
    return dataSets_[static_cast<std::size_t>(index)];
}

DataSetPtr ChartData::dataSetForLabel(const std::string& label, bool ignorecase) const {
    // The wanted text is lowercased once. The case-sensitive branch compares against the label
    // exactly as given.
    const std::string wanted = ignorecase ? kit::text::lowercased(label) : label;
    for (const auto& set : dataSets_) {
        if (!set->label()) continue;
        if (ignorecase ? kit::text::lowercased(*set->label()) == wanted : *set->label() == label) return set;
    }
    return nullptr;
}

// Matches by object address, so an equal but distinct set is not found.
int ChartData::indexOf(const ChartBaseDataSet* dataSet) const {
    for (std::size_t i = 0; i < dataSets_.size(); ++i)
        if (dataSets_[i].get() == dataSet) return static_cast<int>(i);
    return -1;
}

DataSetPtr ChartData::removeDataSet(const DataSetPtr& dataSet) {
    int index = indexOf(dataSet.get());
    if (index < 0) return nullptr;
    // The index came from the list itself, so the range check in removeDataSetAt always passes.
    return removeDataSetAt(static_cast<std::size_t>(index));
}

DataSetPtr ChartData::getFirstLeft(const std::vector<DataSetPtr>& dataSets) const {
    for (const auto& set : dataSets)
        if (set->axisDependency() == AxisDependency::left) return set;
    return nullptr;
}

DataSetPtr ChartData::getFirstRight(const std::vector<DataSetPtr>& dataSets) const {
    for (const auto& set : dataSets)
        if (set->axisDependency() == AxisDependency::right) return set;
    return nullptr;
}

DataSetPtr ChartData::maxEntryCountSet() const {
    if (dataSets_.empty()) return nullptr;
    DataSetPtr max = dataSets_.front();
    for (const auto& set : dataSets_)
        if (set->entryCount() > max->entryCount()) max = set;
    return max;
}

std::int64_t ChartData::entryCount() const {
    // The sum over all sets, for example 3 + 0 + 5 = 8.
    std::int64_t count = 0;
    for (const auto& set : dataSets_) count += set->entryCount();
    return count;
}

EntryPtr ChartData::entryForHighlight(const Highlight& highlight) const {
    auto set = dataSet(highlight.dataSetIndex());
    // The highlight's y is passed as closestToY to pick among entries at the same x.
    return set ? set->entryForXValue(highlight.x(), highlight.y()) : nullptr;
}

DataSetPtr ChartData::getDataSetForEntry(const EntryPtr& entry) const {
    if (!entry) return nullptr;
    for (const auto& set : dataSets_)
        if (set->entryForXValue(entry->x(), entry->y()) == entry) return set;
    return nullptr;
}

void ChartData::addEntry(EntryPtr entry, int dataSetIndex) {
    // A null entry is fatal even when the index is bad, because it is checked first.
    if (!entry) kit::fatal("ChartData.addEntry(_:dataSetIndex:): an entry is required, not null");
    auto set = dataSet(dataSetIndex);
    if (!set) {
        kit::print("ChartData.addEntry() - Cannot add Entry because dataSetIndex too high or too low.");
        return;
    }
    const ChartDataEntry& added = *entry;
    // Bounds widen only when the set accepted the entry and says the entry counts. For example, a
    // bar-line-scatter set rejects an entry whose x is not finite.
    if (set->addEntry(entry) && set->boundsEntry(added)) calcMinMaxForEntry(added, set->axisDependency());
}

bool ChartData::removeEntry(const ChartDataEntry& entry, int dataSetIndex) {
    auto set = dataSet(dataSetIndex);
    if (!set || !set->removeEntry(entry)) return false;
    // A full recompute is needed because the removed entry may have been an extreme.
    calcMinMax();
    return true;
}

bool ChartData::removeEntryWithX(double xValue, int dataSetIndex) {
    auto set = dataSet(dataSetIndex);
    if (!set) return false;
    auto entry = set->entryForXValue(xValue, nan);
    // removeEntry finds the set again and recomputes the bounds.
    return entry && removeEntry(*entry, dataSetIndex);
}

std::vector<kit::Color> ChartData::colors() const {
    std::vector<kit::Color> colors;
    // Concatenated in set order, with duplicates kept.
    for (const auto& set : dataSets_) colors.insert(colors.end(), set->colors().begin(), set->colors().end());
    return colors;
}

void ChartData::setValueFormatter(const std::shared_ptr<ChartValueFormatter>& formatter) {
    // Every set ends up sharing the same formatter object.
    for (const auto& set : dataSets_) set->setValueFormatter(formatter);
}

void ChartData::setValueTextColor(kit::Color color) {
    for (const auto& set : dataSets_) set->setValueTextColor(color);
}

void ChartData::setValueFont(const kit::Font& font) {
    for (const auto& set : dataSets_) set->setValueFont(font);
}

void ChartData::setDrawValues(bool enabled) {
    for (const auto& set : dataSets_) set->setDrawValuesEnabled(enabled);
}

bool ChartData::isHighlightEnabled() const {
    // all_of gives true for an empty list.
    return std::all_of(dataSets_.begin(), dataSets_.end(), [](const DataSetPtr& s) { return s->isHighlightEnabled(); });
}

void ChartData::setHighlightEnabled(bool enabled) {
    for (const auto& set : dataSets_) set->setHighlightEnabled(enabled);
}

void ChartData::clearValues() {
    dataSets_.clear();
    // notifyDataChanged resets the bounds through calcMinMax, so they return to their starting
    // values.
    notifyDataChanged();
}

const DataSetPtr& ChartData::operator[](std::size_t i) const {
    require(i < dataSets_.size(), "subscript");
    return dataSets_[i];
}

void ChartData::set(std::size_t i, DataSetPtr dataSet) {
    // The range is checked before the null check, so a bad position stops with the range message
    // even for a null set.
    require(i < dataSets_.size(), "set(_:at:)");
    if (!dataSet) kit::fatal("ChartData.set(_:at:): a data set is required, not null");
    dataSets_[i] = std::move(dataSet);
    calcMinMax();
}

void ChartData::swapAt(std::size_t i, std::size_t j) {
    require(i < dataSets_.size() && j < dataSets_.size(), "swapAt(_:_:)");
    // The first set is copied out before being overwritten. Each set() call recomputes, so the
    // bounds are computed twice, and i == j is harmless.
    DataSetPtr first = dataSets_[i];
    set(i, dataSets_[j]);
    set(j, std::move(first));
}

void ChartData::replaceSubrange(std::size_t from, std::size_t to, const std::vector<DataSetPtr>& dataSets) {
    require(from <= to && to <= dataSets_.size(), "replaceSubrange(_:with:)");
    // erase returns the position of `from`, where the new sets go. The count may change: size 4,
    // from 1 to 3, one set given leaves size 3.
    auto first = dataSets_.erase(dataSets_.begin() + static_cast<std::ptrdiff_t>(from),
                                 dataSets_.begin() + static_cast<std::ptrdiff_t>(to));
    dataSets_.insert(first, dataSets.begin(), dataSets.end());
    calcMinMax();
}

void ChartData::addDataSet(DataSetPtr dataSet) {
    if (!dataSet) kit::fatal("ChartData.addDataSet(_:): a data set is required, not null");
    // The reference is taken before the move and stays valid because the list now owns the set.
    const ChartBaseDataSet& added = *dataSet;
    dataSets_.push_back(std::move(dataSet));
    calcMinMaxForDataSet(added);
}

DataSetPtr ChartData::removeDataSetAt(std::size_t i) {
    require(i < dataSets_.size(), "remove(at:)");
    // Copying the pointer before erasing keeps the set alive so it can be returned.
    DataSetPtr removed = dataSets_[i];
    dataSets_.erase(dataSets_.begin() + static_cast<std::ptrdiff_t>(i));
    calcMinMax();
    return removed;
}

DataSetPtr ChartData::removeFirstDataSet() {
    require(!dataSets_.empty(), "removeFirst()");
    DataSetPtr removed = dataSets_.front();
    dataSets_.erase(dataSets_.begin());
    notifyDataChanged();
    return removed;
}

DataSetPtr ChartData::removeLastDataSet() {
    require(!dataSets_.empty(), "removeLast()");
    DataSetPtr removed = dataSets_.back();
    dataSets_.pop_back();
    notifyDataChanged();
    return removed;
}

void ChartData::removeFirstDataSets(std::size_t count) {
    // A count of 0 passes, removes nothing, and still recomputes.
    require(count <= dataSets_.size(), "removeFirst(_:)");
    dataSets_.erase(dataSets_.begin(), dataSets_.begin() + static_cast<std::ptrdiff_t>(count));
    notifyDataChanged();
}

void ChartData::removeLastDataSets(std::size_t count) {
    require(count <= dataSets_.size(), "removeLast(_:)");
    // count ≤ size keeps end() - count at or after begin().
    dataSets_.erase(dataSets_.end() - static_cast<std::ptrdiff_t>(count), dataSets_.end());
    notifyDataChanged();
}

void ChartData::removeSubrange(std::size_t from, std::size_t to) {
    require(from <= to && to <= dataSets_.size(), "removeSubrange(_:)");
    dataSets_.erase(dataSets_.begin() + static_cast<std::ptrdiff_t>(from),
                    dataSets_.begin() + static_cast<std::ptrdiff_t>(to));
    notifyDataChanged();
}

void ChartData::removeAll(bool keepingCapacity) {
    if (keepingCapacity) {
        dataSets_.clear();
    } else {
        // Swapping with an empty temporary also releases the storage, while clear() keeps it.
        std::vector<DataSetPtr>().swap(dataSets_);
    }
    notifyDataChanged();
}

} // namespace charting
