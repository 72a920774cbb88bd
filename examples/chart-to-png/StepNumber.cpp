#include "StepNumber.h"

#include "charting/model/AxisBase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace chart_to_png {

namespace {

// Beyond these powers of ten a value is written with an exponent, as printf's %g does.
constexpr int largestFixedPower = 5, smallestFixedPower = -4;
// The most significant digits a step is written with.
constexpr int maxStepDigits = 6;

int powerOfTen(double value) { return static_cast<int>(std::floor(std::log10(std::abs(value)))); }

// The power of ten of the step's last significant digit (-1 for 0.5, -2 for 0.25, 5 for 200000), or
// nothing where the axis has no step.
std::optional<int> lastDigitOfStep(const charting::AxisBase* axis) {
    if (!axis || axis->entries().size() < 2) return std::nullopt;
    const double step = std::abs(axis->entries()[1] - axis->entries()[0]);
    if (!(step > 0) || !std::isfinite(step)) return std::nullopt;
    const int first = powerOfTen(step);
    int last = first - maxStepDigits + 1;
    for (int digits = 1; digits < maxStepDigits; ++digits) {
        const double unit = std::pow(10.0, first - digits + 1);
        if (std::abs(std::round(step / unit) * unit - step) <= step * 1e-6) {
            last = first - digits + 1;
            break;
        }
    }
    return last;
}

std::string printed(const char* format, int digits, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, digits, value);
    return text;
}

} // namespace

std::string StepNumber::stringForValue(double value, charting::AxisBase* axis) {
    const std::optional<int> last = lastDigitOfStep(axis);
    if (!last || !std::isfinite(value)) return printed("%.*g", 6, value);
    const double unit = std::pow(10.0, *last);
    value = std::round(value / unit) * unit;
    if (value == 0) return "0"; // never "-0"
    const int first = powerOfTen(value);
    if (first > largestFixedPower || first < smallestFixedPower)
        return printed("%.*g", std::max(1, first - *last + 1), value);
    std::string text = printed("%.*f", std::max(0, -*last), value);
    // 0.5, 1, 1.5 rather than 0.50, 1.00, 1.50 where the step is 0.25.
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
    }
    return text;
}

} // namespace chart_to_png
