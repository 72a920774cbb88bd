#pragma once
// The y axis's values written with the digits its step needs.
#include "charting/model/ChartAxisValueFormatter.h"

#include <string>

namespace chart_to_png {

// The axis reaches its labels by adding its step, so a label carries the sum's rounding error (zero,
// reached from -0.3 in steps of 0.1, is -2.8e-17): each is rounded to the step's last digit first.
// Large and tiny values are written in powers of ten, not in digits that would leave the line no room.
struct StepNumber : charting::ChartAxisValueFormatter {
    std::string stringForValue(double value, charting::AxisBase* axis) override;
};

} // namespace chart_to_png
