/*
 * Tests for Slider driven by touches through an EventDispatcher on a root view, with a manual
 * clock in place. The fixture logs each valueChanged as the value times 100, cut to an integer,
 * and logs touch-up inside and outside, so each test compares what the slider sent, in order. The
 * tests cover how setters clamp without sending anything, dragging the thumb with and without
 * continuous updates, and clicks on the track.
 */
#include "kit/base/Clock.h"
#include "kit/base/Make.h"
#include "kit/ui/EventDispatcher.h"
#include "kit/ui/Slider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kit {
namespace {

struct SliderFixture : ::testing::Test {
    ManualClockScope clock;
    std::shared_ptr<View> root = make<View>(Rect{0, 0, 400, 200});
    // The thumb centre runs from x = 14 at value 0 to x = 214 at value 1, so value = (x - 14) /
    // 200; x = 64 gives 0.25.
    std::shared_ptr<Slider> slider = make<Slider>(Rect{0, 50, 228, 31}); // 200 points of travel
    std::vector<std::string> log;
    EventDispatcher input{root};

    void SetUp() override {
        root->addSubview(slider);
        slider->addTarget(nullptr, "", ControlEvent::valueChanged, [&](Control& c) {
            // The value is scaled to an integer so that the log compares exactly; the cast cuts
            // off any fraction.
            log.push_back("changed " + std::to_string(static_cast<int>(static_cast<Slider&>(c).value() * 100)));
        });
        slider->addTarget(nullptr, "", ControlEvent::touchUpInside, [&] { log.push_back("up inside"); });
        slider->addTarget(nullptr, "", ControlEvent::touchUpOutside, [&] { log.push_back("up outside"); });
    }
};

TEST_F(SliderFixture, ProgrammaticChangesSendNothingAndClamp) {
    slider->setValue(0.5f);
    EXPECT_EQ(slider->value(), 0.5f);
    // 7 is clamped to the default maximum of 1.
    slider->setValue(7);
    EXPECT_EQ(slider->value(), 1.0f);
    // Maximum first, then minimum: the value follows every change of the range.
    slider->setMaximumValue(0.4f);
    EXPECT_EQ(slider->value(), 0.4f);
    // A minimum above the maximum raises the maximum to it, and the value follows to 0.45.
    slider->setMinimumValue(0.45f);
    EXPECT_EQ(slider->maximumValue(), 0.45f);
    EXPECT_EQ(slider->value(), 0.45f);
    slider->setMaximumValue(360);
    slider->setMinimumValue(10);
    EXPECT_EQ(slider->value(), 10.0f);
    // -1 is clamped up to the minimum of 10.
    slider->setValue(-1);
    EXPECT_EQ(slider->value(), 10.0f);
    // Setters, clamping included, send no valueChanged.
    EXPECT_TRUE(log.empty());
}

TEST_F(SliderFixture, DraggingTheThumbSendsChangesThenRelease) {
    // The thumb's centre is at x = 14 for the value 0.
    input.touchBegan(1, {14, 65});
    input.touchMoved(1, {64, 65});
    input.touchMoved(1, {114, 65});
    input.touchEnded(1, {114, 65});
    EXPECT_EQ(log, (std::vector<std::string>{"changed 25", "changed 50", "up inside"}));
    EXPECT_EQ(slider->value(), 0.5f);

    log.clear();
    input.touchBegan(1, {114, 65});
    // A point far right and below gives value 1; ending outside the slider's bounds reports up
    // outside.
    input.touchMoved(1, {500, 190});
    input.touchEnded(1, {500, 190});
    EXPECT_EQ(log, (std::vector<std::string>{"changed 100", "up outside"}));

    log.clear();
    // With continuous off, the two moves send nothing, and one change is sent at release, at 0.5.
    slider->setContinuous(false);
    input.touchBegan(1, {214, 65});
    input.touchMoved(1, {164, 65});
    input.touchMoved(1, {114, 65});
    input.touchEnded(1, {114, 65});
    EXPECT_EQ(log, (std::vector<std::string>{"changed 50", "up inside"})); // one change, at the end

    log.clear();
    // A touch that starts on the track and then moves is a drag that does not move the thumb.
    input.touchBegan(1, {200, 65}); // on the track, away from the thumb: no drag
    input.touchMoved(1, {20, 65});
    input.touchEnded(1, {20, 65});
    EXPECT_EQ(log, (std::vector<std::string>{"up inside"}));
    EXPECT_EQ(slider->value(), 0.5f);
}

TEST_F(SliderFixture, AClickOnTheTrackMovesTheThumbThere) {
    struct Case {
        bool continuous;
        Point down, up;  // on the track, away from the thumb at 0.5 (x = 114)
        std::vector<std::string> heard;
        float value;
    };
    const Case cases[] = {
        {true, {164, 65}, {164, 65}, {"changed 75", "up inside"}, 0.75f},
        {true, {40, 60}, {42, 62}, {"changed 14", "up inside"}, 0.14f},  // a hand that shakes a little
        {false, {214, 65}, {214, 65}, {"changed 100", "up inside"}, 1.0f},
        {true, {2, 65}, {2, 65}, {"changed 0", "up inside"}, 0.0f},       // beside the track's end: the end
        {true, {164, 65}, {174, 65}, {"up inside"}, 0.5f},                // moved off: a drag, not a click
    };
    for (const Case& c : cases) {
        // The first heard entry labels each case in a failure message.
        SCOPED_TRACE(c.heard.front());
        slider->setValue(0.5f);
        slider->setContinuous(c.continuous);
        log.clear();
        input.touchBegan(1, c.down);
        input.touchMoved(1, c.up);
        input.touchEnded(1, c.up);
        EXPECT_EQ(log, c.heard);
        EXPECT_EQ(slider->value(), c.value);
    }
}

} // namespace
} // namespace kit
