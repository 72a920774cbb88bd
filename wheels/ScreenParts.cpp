/*
 * Builds the controls and helpers the wheel screens share: buttons set up in one place, the back
 * action through a button or a right swipe, a process-wide slot for the single-view opener, and a
 * two-phase scale animation. Each factory returns a new view that is not yet in any hierarchy, and
 * the caller places it. The opener lives in a function-local static, so it is empty until
 * setSingleViewOpener runs, and each call replaces the one before.
 */
#include "wheels/ScreenParts.h"

#include "app/AppDelegate.h"
#include "app/settings/BackNavigation.h"
#include "app/ui/Ext.h"
#include "app/ui/LayoutConstants.h"
#include "app/ui/Strings.h"
#include "colour/ColorCodeText.h"
#include "colour/ContrastingTint.h"
#include "kit/base/Make.h"
#include "kit/ui/Assets.h"
#include "kit/ui/SwipeGesture.h"

namespace wheels {

const std::string& tr(const char* english) { return app::Strings::text(english); }

void haptic() { app::delegate().hapticGenerator.impactOccurred(); }

std::shared_ptr<kit::Button> imageButton(const std::string& imageName) {
    auto button = kit::make<kit::Button>(kit::Rect{0, 0, 45, 40});
    // If the image is not found, the button is left without an image.
    if (auto image = kit::Assets::imageNamed(imageName)) button->setImage(std::move(*image));
    button->setContentMode(kit::ContentMode::center);
    return button;
}

std::shared_ptr<kit::Button> makeBackButton(kit::ViewController& screen, const std::string& imageName) {
    auto button = imageButton(imageName);
    button->addTarget(&screen, "backBtnTapped", kit::ControlEvent::touchUpInside, [&screen] { app::backBtnTapped(screen); });
    return button;
}

void addBackSwipe(kit::View& strip, kit::ViewController& screen) {
    std::weak_ptr<kit::ViewController> weakScreen = screen.weak_from_this();
    // The swipe holds the screen only weakly, so the strip's recognizer never keeps a screen
    // alive; once the screen is gone, a swipe does nothing.
    auto swipe = kit::make<kit::SwipeGesture>([weakScreen](kit::GestureRecognizer&) {
        if (auto s = weakScreen.lock()) app::backBySwipe(*s);
    });
    swipe->setDirection(kit::SwipeDirection::right);
    strip.addGestureRecognizer(swipe);
}

std::shared_ptr<kit::Button> makeColorLabelButton() {
    auto button = kit::make<kit::Button>();
    button->setTitleColor(kit::Color::whiteColor());
    button->titleLabel()->setFont(app::Fonts::lightFont18());
    button->titleLabel()->setLineBreakMode(kit::LineBreakMode::wordWrap);
    button->titleLabel()->setNumberOfLines(0);
    button->titleLabel()->setTextAlignment(kit::TextAlignment::center);
    button->setContentVerticalAlignment(kit::ContentVerticalAlignment::center);
    return button;
}

void showCodeInSlot(kit::Button& slot, const std::optional<std::string>& code) {
    // With no code, the slot gets an empty title and takes no interaction, so a tap cannot act on
    // a colour that is not shown.
    slot.setTitle(code.value_or(std::string()));
    slot.setUserInteractionEnabled(code.has_value());
}

void showColorCode(kit::Button& label, const std::optional<kit::Color>& color, const kit::Color& titleColor) {
    // An absent colour passes on as no code, which blanks the slot.
    showCodeInSlot(label, color ? std::optional(colour::colorCodeStringMultiline(*color)) : std::nullopt);
    label.setTitleColor(titleColor);
}

std::shared_ptr<kit::Button> makeValueButton(int tag) {
    auto button = kit::make<kit::Button>();
    button->setTag(tag);
    button->layer()->setBackgroundColor(kit::Color::blackColor().withAlpha(0.5));
    button->layer()->setBorderColor(kit::Color::whiteColor());
    button->layer()->setBorderWidth(1);
    // The radius is half the value-button size, so the button is a circle when laid out at that
    // size square, as the edit screen lays it out.
    button->layer()->setCornerRadius(app::valueButtonSize() / 2);
    button->setClipsToBounds(true);
    return button;
}

std::shared_ptr<kit::Slider> makeShadeSlider(float minimum, float maximum, float value) {
    // The tint is built once, on the first call, and shared by every shade slider.
    static const kit::Color tint = kit::Color::whiteColor().withAlpha(shadeSliderWhiteAlpha);
    auto slider = kit::make<kit::Slider>();
    slider->setMinimumValue(minimum);
    slider->setMaximumValue(maximum);
    slider->setValue(value);
    slider->setContinuous(true);
    slider->setMinimumTrackTintColor(tint);
    slider->setThumbTintColor(tint);
    return slider;
}

kit::Color labelTextColor(const kit::Color& background) { return colour::contrastingTint(background); }

namespace {
SingleViewOpener& openerSlot() {
    // Function-local static: made on first use and shared by setSingleViewOpener and
    // singleViewOpener.
    static SingleViewOpener opener;
    return opener;
}
} // namespace

void setSingleViewOpener(SingleViewOpener opener) { openerSlot() = std::move(opener); }
const SingleViewOpener& singleViewOpener() { return openerSlot(); }

void pulse(kit::View& view, double scale, double duration) {
    // The view must already be owned by a shared_ptr for shared_from_this to work; the animation
    // blocks keep it only weakly.
    std::weak_ptr<kit::View> weakView = view.shared_from_this();
    const auto options = kit::AnimationOptions::allowUserInteraction;
    // The first phase eases in to the scale over duration. Its completion then eases back to the
    // identity transform in 0.1 s, and both phases allow user interaction.
    kit::View::animate(
        duration, 0, options | kit::AnimationOptions::curveEaseIn,
        [weakView, scale] {
            if (auto v = weakView.lock()) app::setScale(*v, scale);
        },
        [weakView, options](bool) {
            kit::View::animate(0.1, 0, options | kit::AnimationOptions::curveEaseOut, [weakView] {
                if (auto v = weakView.lock()) app::resetTransform(*v);
            });
        });
}

} // namespace wheels
