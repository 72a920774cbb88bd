/*
 * Runs the screen that edits a combination of up to four colours, each shown as a horizontal band
 * with its code label, a grey-value button and saturation and brightness sliders, plus one hue
 * slider on the first band when withHue is set. Bands are numbered from 1, and band n uses index n
 * - 1 of every array. The sliders always apply to the base colours in originalColors_ or
 * classicOriginalHues_, so each change recomputes a colour from its base rather than from the last
 * result. Accessors make controls lazily and register their actions once. viewWillAppear builds
 * and places the controls, and viewDidLayoutSubviews moves sliders clear of buttons and retints
 * the controls.
 */
#include "wheels/digital/DcwEditCcVC.h"
#include "wheels/DcwSlider.h"

#include "app/AppDelegate.h"
#include "app/SavedData.h"
#include "app/storage/SaveHelpers.h"
#include "app/settings/BackNavigation.h"
#include "app/ui/Ext.h"
#include "app/ui/LayoutConstants.h"
#include "colour/HexText.h"
#include "colour/Ryb.h"
#include "colour/library/DerivedColors.h"
#include "kit/base/Console.h"
#include "kit/base/Make.h"
#include "kit/store/Defaults.h"
#include "kit/ui/AlertController.h"
#include "kit/ui/Application.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Storyboard.h"
#include "wheels/ControlTint.h"
#include "wheels/ScreenLayout.h"
#include "wheels/ScreenParts.h"

#include <algorithm>

