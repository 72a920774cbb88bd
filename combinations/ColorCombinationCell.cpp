/*
 * A card that shows a colour combination as stacked coloured bands, each captioned with its colour
 * code, with gestures and a menu to act on those colours. setupViews builds the parts that last
 * for the card's lifetime: the rounded background, the more button's dot, and every gesture
 * recogniser, each holding the cell only weakly. configure must come after it; it rebuilds the
 * bands and labels for each combination and attaches the recognisers to them, and it is called
 * again whenever the card is reused. The handlers read colours back from the bands' backgrounds or
 * the stored combination and pass them to the clipboard, the saved colours, the store or screens
 * pushed on the owning screen's navigation controller, which is held weakly and may already be
 * gone.
 */
#include "combinations/ColorCombinationCell.h"

#include "app/AppDelegate.h"
#include "app/storage/StoreNotices.h"
#include "app/storage/DataModel.h"
#include "app/storage/SaveHelpers.h"
#include "app/ui/DeleteQuestion.h"
#include "app/ui/Ext.h"
#include "app/ui/Haptic.h"
#include "app/ui/Strings.h"
#include "colour/ColorCodeText.h"
#include "colour/HexText.h"
#include "combinations/CcImageVC.h"
#include "kit/base/Make.h"
#include "kit/layout/Constraint.h"
#include "kit/runtime/NotificationCenter.h"
#include "kit/text/CaseMapping.h"
#include "kit/ui/AlertController.h"
#include "kit/ui/Label.h"
#include "kit/ui/Layer.h"
#include "kit/ui/LongPressGesture.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/SwipeGesture.h"
#include "kit/ui/TapGesture.h"
#include "kit/ui/ViewController.h"
#include "tools/LightVC.h"
#include "tools/ToolOverlays.h"
#include "wheels/ScreenParts.h"
#include "wheels/digital/DcwEditCcVC.h"

