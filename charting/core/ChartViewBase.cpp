/*
 * Holds a chart view's data, its lazily made components and its highlights, and draws what every
 * chart shares: the no-data text, the description and the markers. Components such as the x axis,
 * legend, view port handler and animator are made on first use, even from const getters. The view
 * port takes the bounds' size at that moment and is kept in step by boundsSizeChanged. Setting
 * data shares one default value formatter, tuned to the data's y range, among the sets that use a
 * default formatter, and resets the flag that makes drawRect compute offsets once. Markers are
 * placed at the draw point a renderer stored in each highlight. View-port jobs run at once when
 * the view port has dimensions and are otherwise queued until a size change drains them.
 */
#include "charting/core/ChartViewBase.h"

#include "charting/core/ChartUtils.h"
#include "charting/core/NSUIShims.h"
#include "charting/model/DefaultValueFormatter.h"
#include "kit/base/Console.h"
#include "kit/base/Files.h"
#include "kit/graphics/Context.h"

#include <cmath>
#include <limits>

namespace charting {

// This must run once the view is owned by a shared pointer, because shared_from_this throws
// std::bad_weak_ptr otherwise. From here on, setFrame and setBounds pass size changes to
// boundsSizeChanged.
void ChartViewBase::initialize() {
    setBackgroundColor(kit::Color::clearColor());
    followsSize_ = true;
    // An animator made while the view was being constructed could not be told about the view yet.
    if (chartAnimator_ && !chartAnimator_->delegate()) {
        // The aliasing constructor shares ownership with the view while pointing at its
        // ChartAnimatorDelegate part, so the delegate pointer lives exactly as long as the view.
        chartAnimator_->setDelegate(std::shared_ptr<ChartAnimatorDelegate>(shared_from_this(), this));
    }
}

// Data ---------------------------------------------------------------------------------------------

void ChartViewBase::setData(std::shared_ptr<ChartData> data) {
    data_ = std::move(data);
    // Offsets are recomputed at the next drawRect.
    offsetsCalculated_ = false;
    // Null data returns before the formatter is set up and before notifyDataSetChanged runs.
    if (!data_) return;
    setupDefaultFormatter(data_->yMin(), data_->yMax());
    const auto formatter = defaultValueFormatter();
    // Only sets still using a DefaultValueFormatter switch to the shared one, so a formatter a
    // caller set is kept. Every set switched shows the decimals chosen from this data's range.
    for (const DataSetPtr& set : data_->dataSets()) {
        if (set && std::dynamic_pointer_cast<DefaultValueFormatter>(set->valueFormatter())) set->setValueFormatter(formatter);
    }
    notifyDataSetChanged();
}

std::shared_ptr<ChartValueFormatter> ChartViewBase::defaultValueFormatter() const {
    // Made on first request and then shared: setupDefaultFormatter changes this one object, which
    // every set given it by setData uses.
    if (!defaultValueFormatter_) defaultValueFormatter_ = std::make_shared<DefaultValueFormatter>(0);
    return defaultValueFormatter_;
}

void ChartViewBase::setupDefaultFormatter(double min, double max) {
    double reference;
    // With two or more entries the spread of y sets the decimals; with fewer, the larger magnitude
    // does. For example, min 10.2 and max 10.5 give 0.3, while a single entry of 10.2 gives 10.2.
    if (data_ && data_->entryCount() >= 2) reference = std::fabs(max - min);
    else reference = std::max(std::fabs(min), std::fabs(max));
    // The cast guards against a formatter of another type, whose decimals are then left alone.
    if (auto formatter = std::dynamic_pointer_cast<DefaultValueFormatter>(defaultValueFormatter())) {
        formatter->setDecimals(decimals(reference));
    }
}

void ChartViewBase::clear() {
    // setData(nullptr) already resets the offsets flag and returns without notifying. The
    // highlights are dropped here too, since they would name entries that are gone.
    setData(nullptr);
    offsetsCalculated_ = false;
    highlighted_.clear();
    lastHighlighted_.reset();
    setNeedsDisplay();
}

void ChartViewBase::clearValues() {
    // Keeps the data object and its sets and sends no notifyDataSetChanged, only a redraw.
    if (data_) data_->clearValues();
    setNeedsDisplay();
}

bool ChartViewBase::isEmpty() const { return !data_ || data_->dataSetCount() == 0; }

// Components ---------------------------------------------------------------------------------------

const std::shared_ptr<XAxis>& ChartViewBase::xAxis() const {
    // Made from a const getter, so a first call on a const view still creates the axis; the
    // description, legend and legend renderer below work the same way.
    if (!xAxis_) xAxis_ = std::make_shared<XAxis>();
    return xAxis_;
}

const std::shared_ptr<Description>& ChartViewBase::chartDescription() const {
    if (!chartDescription_) chartDescription_ = std::make_shared<Description>();
    return chartDescription_;
}

const std::shared_ptr<Legend>& ChartViewBase::legend() const {
    if (!legend_) legend_ = std::make_shared<Legend>();
    return legend_;
}

const std::shared_ptr<LegendRenderer>& ChartViewBase::legendRenderer() const {
    // Creating the legend renderer also creates the view port handler and the legend if they do
    // not exist yet.
    if (!legendRenderer_) legendRenderer_ = std::make_shared<LegendRenderer>(viewPortHandler(), legend());
    return legendRenderer_;
}

const std::shared_ptr<ViewPortHandler>& ChartViewBase::viewPortHandler() const {
    if (!viewPortHandler_) {
        const kit::Rect b = bounds();
        // The view port starts at the bounds' size on first use, and later changes reach it only
        // through boundsSizeChanged.
        viewPortHandler_ = std::make_shared<ViewPortHandler>(b.width(), b.height());
    }
    return viewPortHandler_;
}

const std::shared_ptr<Animator>& ChartViewBase::chartAnimator() const {
    if (!chartAnimator_) {
        chartAnimator_ = std::make_shared<Animator>();
        // Seen weakly by the animator; only reachable once the view is shared (after kit::make).
        if (auto self = std::const_pointer_cast<kit::View>(weak_from_this().lock())) {
            // const_cast is needed because this getter is const while the delegate must be
            // mutable.
            auto* chart = static_cast<ChartAnimatorDelegate*>(const_cast<ChartViewBase*>(this));
            chartAnimator_->setDelegate(std::shared_ptr<ChartAnimatorDelegate>(self, chart));
        }
    }
    return chartAnimator_;
}

// Settings -----------------------------------------------------------------------------------------

void ChartViewBase::setDragDecelerationFrictionCoef(double v) {
    // The negated test also catches NaN, so both -1 and NaN become 0, and 1.5 becomes 0.999, which
    // keeps the coefficient within [0, 0.999].
    if (!(v >= 0)) v = 0;
    if (v > 0.999) v = 0.999;
    dragDecelerationFrictionCoef_ = v;
}

void ChartViewBase::setExtraOffsets(double left, double top, double right, double bottom) {
    // The offsets are only stored; nothing is recomputed or redrawn here.
    extraLeftOffset_ = left;
    extraTopOffset_ = top;
    extraRightOffset_ = right;
    extraBottomOffset_ = bottom;
}

// Provider -----------------------------------------------------------------------------------------

double ChartViewBase::chartXMin() const { return xAxis()->axisMinimum(); }
double ChartViewBase::chartXMax() const { return xAxis()->axisMaximum(); }
// Without data the y range is 0 to 0.
double ChartViewBase::chartYMin() const { return data_ ? data_->yMin() : 0.0; }
double ChartViewBase::chartYMax() const { return data_ ? data_->yMax() : 0.0; }
double ChartViewBase::xRange() const { return xAxis()->axisRange(); }
kit::Point ChartViewBase::centerOffsets() const { return viewPortHandler()->contentCenter(); }
// This returns the largest int64, so the base sets no count of its own for isDrawingValuesAllowed.
std::int64_t ChartViewBase::maxVisibleCount() const { return std::numeric_limits<std::int64_t>::max(); }
kit::Rect ChartViewBase::contentRect() const { return viewPortHandler()->contentRect(); }

kit::Point ChartViewBase::midPoint() const {
    const kit::Rect b = bounds();
    // The result is in the view's own coordinates because the bounds' origin is added: bounds at
    // (0, 0) sized 200 by 100 give (100, 50).
    return {b.x() + b.width() * 0.5, b.y() + b.height() * 0.5};
}

// Highlights ---------------------------------------------------------------------------------------

void ChartViewBase::highlightValues(std::vector<Highlight> highlights) {
    highlighted_ = std::move(highlights);
    // lastHighlighted_ follows the first highlight of the new list, and no delegate is told.
    if (highlighted_.empty()) lastHighlighted_.reset();
    else lastHighlighted_ = highlighted_.front();
    setNeedsDisplay();
}

void ChartViewBase::highlightValue(double x, int dataSetIndex, int dataIndex, bool callDelegate) {
    highlightValueWithY(x, std::numeric_limits<double>::quiet_NaN(), dataSetIndex, dataIndex, callDelegate);
}

void ChartViewBase::highlightValueWithY(double x, double y, int dataSetIndex, int dataIndex, bool callDelegate) {
    // Without data the current highlights are left as they were.
    if (!data_) {
        kit::print("Value not highlighted because data is nil");
        return;
    }
    if (dataSetIndex >= 0 && dataSetIndex < data_->dataSetCount()) {
        highlightValue(Highlight(x, y, dataSetIndex, dataIndex), callDelegate);
    } else {
        // A set index outside the data clears the highlights and, when callDelegate is set, tells
        // the delegate that nothing was selected.
        highlightValue(std::nullopt, callDelegate);
    }
}

void ChartViewBase::highlightValue(const std::optional<Highlight>& highlight, bool callDelegate) {
    EntryPtr entry;
    // A highlight is kept only when it resolves to an entry of the current data, and then it
    // replaces the whole list alone. lastHighlighted_ is not changed here.
    if (highlight && data_) entry = data_->entryForHighlight(*highlight);
    if (entry) {
        highlighted_ = {*highlight};
        if (callDelegate) {
            if (auto d = delegate()) d->chartValueSelected(*this, *entry, *highlight);
        }
    } else {
        highlighted_.clear();
        if (callDelegate) {
            if (auto d = delegate()) d->chartValueNothingSelected(*this);
        }
    }
    setNeedsDisplay();
}

std::optional<Highlight> ChartViewBase::getHighlightByTouchPoint(kit::Point point) {
    if (!data_) {
        kit::print("Can't select by touch. No data set.");
        return std::nullopt;
    }
    // Without a highlighter a touch selects nothing, and no message is printed.
    if (!highlighter_) return std::nullopt;
    return highlighter_->getHighlight(point.x, point.y);
}

// Reads the pixel point that a renderer's drawHighlighted stored with setDraw.
kit::Point ChartViewBase::getMarkerPosition(const Highlight& highlight) { return {highlight.drawX(), highlight.drawY()}; }

// Drawing ------------------------------------------------------------------------------------------

void ChartViewBase::drawRect(kit::Context& context, const kit::Rect& rect) {
    (void)rect;
    // With no data and an empty no-data text, drawing falls through to computing offsets.
    if (!data_ && !noDataText_.empty()) {
        kit::SavedState saved(context);
        kit::ParagraphStyle paragraph;
        paragraph.minimumLineHeight = noDataFont_.lineHeight();
        paragraph.lineBreakMode = kit::LineBreakMode::wordWrap;
        paragraph.alignment = noDataTextAlignment_;
        const kit::TextAttributes attributes{noDataFont_, noDataTextColor_, paragraph};
        const kit::Rect b = bounds();
        // The text is measured within the bounds so that it wraps at the view's width. The anchor
        // (0.5, 0.5) then centres it on the middle of the bounds.
        const kit::Size size = kit::measureText(noDataText_, attributes, kit::TextLayoutOptions{b.width(), b.height(), 0});
        drawMultilineText(context, noDataText_, kit::Point{b.width() * 0.5, b.height() * 0.5}, kit::Point{0.5, 0.5}, size,
                          0, attributes);
        return;
    }
    if (!offsetsCalculated_) {
        // Offsets are computed at most once until setData or clear resets the flag.
        calculateOffsets();
        offsetsCalculated_ = true;
    }
}

void ChartViewBase::drawDescription(kit::Context& context) {
    const Description& description = *chartDescription();
    if (!description.isEnabled() || !description.text() || description.text()->empty()) return;
    const std::string& text = *description.text();
    const kit::Rect b = bounds();
    const ViewPortHandler& vp = *viewPortHandler();
    kit::Point position;
    // A set position is used as given; otherwise the text goes at the bottom right, inside the
    // view port's offsets. For example, width 300, offsetRight 10 and xOffset 5 give x = 285.
    // Height 200, offsetBottom 20, yOffset 5 and line height 15 give y = 160. getDrawPoint then
    // applies the alignment.
    if (description.position()) {
        position = *description.position();
    } else {
        position.x = b.width() - vp.offsetRight() - description.xOffset();
        position.y = b.height() - vp.offsetBottom() - description.yOffset() - description.font().lineHeight();
    }
    const kit::TextAttributes attributes{description.font(), description.textColor(), std::nullopt};
    position = getDrawPoint(text, position, description.textAlign(), attributes);
    kit::drawText(context, text, position, attributes);
}

void ChartViewBase::drawMarkers(kit::Context& context) {
    if (!marker_ || !isDrawMarkersEnabled() || !valuesToHighlight()) return;
    const ViewPortHandler& vp = *viewPortHandler();
    // A copy: the marker may change the highlights while it draws.
    const std::vector<Highlight> highlights = highlighted_;
    for (const Highlight& highlight : highlights) {
        if (!data_) continue;
        // Highlights outlive data changes; one naming a set that is gone is skipped.
        const int setIndex = highlight.dataSetIndex();
        if (setIndex < 0 || setIndex >= data_->dataSetCount()) continue;
        const DataSetPtr set = data_->dataSet(setIndex);
        const EntryPtr entry = data_->entryForHighlight(highlight);
        if (!set || !entry) continue;
        // Entries past the x animation's progress get no marker. With 10 entries at phaseX 0.55
        // the limit truncates 5.5 to 5, so indices 0 to 5 keep their markers.
        const std::int64_t limit = truncToInt(static_cast<double>(set->entryCount()) * chartAnimator()->phaseX());
        if (set->entryIndexOf(*entry) > limit) continue;
        const kit::Point position = getMarkerPosition(highlight);
        // Markers whose point lies outside the view port are not drawn.
        if (!vp.isInBounds(position.x, position.y)) continue;
        // refreshContent runs before draw so that the marker shows this entry.
        marker_->refreshContent(*entry, highlight);
        marker_->draw(context, position);
    }
}

std::optional<kit::Image> ChartViewBase::getChartImage(bool transparent) {
    const kit::Size size = bounds().size;
    // A PNG of a non-opaque view may stay transparent. Otherwise the image is filled white and the
    // background colour is laid over it, so a translucent background shows over white.
    const bool opaque = isOpaque() || !transparent;
    auto image = kit::Image::make(size.width, size.height, nsuiScreenScale(), opaque);
    if (!image) return std::nullopt;
    {
        kit::Context context(*image);
        if (opaque) {
            const kit::Rect all{0, 0, size.width, size.height};
            context.setFillColor(kit::Color::whiteColor());
            context.fillRect(all);
            if (auto background = backgroundColor()) {
                context.setFillColor(*background);
                context.fillRect(all);
            }
        }
        layer()->renderInContext(context);
    }
    return image;
}

bool ChartViewBase::save(const std::string& path, ImageFormat format, double compressionQuality) {
    // Only PNG asks for transparency, since JPEG has no alpha channel; compressionQuality is used
    // only for JPEG.
    auto image = getChartImage(format == ImageFormat::png);
    if (!image) return false;
    auto bytes = format == ImageFormat::png ? image->pngData() : image->jpegData(compressionQuality);
    // A failed or empty encoding fails the save without writing a file.
    if (!bytes || bytes->empty()) return false;
    return kit::writeFileAsGiven(path, *bytes);
}

// Animation ----------------------------------------------------------------------------------------

void ChartViewBase::animateXY(double xAxisDuration, double yAxisDuration, EasingFunction easingX, EasingFunction easingY) {
    chartAnimator()->animateXY(xAxisDuration, yAxisDuration, std::move(easingX), std::move(easingY));
}
void ChartViewBase::animateXY(double xAxisDuration, double yAxisDuration, ChartEasingOption easingOptionX,
                              ChartEasingOption easingOptionY) {
    chartAnimator()->animateXY(xAxisDuration, yAxisDuration, easingOptionX, easingOptionY);
}
void ChartViewBase::animateXY(double xAxisDuration, double yAxisDuration, EasingFunction easing) {
    chartAnimator()->animateXY(xAxisDuration, yAxisDuration, std::move(easing));
}
void ChartViewBase::animateXY(double xAxisDuration, double yAxisDuration, ChartEasingOption easingOption) {
    chartAnimator()->animateXY(xAxisDuration, yAxisDuration, easingOption);
}
void ChartViewBase::animateXY(double xAxisDuration, double yAxisDuration) {
    // Overloads given no easing use easeInOutSine.
    animateXY(xAxisDuration, yAxisDuration, ChartEasingOption::easeInOutSine);
}
void ChartViewBase::animateX(double xAxisDuration, EasingFunction easing) {
    chartAnimator()->animateX(xAxisDuration, std::move(easing));
}
void ChartViewBase::animateX(double xAxisDuration, ChartEasingOption easingOption) {
    chartAnimator()->animateX(xAxisDuration, easingOption);
}
void ChartViewBase::animateX(double xAxisDuration) { animateX(xAxisDuration, ChartEasingOption::easeInOutSine); }
void ChartViewBase::animateY(double yAxisDuration, EasingFunction easing) {
    chartAnimator()->animateY(yAxisDuration, std::move(easing));
}
void ChartViewBase::animateY(double yAxisDuration, ChartEasingOption easingOption) {
    chartAnimator()->animateY(yAxisDuration, easingOption);
}
void ChartViewBase::animateY(double yAxisDuration) { animateY(yAxisDuration, ChartEasingOption::easeInOutSine); }

void ChartViewBase::animatorUpdated(Animator& animator) {
    (void)animator;
    // Each animation step asks for a redraw.
    setNeedsDisplay();
}

void ChartViewBase::animatorStopped(Animator& animator) {
    if (auto d = delegate()) d->chartViewAnimatorDidStop(*this, animator);
}

// View-port jobs and size --------------------------------------------------------------------------

void ChartViewBase::addViewportJob(std::shared_ptr<ViewPortJob> job) {
    // A null job is ignored.
    if (!job) return;
    // When the chart dimensions are known the job runs at once and is not kept; otherwise it waits
    // for the next size change.
    if (viewPortHandler()->hasChartDimens()) job->doJob();
    else viewportJobs_.push_back(std::move(job));
}

void ChartViewBase::removeViewportJob(const ViewPortJob* job) {
    // Only queued jobs can be removed, and only the first one with this address.
    for (auto it = viewportJobs_.begin(); it != viewportJobs_.end(); ++it) {
        if (it->get() == job) {
            viewportJobs_.erase(it);
            return;
        }
    }
}

void ChartViewBase::setFrame(const kit::Rect& frame) {
    NSUIView::setFrame(frame);
    // Size changes reach the view port only while followsSize_ is set, which initialize turns on.
    if (followsSize_) boundsSizeChanged();
}

void ChartViewBase::setBounds(const kit::Rect& bounds) {
    NSUIView::setBounds(bounds);
    if (followsSize_) boundsSizeChanged();
}

void ChartViewBase::boundsSizeChanged() {
    const kit::Rect b = bounds();
    ViewPortHandler& vp = *viewPortHandler();
    // An unchanged size returns before queued jobs run, so they wait for a real change.
    if (b.width() == vp.chartWidth() && b.height() == vp.chartHeight()) return;
    vp.setChartDimens(b.width(), b.height());
    // The data is notified before the jobs run, so the jobs see the new dimensions.
    notifyDataSetChanged();
    // First queued, first run; a job queued while draining runs in this pass too.
    while (!viewportJobs_.empty()) {
        std::shared_ptr<ViewPortJob> job = std::move(viewportJobs_.front());
        viewportJobs_.erase(viewportJobs_.begin());
        job->doJob();
    }
}

NSUIView::AccessibilityElements ChartViewBase::accessibilityChildren() const {
    // These are the renderer's elements from its last drawData, which clears and refills them on
    // each pass.
    if (!renderer_) return {};
    return renderer_->accessibleChartElements();
}

} // namespace charting