namespace wheels {

DcwEditCcVC::DcwEditCcVC() {
    // All four band views exist from the start, whatever count() later returns.
    for (auto& v : colorViews_) v = kit::make<kit::View>();
    viewForBackSwipe_ = kit::make<kit::View>();
    // Bands keep a white base until loadOriginalColors copies in the real ones.
    originalColors_.fill(kit::Color::whiteColor());
    // Decided at creation, from the device and orientation of that moment.
    (void)app::valueButtonSize();
    (void)app::valueButtonPadding();
}

void DcwEditCcVC::setColor(int n, std::optional<kit::Color> color) {
    // n must be 1 to 4; it is used as a 1-based index into a four-slot array.
    colors_[static_cast<std::size_t>(n - 1)] = color;
    updateValueButtons();
}

const std::shared_ptr<kit::Button>& DcwEditCcVC::colorLbl(int n) {
    auto& slot = colorLbls_[static_cast<std::size_t>(n - 1)];
    if (!slot) {
        slot = makeColorLabelButton();
        slot->addTarget(this, "colorLblTapped", kit::ControlEvent::touchDown, [this, n] { colorLblTapped(n); });
    }
    return slot;
}

const std::shared_ptr<kit::Button>& DcwEditCcVC::valueButton(int n) {
    auto& slot = valueButtons_[static_cast<std::size_t>(n - 1)];
    if (!slot) {
        slot = makeValueButton(n);
        // makeValueButton stored n as the tag, and the action reads it back from the sender.
        slot->addTarget(this, "valueButtonPressed", kit::ControlEvent::touchDown, [this](kit::Control& sender) {
            valueButtonPressed(sender.tag());
        });
    }
    return slot;
}

const std::shared_ptr<kit::Button>& DcwEditCcVC::moveUpBtn(int band) {
    // Only bands 2 to 4 have this button, so band 2 uses slot 0; the first band has nothing above
    // it to swap with.
    auto& slot = moveUpBtns_[static_cast<std::size_t>(band - 2)];
    if (!slot) {
        slot = imageButton("arrow-up");
        slot->addTarget(this, "moveUp", kit::ControlEvent::touchUpInside, [this, band] { moveUp(band); });
    }
    return slot;
}

// Saturation and brightness alike recolour their band.
const std::shared_ptr<kit::Slider>& DcwEditCcVC::shadeSlider(std::array<std::shared_ptr<kit::Slider>, 4>& slots, int n) {
    auto& slot = slots[static_cast<std::size_t>(n - 1)];
    if (!slot) {
        slot = makeShadeSlider(0.01f, 1, 1);
        slot->addTarget(this, "updateColorBySliders", kit::ControlEvent::valueChanged, [this, n] { updateColorBySliders(n); });
    }
    return slot;
}

const std::shared_ptr<kit::Slider>& DcwEditCcVC::saturationSlider(int n) { return shadeSlider(saturationSliders_, n); }

const std::shared_ptr<kit::Slider>& DcwEditCcVC::brightnessSlider(int n) { return shadeSlider(brightnessSliders_, n); }

const std::shared_ptr<kit::Slider>& DcwEditCcVC::hueSlider() {
    if (!hueSlider_) {
        // The value is an offset added to each band's base hue, so starting at 0 shifts nothing.
        hueSlider_ = makeShadeSlider(-0.5f, 0.5f, 0);
        hueSlider_->addTarget(this, "updateColors", kit::ControlEvent::valueChanged, [this] { updateColors(); });
    }
    return hueSlider_;
}

const std::shared_ptr<kit::Button>& DcwEditCcVC::backBtn() {
    if (!backBtn_) {
        backBtn_ = makeBackButton(*this);
    }
    return backBtn_;
}

const std::shared_ptr<kit::Button>& DcwEditCcVC::saveBtn() {
    if (!saveBtn_) {
        saveBtn_ = imageButton("save_img");
        saveBtn_->addTarget(this, "saveColorCombination", kit::ControlEvent::touchDown, [this] { saveColorCombination(); });
    }
    return saveBtn_;
}

const std::shared_ptr<kit::Button>& DcwEditCcVC::moreBtn() {
    if (!moreBtn_) {
        moreBtn_ = imageButton("more_btn");
        moreBtn_->addTarget(this, "moreTapped", kit::ControlEvent::touchDown, [this] { moreTapped(); });
    }
    return moreBtn_;
}

void DcwEditCcVC::viewDidLoad() {
    view()->setBackgroundColor(kit::Color::blackColor());
    // The flag is set both in memory and in the stored defaults.
    app::delegate().savedData.tryItWasShown = true;
    kit::Defaults::standard().set(true, app::Keys::showTryIt);
}

void DcwEditCcVC::viewWillAppear(bool animated) {
    kit::ViewController::viewWillAppear(animated);
    // The originals and slider positions are taken once: a screen pushed from here and left again
    // must find the edits as they were, not shifted twice or reset.
    const bool first = !originalsTaken_;
    if (first) loadOriginalColors();
    layoutColorViews();
    paintColorViews();
    updateColorLabels();
    layoutControls();
    layoutSliders();
    if (first) {
        // The back swipe is added only on the first appearance, so returning to the screen does
        // not stack up recognizers.
        setSliderStartValues();
        addBackSwipe(*viewForBackSwipe_, *this);
    }
    originalsTaken_ = true;
    // The screen keeps the device awake only while it is visible; viewWillDisappear turns this off
    // again.
    kit::Application::shared().setIdleTimerDisabled(true);
}

void DcwEditCcVC::viewWillDisappear(bool animated) {
    kit::ViewController::viewWillDisappear(animated);
    kit::Application::shared().setIdleTimerDisabled(false);
}

void DcwEditCcVC::viewWillLayoutSubviews() {
    // Shadows are added here only in the first two layout passes; later width changes are picked
    // up in viewDidLayoutSubviews.
    if (willLayout >= 2) return;
    addColorViewShadows();
    ++willLayout;
    kit::print("viewWillLayoutSubviews shadows have been added " + std::to_string(willLayout));
}

void DcwEditCcVC::loadOriginalColors() {
    for (std::size_t i = 0; i < 4; ++i) {
        if (isClassic) {
            const auto& c = classicColors[i];
            // Classic colours are rebuilt from their stored RYB components and then shaded by the
            // stored shade.
            colors_[i] = shadeOf(colour::ryb(c.hue, c.brightness, c.saturation), c.shade);
        }
        // Hues are copied for every band in either mode, and moveUp swaps them in classic mode.
        classicOriginalHues_[i] = classicColors[i].hue;
        // A band with no colour keeps the white base from the constructor.
        if (colors_[i]) originalColors_[i] = *colors_[i];
    }
    updateValueButtons();
}

void DcwEditCcVC::layoutColorViews() {
    auto root = view();
    clrsSV_ = remakeStripStack(clrsSV_);
    const int n = count();
    // Only 2 to 4 bands are stacked; with fewer, the stack stays empty.
    if (n >= 2 && n <= 4)
        for (int i = 0; i < n; ++i) clrsSV_->addArrangedSubview(colorViews_[static_cast<std::size_t>(i)]);
    // Index 0 keeps the bands behind every control added to the root view.
    root->insertSubview(clrsSV_, 0);
    app::anchor(*clrsSV_, root->topAnchor(), root->leftAnchor(), root->bottomAnchor(), root->rightAnchor());
}

void DcwEditCcVC::paintColorViews() {
    for (std::size_t i = 0; i < 4; ++i)
        if (colors_[i]) colorViews_[i]->setBackgroundColor(*colors_[i]);
}

void DcwEditCcVC::updateColorLabels() {
    const int n = count();
    // The one title colour comes from the last shown band: with n = 3, colors_[2]. With no such
    // colour, translucent white is used.
    std::optional<kit::Color> last = n >= 1 && n <= 4 ? colors_[static_cast<std::size_t>(n - 1)] : std::nullopt;
    const auto titleColor = last ? labelTextColor(*last) : kit::Color::hsb(0, 0, 1, 0.7);
    // Slots past n get no colour and so are blanked and made inert.
    for (int k = 1; k <= 4; ++k) showColorCode(*colorLbl(k), k <= n ? colors_[static_cast<std::size_t>(k - 1)] : std::nullopt, titleColor);
}

void DcwEditCcVC::layoutControls() {
    auto root = view();
    const int n = count();
    // The previous label row is taken out before a new one is built and added.
    if (clrBtnsSV_) clrBtnsSV_->removeFromSuperview();
    std::vector<std::shared_ptr<kit::Button>> labels;
    for (int k = 1; k <= std::min(n, 4); ++k) labels.push_back(colorLbl(k));
    clrBtnsSV_ = addColorLabelRow(*root, labels);
    app::placeBackSwipeStrip(*root, viewForBackSwipe_, root->topAnchor());
    app::placeBackButton(*root, backBtn());
    app::placeTopRight(*root, saveBtn(), *backBtn());
    app::stackButtons(*root, *saveBtn(), *saveBtn(), {moreBtn()});
    const double size = app::valueButtonSize(), pad = app::valueButtonPadding();
    for (int k = 1; k <= std::min(n, 4); ++k) {
        auto& band = colorViews_[static_cast<std::size_t>(k - 1)];
        readd(*root, valueButton(k));
        // The first band's button sits at its bottom-right corner and the others at their
        // top-right corner, each inset by pad.
        if (k == 1)
            app::anchor(*valueButton(k), std::nullopt, std::nullopt, band->bottomAnchor(), band->rightAnchor(), 0, 0, -pad,
                        pad, size, size);
        else
            app::anchor(*valueButton(k), band->topAnchor(), std::nullopt, std::nullopt, band->rightAnchor(), pad, 0, 0, pad,
                        size, size);
    }
    updateValueButtons();
    addColorViewShadows();
}

void DcwEditCcVC::layoutSliders() {
    auto root = view();
    const int n = count();
    // The list is rebuilt on every pass, and clearSlidersOfControls works only on the entries made
    // here.
    placedSliders_.clear();
    auto place = [&](const std::shared_ptr<kit::Slider>& slider, int band, double dy) {
        readd(*root, slider);
        slider->setTranslatesAutoresizingMaskIntoConstraints(false);
        auto& strip = *colorViews_[static_cast<std::size_t>(band - 1)];
        // The left, right and centre constraints are kept so clearSlidersOfControls can later
        // change their constants; offsetY records the intended offset so its changes can be
        // undone.
        PlacedSlider p{slider, band, dy, slider->leftAnchor().equalTo(root->leftAnchor(), 40),
                       root->rightAnchor().equalTo(slider->rightAnchor(), 40),
                       slider->centerYAnchor().equalTo(strip.centerYAnchor(), dy)};
        kit::layout::Constraint::activate({p.left, p.right, p.centreY, slider->heightAnchor().equalToConstant(30)});
        placedSliders_.push_back(std::move(p));
    };
    // With no bands, no slider is placed.
    if (n < 1) return;
    if (withHue) {
        // With hue, the first band holds three sliders at -30, 0 and +30 from its centre;
        // otherwise two at -20 and +20, as on every other band.
        place(hueSlider(), 1, -30);
        place(saturationSlider(1), 1, 0);
        place(brightnessSlider(1), 1, 30);
    } else {
        place(saturationSlider(1), 1, -20);
        place(brightnessSlider(1), 1, 20);
    }
    for (int k = 2; k <= std::min(n, 4); ++k) {
        auto& band = *colorViews_[static_cast<std::size_t>(k - 1)];
        place(saturationSlider(k), k, -20);
        place(brightnessSlider(k), k, 20);
        readd(*root, moveUpBtn(k));
        app::anchor(*moveUpBtn(k), band.topAnchor(), band.leftAnchor(), std::nullopt, std::nullopt, 8, 8, 0, 0, 45, 40);
    }
}

void DcwEditCcVC::viewDidLayoutSubviews() {
    kit::ViewController::viewDidLayoutSubviews();
    // The bands' shadows are drawn at a band's size: a resized window draws them again.
    if (const double width = colorViews_[0]->bounds().width(); willLayout >= 2 && width != shadowedWidth_) {
        shadowedWidth_ = width;
        addColorViewShadows();
    }
    // Sliders are cleared of the buttons first, then tinted.
    clearSlidersOfControls();
    tintControls();
}

void DcwEditCcVC::tintControls() {
    // Nothing is tinted until the view is in a window.
    if (!view()->window()) return;
    const auto behind = [this](const kit::View& v) {
        return stripColorBehind(v, colorViews_).value_or(kit::Color::blackColor());
    };
    for (const auto& button : {backBtn(), saveBtn(), moreBtn()}) tintButton(*button, controlTint(behind(*button)));
    for (int k = 2; k <= std::min(count(), 4); ++k) tintButton(*moveUpBtn(k), controlTint(behind(*moveUpBtn(k))));
    for (const auto& p : placedSliders_)
        if (const auto& c = colors_[static_cast<std::size_t>(p.band - 1)]) tintSlider(*p.slider, controlTint(*c, shadeSliderWhiteAlpha));
}

// The slider offsets were set for taller screens and a one-line row of codes: where a slider runs
// into the row it rises, with the other sliders of its band, just above it; where it runs into a
// button beside it, it gives up that side up to the button's edge.
void DcwEditCcVC::clearSlidersOfControls() {
    // Nothing is done until sliders are placed and the label row exists.
    if (placedSliders_.empty() || !clrBtnsSV_) return;
    auto root = view();
    auto frameOf = [&](const kit::View& v) { return v.convertRectTo(v.bounds(), root.get()); };
    const int n = std::min(count(), 4);
    std::vector<kit::Rect> buttons;
    for (const auto& b : {backBtn(), saveBtn(), moreBtn()}) buttons.push_back(frameOf(*b));
    for (int k = 1; k <= n; ++k) {
        buttons.push_back(frameOf(*valueButton(k)));
        if (k >= 2) buttons.push_back(frameOf(*moveUpBtn(k)));
    }
    const kit::Rect bounds = root->bounds();
    // Where each slider sits by the fixed offsets, whatever an earlier pass moved.
    std::vector<kit::Rect> natural;
    for (const auto& p : placedSliders_) {
        const kit::Rect f = frameOf(*p.slider);
        // This undoes any earlier lift: with offset -20 and a current constant of -35 (a lift of
        // 15), the natural top is the current top + 15.
        natural.push_back({bounds.minX() + 40, f.minY() + p.offsetY - p.centreY->constant(), bounds.size.width - 80, f.size.height});
    }
    const kit::Rect row = frameOf(*clrBtnsSV_);
    std::array<double, 4> lift{};
    for (std::size_t i = 0; i < placedSliders_.size(); ++i) {
        auto& l = lift[static_cast<std::size_t>(placedSliders_[i].band - 1)];
        // A band rises by the largest overlap of any of its sliders with the row: a slider bottom
        // at 510 over a row top at 500 lifts the band by 10.
        if (natural[i].intersects(row)) l = std::max(l, natural[i].maxY() - row.minY());
    }
    for (std::size_t i = 0; i < placedSliders_.size(); ++i) {
        const auto& p = placedSliders_[i];
        const double dy = lift[static_cast<std::size_t>(p.band - 1)];
        const kit::Rect f = natural[i].offsetBy(0, -dy);
        double left = 40, right = 40;
        for (const auto& b : buttons) {
            // Buttons that do not overlap the slider's height are ignored.
            if (b.maxY() <= f.minY() || b.minY() >= f.maxY()) continue;
            // A button left of the slider's centre pushes the left inset out to its right edge,
            // for example to 85 for a button ending at x 85; the insets never drop below 40.
            if (b.midX() < f.midX()) left = std::max(left, b.maxX() - bounds.minX());
            else right = std::max(right, bounds.maxX() - b.minX());
        }
        // All sliders of a band get the same lift, so they keep their spacing.
        p.centreY->setConstant(p.offsetY - dy);
        p.left->setConstant(left);
        p.right->setConstant(right);
    }
}

void DcwEditCcVC::setSliderStartValues() {
    // The sliders jump to their start values with no animation.
    kit::View::performWithoutAnimation([&] {
        for (int k = 1; k <= 4; ++k) {
            const auto i = static_cast<std::size_t>(k - 1);
            if (isClassic) {
                // Classic bands use their stored components. Other bands take the HSB components
                // of their colour, and bands with no colour keep the slider default of 1.
                saturationSlider(k)->setValue(static_cast<float>(classicColors[i].saturation));
                brightnessSlider(k)->setValue(static_cast<float>(classicColors[i].brightness));
            } else if (colors_[i]) {
                const auto hsb = colour::hsbComponents(*colors_[i]);
                saturationSlider(k)->setValue(static_cast<float>(hsb.saturation));
                brightnessSlider(k)->setValue(static_cast<float>(hsb.brightness));
            }
        }
    });
}

void DcwEditCcVC::addColorViewShadows() {
    const int n = count();
    // Only bands 2 to n get a shadow.
    for (int k = 2; k <= std::min(n, 4); ++k) app::addShadowLayer(*colorViews_[static_cast<std::size_t>(k - 1)]);
}

void DcwEditCcVC::updateColorBySliders(int n) {
    const auto i = static_cast<std::size_t>(n - 1);
    const double h0 = isClassic ? classicOriginalHues_[i] : colour::hsbComponents(originalColors_[i]).hue;
    double h = h0 + hueSlider()->value();
    // The hue wraps into 0 to 1: a base of 0.9 with +0.3 gives 0.2, and 0.1 with -0.4 gives 0.7.
    // One correction is enough, since the base is in 0 to 1 and the offset in -0.5 to 0.5.
    if (h > 1) h -= 1;
    if (h < 0) h += 1;
    const double s = saturationSlider(n)->value(), b = brightnessSlider(n)->value();
    // setColor also refreshes the grey-value buttons.
    setColor(n, isClassic ? shadeOf(colour::ryb(h, b, s), classicColors[i].shade) : kit::Color::hsb(h, s, b, 1));
    paintColorViews();
    updateColorLabels();
    tintControls();
}

void DcwEditCcVC::updateColors() {
    // All four bands are recomputed, each repainting and retinting, including bands that are not
    // shown.
    for (int n = 1; n <= 4; ++n) updateColorBySliders(n);
}

void DcwEditCcVC::moveUp(int band) {
    haptic();
    const auto a = static_cast<std::size_t>(band - 2), b = static_cast<std::size_t>(band - 1);
    // In classic mode only the hues trade places; the shade used for each band stays with its
    // position.
    if (isClassic) std::swap(classicOriginalHues_[a], classicOriginalHues_[b]);
    else std::swap(originalColors_[a], originalColors_[b]);
    // The slider values are swapped along with the bases, so updateColors rebuilds the two colours
    // in swapped places.
    kit::View::performWithoutAnimation([&] {
        const float sa = saturationSlider(band - 1)->value(), sb = saturationSlider(band)->value();
        saturationSlider(band - 1)->setValue(sb);
        saturationSlider(band)->setValue(sa);
        const float ba = brightnessSlider(band - 1)->value(), bb = brightnessSlider(band)->value();
        brightnessSlider(band - 1)->setValue(bb);
        brightnessSlider(band)->setValue(ba);
    });
    updateColors();
}

void DcwEditCcVC::updateValueButtons() {
    const int n = count();
    for (int k = 1; k <= std::min(n, 4); ++k) {
        const auto& button = valueButtons_[static_cast<std::size_t>(k - 1)];
        const auto& c = colors_[static_cast<std::size_t>(k - 1)];
        // Buttons that are not made, not on screen or have no colour are skipped.
        if (!button || !button->superview() || !c) continue;
        button->layer()->setBackgroundColor(colour::grayscaled(*c, colour::GrayscalingMode::lightness));
    }
}

void DcwEditCcVC::valueButtonPressed(int tag) {
    // Tags outside 1 to 4 are ignored.
    if (tag < 1 || tag > 4) return;
    const auto& button = valueButtons_[static_cast<std::size_t>(tag - 1)];
    if (!button) return;
    // The copied value is the grey shown as the button's background, not the band's colour.
    if (const auto& grey = button->layer()->backgroundColor()) app::copyColorToClipboard(colour::hexString(*grey));
}

void DcwEditCcVC::colorLblTapped(int n) {
    const auto& c = colors_[static_cast<std::size_t>(n - 1)];
    if (c) app::copyColorToClipboard(colour::hexString(*c));
}

void DcwEditCcVC::saveColorCombination() {
    colour::ColorCombination combination;
    combination.numberOfColors = count();
    combination.tag = "custom";
    combination.isLiked = false;
    combination.color1 = colors_[0];
    combination.color2 = colors_[1];
    combination.color3 = colors_[2];
    combination.color4 = colors_[3];
    combination.id = -1;
    app::saveCustomCombination(combination);
}

std::vector<kit::Color> DcwEditCcVC::shownColors() const {
    const int n = count();
    if (n < 1 || n > 4) return {};
    std::vector<kit::Color> out;
    // Within the count, a missing colour is reported as white.
    for (int k = 0; k < n; ++k) out.push_back(colors_[static_cast<std::size_t>(k)].value_or(kit::Color::whiteColor()));
    return out;
}

void DcwEditCcVC::moreTapped() {
    haptic();
    auto alert = kit::AlertController::make(tr("More") + ":", "");
    std::weak_ptr<kit::ViewController> weakSelf = weak_from_this();
    // act wraps a member function in an alert handler that runs it only while the screen is still
    // alive.
    auto act = [this, weakSelf](void (DcwEditCcVC::*method)()) {
        return [this, weakSelf, method](kit::AlertAction&) {
            if (weakSelf.lock()) (this->*method)();
        };
    };
    alert->addAction(kit::AlertAction::make(tr("Preview as chart"), kit::AlertActionStyle::defaultStyle,
                                            act(&DcwEditCcVC::openChartPreview)));
    alert->addAction(kit::AlertAction::make(tr("Copy hex array"), kit::AlertActionStyle::defaultStyle,
                                            act(&DcwEditCcVC::copyHexArray)));
    alert->addAction(kit::AlertAction::make(tr("Save as image"), kit::AlertActionStyle::defaultStyle,
                                            act(&DcwEditCcVC::openCcImage)));
    alert->addAction(kit::AlertAction::make(tr("Cancel")));
    presentViewController(alert, true);
}

void DcwEditCcVC::openWithColors(const char* identifier) {
    auto screen = kit::Storyboard::named("Main")->instantiateViewController(identifier);
    auto receiver = std::dynamic_pointer_cast<ColorsReceiver>(screen);
    // A screen that is not a ColorsReceiver is not opened.
    if (!receiver) return;
    auto colours = shownColors();
    // The opened screen always gets at least one colour.
    if (colours.empty()) colours = {kit::Color::whiteColor()};
    receiver->setColors(colours);
    if (auto nav = navigationController()) nav->pushViewController(screen, true);
}

void DcwEditCcVC::openChartPreview() { openWithColors("PieChartVC"); }

void DcwEditCcVC::openCcImage() {
    // An image is made only for 2 to 4 colours.
    if (count() < 2 || count() > 4) return;
    openWithColors("CcImageVC");
}

void DcwEditCcVC::copyHexArray() {
    const auto colours = shownColors();
    if (colours.empty()) return;
    // For two colours the text is [#A,#B], where A and B are their hexString results.
    std::string text = "[#" + colour::hexString(colours[0]);
    for (std::size_t i = 1; i < colours.size(); ++i) text += ",#" + colour::hexString(colours[i]);
    text += "]";
    app::copyTextToClipboard(text);
}

} // namespace wheels
