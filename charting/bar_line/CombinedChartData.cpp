/*
 * Combines up to five optional sub-data (line, bar, scatter, candle, bubble) into one chart data.
 * Each setter stores its data and calls notifyDataChanged, which notifies every held data and then
 * runs calcMinMax. calcMinMax rebuilds this object's own set list from their sets, in allData
 * order, before taking bounds. allData skips null data, so a highlight's dataIndex is a position
 * among the present data only; dataByIndex and getDataSetByHighlight resolve it that way. Adding
 * sets, or removing entries or sets by index, is refused here; only removeDataSet is passed on to
 * the held data.
 */
#include "charting/bar_line/CombinedChartData.h"

#include "kit/base/Console.h"

#include <cmath>

namespace charting {

void CombinedChartData::setLineData(std::shared_ptr<LineChartData> data) {
    lineData_ = std::move(data);
    notifyDataChanged();
}

void CombinedChartData::setBarData(std::shared_ptr<BarChartData> data) {
    barData_ = std::move(data);
    notifyDataChanged();
}

void CombinedChartData::setScatterData(std::shared_ptr<ScatterChartData> data) {
    scatterData_ = std::move(data);
    notifyDataChanged();
}

void CombinedChartData::setCandleData(std::shared_ptr<CandleChartData> data) {
    candleData_ = std::move(data);
    notifyDataChanged();
}

void CombinedChartData::setBubbleData(std::shared_ptr<BubbleChartData> data) {
    bubbleData_ = std::move(data);
    notifyDataChanged();
}

std::vector<std::shared_ptr<ChartData>> CombinedChartData::allData() const {
    std::vector<std::shared_ptr<ChartData>> all;
    if (lineData_) all.push_back(lineData_);
    if (barData_) all.push_back(barData_);
    if (scatterData_) all.push_back(scatterData_);
    if (candleData_) all.push_back(candleData_);
    if (bubbleData_) all.push_back(bubbleData_);
    return all;
}

// Rebuilds allData on each call, so positions shift with what is present: with only bar and bubble
// data set, index 0 is the bar data and 1 the bubble data.
std::shared_ptr<ChartData> CombinedChartData::dataByIndex(int index) const {
    auto all = allData();
    if (index < 0 || static_cast<std::size_t>(index) >= all.size()) return nullptr;
    return all[static_cast<std::size_t>(index)];
}

// Matches by pointer identity, not by equal contents; nullopt when the object is not held.
std::optional<int> CombinedChartData::dataIndex(const ChartData* data) const {
    auto all = allData();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].get() == data) return static_cast<int>(i);
    return std::nullopt;
}

DataSetPtr CombinedChartData::getDataSetByHighlight(const Highlight& highlight) const {
    auto data = dataByIndex(highlight.dataIndex());
    if (!data) return nullptr;
    const int setIndex = highlight.dataSetIndex();
    if (setIndex < 0 || setIndex >= data->dataSetCount()) return nullptr;
    return data->dataSets()[static_cast<std::size_t>(setIndex)];
}

void CombinedChartData::notifyDataChanged() {
    // Returns at once while calcMinMax is storing the rebuilt list, so a notification raised from
    // setDataSets does not start another pass.
    if (storingSets_) return;
    if (lineData_) lineData_->notifyDataChanged();
    if (barData_) barData_->notifyDataChanged();
    if (scatterData_) scatterData_->notifyDataChanged();
    if (candleData_) candleData_->notifyDataChanged();
    if (bubbleData_) bubbleData_->notifyDataChanged();
    calcMinMax();
}

void CombinedChartData::calcMinMax() {
    std::vector<DataSetPtr> sets;
    // Each held data computes its own bounds before its sets are appended.
    for (const auto& data : allData()) {
        data->calcMinMax();
        sets.insert(sets.end(), data->dataSets().begin(), data->dataSets().end());
    }
    storingSets_ = true;
    setDataSets(std::move(sets));
    storingSets_ = false;
    // The bounds of all the held sets, each on its axis, as of any chart data's sets.
    ChartData::calcMinMax();
}

EntryPtr CombinedChartData::entryForHighlight(const Highlight& highlight) const {
    auto set = getDataSetByHighlight(highlight);
    if (!set) return nullptr;
    for (const auto& entry : set->entriesForXValue(highlight.x()))
        if (std::isnan(highlight.y()) || entry->y() == highlight.y()) return entry;
    return nullptr;
}

DataSetPtr CombinedChartData::removeDataSet(const DataSetPtr& dataSet) {
    // Stops at the first held data that returns the removed set; later data are not asked.
    for (const auto& data : allData())
        if (auto removed = data->removeDataSet(dataSet)) return removed;
    return nullptr;
}

bool CombinedChartData::removeEntry(const ChartDataEntry&, int) {
    kit::print("removeEntry(entry, dataSetIndex) not supported for CombinedData");
    return false;
}

bool CombinedChartData::removeEntryWithX(double, int) {
    kit::print("removeEntry(xValue, dataSetIndex) not supported for CombinedData");
    return false;
}

void CombinedChartData::addDataSet(DataSetPtr) { kit::fatal("append(_:) not supported for CombinedData"); }

DataSetPtr CombinedChartData::removeDataSetAt(std::size_t) { kit::fatal("remove(at:) not supported for CombinedData"); }

} // namespace charting