namespace combinations {
namespace {

using Constraint = kit::layout::Constraint;

// A band that keeps its top-edge shadow at its own size: the card gets its frame after configure.
class BandView : public kit::View {
public:
    // Set only on the second and later bands, so the first band has no shadow to fit.
    std::shared_ptr<kit::Layer> shadow;
    void layoutSubviews() override {
        // The shadow is sized from bounds on every layout pass, because when configure attaches it
        // the band has no final frame yet.
        if (shadow) fitShadowLayer(*shadow, bounds().size);
    }
};

// Maps a band number from 1 to 4 to that slot of the combination; any other k gives no colour.
std::optional<kit::Color> colorAt(const colour::ColorCombination& c, int k) {
    switch (k) {
    case 1: return c.color1;
    case 2: return c.color2;
    case 3: return c.color3;
    case 4: return c.color4;
    default: return std::nullopt;
    }
}

} // namespace

// Heights in points of the bands from top to bottom; each set adds up to 320, e.g. 190 + 130 or
// 120 + 80 + 60 + 60. Any other count gives an empty set, and configure then shows one band that
// fills the card.
std::vector<double> bandHeights(int numberOfColors) {
    switch (numberOfColors) {
    case 2: return {190, 130};
    case 3: return {140, 90, 90};
    case 4: return {120, 80, 60, 60};
    default: return {};
    }
}

void ColorCombinationCell::setupViews() {
    // The background view below carries the same radius, so its clipping and border follow the
    // card's outline.
    layer()->setCornerRadius(20);  // the card's own corners, for the focus ring to follow
    bgView = kit::make<kit::View>();
    bgView->setBackgroundColor(kit::Color::whiteColor());
    bgView->layer()->setCornerRadius(20);
    bgView->setClipsToBounds(true);
    bgView->layer()->setBorderWidth(1);
    bgView->layer()->setBorderColor(kit::Color::blackColor());
    addSubview(bgView);
    app::anchor(*bgView, topAnchor(), leftAnchor(), bottomAnchor(), rightAnchor());

    moreView = kit::make<kit::View>();
    auto dot = kit::make<kit::View>();
    dot->setBackgroundColor(kit::Color::gray(1, 0.2));
    dot->layer()->setCornerRadius(3);
    moreView->addSubview(dot);
    // A 6×6 dot centred in the more button; its radius of 3 makes it round.
    app::anchorWithCenter(*dot, std::nullopt, std::nullopt, std::nullopt, std::nullopt, moreView->centerXAnchor(),
                          moreView->centerYAnchor(), 0, 0, 0, 0, 6, 6);

    // shared_from_this means the cell must already be owned by a shared_ptr when this runs, so
    // setupViews cannot be called from the constructor.
    std::weak_ptr<ColorCombinationCell> weak = std::static_pointer_cast<ColorCombinationCell>(shared_from_this());
    // Wraps a handler so each recogniser keeps only a weak reference to the cell; if the cell has
    // been destroyed, the gesture does nothing.
    const auto act = [weak](auto f) {
        return [weak, f](kit::GestureRecognizer& g) {
            if (auto cell = weak.lock()) f(*cell, g);
        };
    };
    // Index i holds the recognisers for band k = i + 1, so each handler knows which band's colour
    // to use.
    for (int k = 1; k <= 4; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        longPressGestureView[i] = kit::make<kit::LongPressGesture>(act([k](ColorCombinationCell& c, kit::GestureRecognizer& g) {
            // One save per press: the press also reports its end.
            if (g.state() == kit::GestureRecognizer::State::began) c.saveToSingle(k);
        }));
        // The press must be held for 0.7 s before it begins and saves.
        longPressGestureView[i]->setMinimumPressDuration(0.7);
        tapGestureView[i] = kit::make<kit::TapGesture>(act([k](ColorCombinationCell& c, kit::GestureRecognizer&) { c.saveToBuffer(k); }));
        rightSwipeGestureView[i] = kit::make<kit::SwipeGesture>(
            act([k](ColorCombinationCell& c, kit::GestureRecognizer&) { c.openInDcwColor(k); }));
        rightSwipeGestureView[i]->setDirection(kit::SwipeDirection::right);
    }
    // The left swipe is attached to the whole card, not to a band, and asks before deleting.
    leftSwipeGesture = kit::make<kit::SwipeGesture>(act([](ColorCombinationCell& c, kit::GestureRecognizer&) { c.getRidOfCombination(); }));
    leftSwipeGesture->setDirection(kit::SwipeDirection::left);
    moreTapGesture = kit::make<kit::TapGesture>(act([](ColorCombinationCell& c, kit::GestureRecognizer&) { c.moreTapped(); }));
}

// Detaches the recognisers from the current bands before configure replaces them. Each of the four
// sets is removed from every band; slots that are still empty on the first configure are skipped.
void ColorCombinationCell::clearRecognizers() {
    removeGestureRecognizer(leftSwipeGesture.get());
    moreView->removeGestureRecognizer(moreTapGesture.get());
    for (auto& band : views) {
        if (!band) continue;
        for (std::size_t i = 0; i < 4; ++i) {
            band->removeGestureRecognizer(longPressGestureView[i].get());
            band->removeGestureRecognizer(tapGestureView[i].get());
            band->removeGestureRecognizer(rightSwipeGestureView[i].get());
        }
    }
}

void ColorCombinationCell::configure(const colour::ColorCombination& combination,
                                     const std::shared_ptr<kit::ViewController>& screen) {
    colorCombId = combination.id;
    // viewController is a weak reference, so the card never keeps its screen alive; every use
    // first locks it.
    viewController = screen;
    colorCombination = combination;
    numberOfColors = combination.numberOfColors;

    // A reused card drops the bands, labels and recognisers of its previous combination.
    clearRecognizers();
    // Only the bands that were added to the background are removed. The four band views and labels
    // are then always made fresh, including those this combination will not show.
    for (auto& band : shownBands_) band->removeFromSuperview();
    shownBands_.clear();
    for (std::size_t i = 0; i < 4; ++i) {
        views[i] = kit::make<BandView>();
        labels[i] = kit::make<kit::Label>();
        labels[i]->setTextColor(kit::Color::whiteColor());
        labels[i]->setFont(app::Fonts::lightFont18());
        labels[i]->setTextAlignment(kit::TextAlignment::center);
        labels[i]->setTranslatesAutoresizingMaskIntoConstraints(false);
    }

    const auto heights = bandHeights(numberOfColors);
    // A count other than 2, 3 or 4 shows a single band. For example, a count of 3 gives n = 3,
    // with bands of 140, 90 and 90 points.
    const int n = heights.empty() ? 1 : static_cast<int>(heights.size());
    for (int k = 1; k <= n; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        auto& band = views[i];
        const auto c = colorAt(combination, k);
        if (c) band->setBackgroundColor(*c);
        labels[i]->setText(colour::colorCodeString(c));
        // The caption colour is chosen from the band colour, so the code text stays readable on
        // it; with no colour it is white.
        labels[i]->setTextColor(c ? captionColor(*c) : kit::Color::whiteColor());
        bgView->addSubview(band);
        shownBands_.push_back(band);
        if (n == 1) {
            // A single band fills the whole card and gets no height, no shadow and no neighbour.
            app::anchor(*band, bgView->topAnchor(), bgView->leftAnchor(), bgView->bottomAnchor(), bgView->rightAnchor());
            continue;
        }
        // Each band below the first hangs from the bottom of the band above it, so the bands stack
        // in order without gaps.
        const auto top = k == 1 ? bgView->topAnchor() : views[i - 1]->bottomAnchor();
        app::anchor(*band, top, bgView->leftAnchor(), std::nullopt, bgView->rightAnchor(), 0, 0, 0, 0, 0,
                    heights[i]);
        // The last band is also pinned to the card's bottom, so the stack reaches the bottom edge.
        if (k == n) Constraint::activate({band->bottomAnchor().equalTo(bgView->bottomAnchor())});
        if (k >= 2) {
            // The cast is valid because every entry in views was made as a BandView above.
            auto* shadowed = static_cast<BandView*>(band.get());
            shadowed->shadow = app::makeShadowLayer(*band);
            band->layer()->addSublayer(shadowed->shadow);
        }
    }
    for (std::size_t i = 0; i < 4; ++i) {
        // All four labels are placed and centred, including those of bands that are not shown;
        // those labels never appear.
        views[i]->addSubview(labels[i]);
        Constraint::activate({labels[i]->centerXAnchor().equalTo(views[i]->centerXAnchor()),
                              labels[i]->centerYAnchor().equalTo(views[i]->centerYAnchor())});
    }

    moreView->removeFromSuperview();
    // The more button appears on every card whose colour count is not 1, including counts that
    // fall back to a single band.
    if (numberOfColors != 1) {
        bgView->addSubview(moreView);
        app::anchor(*moreView, bgView->topAnchor(), std::nullopt, std::nullopt, bgView->rightAnchor(), 0, 0, 0, 0, 30, 30);
    }

    // On a single-colour card no long press is attached, so the press that saves a colour is not
    // offered there.
    if (numberOfColors != 1)
        for (std::size_t i = 0; i < 4; ++i) views[i]->addGestureRecognizer(longPressGestureView[i]);
    addGestureRecognizer(leftSwipeGesture);
    for (std::size_t i = 0; i < 4; ++i) views[i]->addGestureRecognizer(tapGestureView[i]);
    moreView->addGestureRecognizer(moreTapGesture);
    for (std::size_t i = 0; i < 4; ++i) views[i]->addGestureRecognizer(rightSwipeGestureView[i]);
    for (std::size_t i = 0; i < 4; ++i) {
        // Each recogniser delays touch delivery to its view until it has decided, so taps, presses
        // and swipes do not also reach the views underneath.
        longPressGestureView[i]->setDelaysTouchesBegan(true);
        tapGestureView[i]->setDelaysTouchesBegan(true);
        rightSwipeGestureView[i]->setDelaysTouchesBegan(true);
    }
    leftSwipeGesture->setDelaysTouchesBegan(true);
    moreTapGesture->setDelaysTouchesBegan(true);
}

void ColorCombinationCell::saveToBuffer(int k) {
    // The colour comes from the band's background, so a band whose slot had no colour copies
    // nothing; the hex text or nothing is passed on.
    const auto c = views[static_cast<std::size_t>(k - 1)]->backgroundColor();
    app::copyColorToClipboard(c ? std::optional<std::string>(colour::hexString(*c)) : std::nullopt);
}

void ColorCombinationCell::saveToSingle(int k) {
    app::saveSingleColor(views[static_cast<std::size_t>(k - 1)]->backgroundColor());
}

void ColorCombinationCell::openInDcwColor(int k) {
    // The swipe opens the wheel only when swipeRight_.take() allows it; otherwise it is ignored.
    if (!swipeRight_.take()) return;
    auto screen = viewController.lock();
    // If the screen is gone, no navigation controller is passed and the wheel gets null.
    openInDigitalWheel(views[static_cast<std::size_t>(k - 1)]->backgroundColor(),
                       screen ? screen->navigationController().get() : nullptr);
}

void ColorCombinationCell::getRidOfCombination() { confirmDelete(); }

void ColorCombinationCell::confirmDelete() {
    // Combinations tagged "abstract" or "digital" cannot be deleted; the left swipe does nothing
    // on them.
    if (colorCombination && (colorCombination->tag == "abstract" || colorCombination->tag == "digital")) return;
    auto screen = viewController.lock();
    if (colorCombId == -1 || !screen) return;
    using app::Strings::text;
    std::weak_ptr<ColorCombinationCell> weak = std::static_pointer_cast<ColorCombinationCell>(shared_from_this());
    // The id is captured when the question is asked, so a card reused for another combination
    // before the answer still deletes the one that was shown.
    const auto id = colorCombId;
    screen->presentViewController(app::makeDeleteQuestion(text("Delete"), text("Do you want to delete this combination?"),
                                                          [weak, id] {
                                                              if (auto cell = weak.lock()) cell->deleteCombination(id);
                                                          }),
                                  true);
}

void ColorCombinationCell::deleteCombination(std::int32_t id) {
    auto& delegate = app::delegate();
    auto context = delegate.persistentContainer().viewContext();
    auto request = app::CustomColorCombination::fetchRequest();
    request.predicate = kit::Predicate::format("id = %i", static_cast<std::int64_t>(id));
    request.returnsObjectsAsFaults = false;
    std::optional<kit::StoreError> error;
    // Every record with that id is fetched, so duplicates are all deleted. If the fetch fails, the
    // failure is reported and nothing is deleted, saved or posted; if nothing is found, the
    // context is still saved and the notice still posted.
    const auto found = context->fetch(request, error);
    if (error) return app::reportFetchFailure(*error);
    for (const auto& object : found) context->deleteObject(object);
    delegate.saveContext();
    // The notice tells observers of "distantUpdate" that the stored combinations changed.
    kit::NotificationCenter::defaultCenter().post("distantUpdate");
}

void ColorCombinationCell::moreTapped() { showMoreMenu(); }

void ColorCombinationCell::showMoreMenu() {
    app::lightImpact();
    using app::Strings::text;
    auto alert = kit::AlertController::make(text("More") + ":", "", kit::AlertControllerStyle::alert);
    std::weak_ptr<ColorCombinationCell> weak = std::static_pointer_cast<ColorCombinationCell>(shared_from_this());
    // item captures alert by reference and is used only while this function runs. Each action
    // calls the given member through a weak reference, so an action picked after the card is gone
    // does nothing.
    const auto item = [&](const std::string& title, void (ColorCombinationCell::*effect)()) {
        alert->addAction(kit::AlertAction::make(title, kit::AlertActionStyle::defaultStyle, [weak, effect](kit::AlertAction&) {
            if (auto cell = weak.lock()) ((*cell).*effect)();
        }));
    };
    item(text("Open in editor"), &ColorCombinationCell::openInEditor);
    item(text("Open in") + " " + kit::text::lowercased(text("Light tool")), &ColorCombinationCell::openInLightTool);
    item(text("Save as image"), &ColorCombinationCell::saveAsImage);
    item(text("Add to") + " \"" + text("Liked") + "\"", &ColorCombinationCell::addToLiked);
    item(text("Preview as chart"), &ColorCombinationCell::previewAsChart);
    // Cancel has no handler; it only dismisses the alert.
    alert->addAction(kit::AlertAction::make(text("Cancel"), kit::AlertActionStyle::defaultStyle));
    if (auto screen = viewController.lock()) screen->presentViewController(alert, true);
}

void ColorCombinationCell::pushOnViewController(const std::shared_ptr<kit::ViewController>& screen) {
    auto owner = viewController.lock();
    if (!owner) return;
    // Nothing is pushed if the owning screen is gone or is not inside a navigation controller.
    if (auto nav = owner->navigationController()) nav->pushViewController(screen, true);
}

void ColorCombinationCell::openInEditor() {
    // The editor takes only combinations of two or more colours. All four slots are passed, and
    // numberOfColors tells it how many to use.
    if (!colorCombination || colorCombination->numberOfColors < 2) return;
    auto editor = kit::make<wheels::DcwEditCcVC>();
    editor->numberOfColors = colorCombination->numberOfColors;
    editor->setColor(1, colorCombination->color1);
    editor->setColor(2, colorCombination->color2);
    editor->setColor(3, colorCombination->color3);
    editor->setColor(4, colorCombination->color4);
    editor->withHue = false;
    pushOnViewController(editor);
}

void ColorCombinationCell::openInLightTool() {
    auto light = kit::make<tools::LightVC>();
    light->colorsArray = colorsOfCombination();
    pushOnViewController(light);
}

void ColorCombinationCell::saveAsImage() {
    if (numberOfColors < 2 || numberOfColors > 4) return;
    // The storyboard scene must be a CcImageVC; any other kind is dropped without opening.
    auto screen = std::dynamic_pointer_cast<CcImageVC>(kit::Storyboard::named("Main")->instantiateViewController("CcImageVC"));
    if (!screen) return;
    screen->colors = colorsOfCombination();
    pushOnViewController(screen);
}

void ColorCombinationCell::addToLiked() { app::saveLikedCombination(colorCombination); }

void ColorCombinationCell::previewAsChart() {
    auto screen = kit::Storyboard::named("Main")->instantiateViewController("PieChartVC");
    // Only the chart preview takes the colours; any other scene (or none) is not opened.
    if (!screen) return;
    // If the chart setup declines the scene, a scene that receives colours still gets them and is
    // pushed; otherwise nothing opens.
    if (!tools::setUpChartPreview(*screen, colorsOfCombination(), false)) {
        auto receiver = std::dynamic_pointer_cast<wheels::ColorsReceiver>(screen);
        if (!receiver) return;
        receiver->setColors(colorsOfCombination());
    }
    pushOnViewController(screen);
}

// Gives the combination's colours in slot order. Absent slots are skipped, so three slots with the
// second empty give two colours, and a count outside 1 to 4 gives none.
std::vector<kit::Color> ColorCombinationCell::colorsOfCombination() const {
    std::vector<kit::Color> out;
    if (!colorCombination) return out;
    const int n = colorCombination->numberOfColors;
    if (n < 1 || n > 4) return out;
    for (int k = 1; k <= n; ++k)
        if (auto c = colorAt(*colorCombination, k)) out.push_back(*c);
    return out;
}

} // namespace combinations
