/*
 * Shows saved large combinations as a full-screen panel that slides over a host view, listing only
 * the records that match the panel's type (mixed colours or light colours), with the highest id
 * first. The panel is also the list's data source and delegate, so every row, swipe and selection
 * reads the same `largeCombinations` vector, which each fetch replaces. Views are built in
 * `initialize`, attached to the host in `setupViews` on each show, and torn down when the close
 * animation ends. `shown_` and `closing_` keep a close from running while hidden or twice at once.
 * A left swipe asks before deleting a record, a right swipe opens it as an image, and a tap
 * reports the record and closes the panel.
 */
#include "combinations/LargeCombinationsView.h"

#include "app/AppDelegate.h"
#include "app/storage/StoreNotices.h"
#include "app/ui/DeleteQuestion.h"
#include "app/ui/Ext.h"
#include "app/ui/Haptic.h"
#include "app/ui/Strings.h"
#include "colour/ThemeColors.h"
#include "combinations/CcImageVC.h"
#include "kit/base/Console.h"
#include "combinations/ShownOverlays.h"
#include "combinations/SlidingPanel.h"
#include "kit/base/Make.h"
#include "kit/runtime/DispatchQueue.h"
#include "kit/runtime/NotificationCenter.h"
#include "kit/text/CaseMapping.h"
#include "kit/ui/Assets.h"
#include "kit/ui/Button.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/SwipeGesture.h"
#include "kit/ui/TapGesture.h"
#include "kit/ui/ViewController.h"

#include <algorithm>

namespace combinations {

// Only stores the parts; no views exist yet. `initialize` must run once the object is owned by a
// shared_ptr, since `weak_from_this` is empty before that and the buttons' actions would then do
// nothing.
LargeCombinationsView::LargeCombinationsView(const std::shared_ptr<kit::View>& host,
                                             const std::shared_ptr<kit::ViewController>& controller,
                                             LargeCombinationViewType type)
    : view(host), vc(controller), viewType(type) {}

void LargeCombinationsView::initialize() {
    bgView = kit::make<kit::View>();
    bgView->setBackgroundColor(colour::screenBackgroundColor());
    bgView->setHidden(false);
    bgView->setClipsToBounds(true);
    collectionView = makePanelList();
    // Actions hold the panel weakly: the panel owns the buttons and their closures, so a strong
    // capture would keep the panel alive through itself.
    std::weak_ptr<LargeCombinationsView> weak = weak_from_this();
    closeBtn = kit::make<kit::Button>();
    closeBtn->setImage(kit::Assets::imageNamed("down_btn"), kit::ControlState::normal);
    closeBtn->addTarget(this, "close", kit::ControlEvent::touchDown, [weak](kit::Control&) {
        if (auto s = weak.lock()) s->close();
    });
    infoBtn = app::makeHelpButton();
    infoBtn->addTarget(this, "showInfo", kit::ControlEvent::touchUpInside, [weak](kit::Control&) {
        if (auto s = weak.lock()) s->showInfo();
    });
}

LargeCombinationsView::~LargeCombinationsView() {
    kit::print("ColorMixesView has been deinit.");
    // Drops the notification observer that `setupViews` registers under `this`.
    kit::NotificationCenter::defaultCenter().removeObserver(this);
    if (bgView) bgView->removeFromSuperview();
}

// On a failed fetch the failure is reported and nothing is returned, so callers keep or clear
// their list as they choose. Sorting by id descending turns ids 3, 7, 5 into 7, 5, 3. The stable
// sort keeps fetch order among equal ids. Each type tests one flag, so a record is kept at most
// once.
std::optional<std::vector<app::LargeCombination>> LargeCombinationsView::fetchLargeCombinations() const {
    std::optional<kit::StoreError> error;
    auto objects = app::delegate().persistentContainer().viewContext()->fetch(app::LargeCombination::fetchRequest(), error);
    if (error) {
        app::reportFetchFailure(*error);
        return std::nullopt;
    }
    std::vector<app::LargeCombination> records;
    for (auto& o : objects) records.emplace_back(o);
    std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.id() > b.id(); });
    std::vector<app::LargeCombination> kept;
    for (auto& r : records) {
        if (viewType == LargeCombinationViewType::colorMixes && r.isMixedColor()) kept.push_back(r);
        if (viewType == LargeCombinationViewType::light && r.isLightColors()) kept.push_back(r);
    }
    return kept;
}

void LargeCombinationsView::showLargeCombinations() {
    auto records = fetchLargeCombinations();
    auto host = view.lock();
    // A failed fetch or a vanished host leaves every field unchanged.
    if (!records || !host) return;
    largeCombinations = std::move(*records);
    setupViews();
    shown_ = true;
    // Cleared here so a panel shown again can be closed, even if an earlier close never reached
    // its completion.
    closing_ = false;
    ShownOverlays<LargeCombinationsView>::add(shared_from_this(), view);
    slidePanelIn(bgView, *host, kit::AnimationOptions::none);
}

void LargeCombinationsView::update() {
    // Clears first, so a failed fetch leaves the list empty, unlike `refetchAndReload`, which
    // keeps the old rows.
    largeCombinations.clear();
    auto records = fetchLargeCombinations();
    if (!records) return;
    largeCombinations = std::move(*records);
    std::weak_ptr<LargeCombinationsView> weak = weak_from_this();
    // The reload waits for the main queue and is skipped if the panel is gone by then.
    kit::DispatchQueue::main().async([weak] {
        if (auto s = weak.lock()) s->collectionView->reloadData();
    });
}

void LargeCombinationsView::refetchAndReload() {
    if (auto records = fetchLargeCombinations()) largeCombinations = std::move(*records);
    collectionView->reloadData();
}

void LargeCombinationsView::setupViews() {
    auto host = view.lock();
    if (!host) return;
    // Everything is detached and the observer removed first, so showing the panel again does not
    // stack duplicate subviews or a second observer.
    bgView->removeFromSuperview();
    closeBtn->removeFromSuperview();
    collectionView->removeFromSuperview();
    auto& center = kit::NotificationCenter::defaultCenter();
    center.removeObserver(this);
    std::weak_ptr<LargeCombinationsView> weak = weak_from_this();
    center.addObserver("updateLargeCombinationView", nullptr, [weak](const kit::Notification&) {
        if (auto s = weak.lock()) s->update();
    }, this);
    // A new tap recognizer is made on each show; the close completion removes the previous one
    // from the button.
    closeTGR = kit::make<kit::TapGesture>([weak](kit::GestureRecognizer&) {
        if (auto s = weak.lock()) s->close();
    });
    closeBtn->addGestureRecognizer(closeTGR);
    bgView->setEscapeAction([weak] {
        if (auto s = weak.lock()) s->close();
    });
    collectionView->setAlwaysBounceVertical(true);
    collectionView->setDataSource(std::static_pointer_cast<kit::CollectionViewDataSource>(shared_from_this()));
    collectionView->setDelegate(std::static_pointer_cast<kit::CollectionViewDelegate>(shared_from_this()));
    // Registered before the list can ask for cells, so `cellForItemAt` can dequeue
    // `LargeCombinationCell`s by `cellId`.
    collectionView->registerCellClass<LargeCombinationCell>(cellId);

    host->addSubview(bgView);
    app::anchor(*bgView, host->topAnchor(), host->leftAnchor(), host->bottomAnchor(), host->rightAnchor());
    bgView->addSubview(closeBtn);
    app::anchor(*closeBtn, bgView->topAnchor(), host->leftAnchor(), std::nullopt, std::nullopt, 40, 0, 0, 0, 40, 30);
    bgView->addSubview(collectionView);
    app::anchor(*collectionView, closeBtn->bottomAnchor(), bgView->leftAnchor(), bgView->bottomAnchor(),
                bgView->rightAnchor(), 20);
    infoBtn->removeFromSuperview();
    bgView->addSubview(infoBtn);
    app::anchorWithCenter(*infoBtn, std::nullopt, std::nullopt, std::nullopt, host->rightAnchor(), std::nullopt,
                          closeBtn->centerYAnchor(), 0, 0, 0, 0, 45, 40);
}

void LargeCombinationsView::close() {
    // The close button reports both its touch-down and its tap: the overlay closes once.
    if (!shown_ || closing_) return;
    // Set before the animation, so a second trigger during the slide returns early.
    closing_ = true;
    app::lightImpact();
    auto host = view.lock();
    std::weak_ptr<LargeCombinationsView> weak = weak_from_this();
    // Teardown waits for the slide to end. If the panel is freed first, none of it runs. A gone
    // host passes a null pointer.
    slidePanelOut(bgView, host.get(), kit::AnimationOptions::none, [weak] {
        auto s = weak.lock();
        if (!s) return;
        if (s->closeTGR) s->closeBtn->removeGestureRecognizer(s->closeTGR.get());
        s->bgView->removeFromSuperview();
        // Clearing the rows and resetting both flags lets the next `showLargeCombinations` start
        // from an empty panel.
        s->largeCombinations.clear();
        if (s->infoView) s->infoView->closeInfo();
        s->shown_ = false;
        s->closing_ = false;
        ShownOverlays<LargeCombinationsView>::remove(s.get());
    });
}

void LargeCombinationsView::showInfo() {
    app::lightImpact();
    // The info view is built once, on first use; later calls only toggle it. If the host is gone
    // at that point, nothing is shown.
    if (!infoView) {
        using app::Strings::text;
        const std::string body = "\n" + text("Swipe left") + " - " + kit::text::lowercased(text("Delete")) + "\n\n" +
                                 text("Swipe right") + " - " + kit::text::lowercased(text("Save as image"));
        auto host = view.lock();
        if (!host) return;
        infoView = kit::make<app::InfoView>(host, closeBtn, std::nullopt,
                                            app::makeInfoAttributedText(text("How to use"), body, false), false, 30);
        infoView->infoViewDelegate = std::static_pointer_cast<app::InfoViewDelegate>(shared_from_this());
    }
    infoView->toggleInfo();
}

void LargeCombinationsView::handleLeftSwipe(const LargeCombinationCell& cell) {
    auto path = collectionView->indexPathForCell(cell);
    auto controller = vc.lock();
    if (!path || !controller) return;
    using app::Strings::text;
    std::weak_ptr<LargeCombinationsView> weak = weak_from_this();
    // The row index is captured, not the record, so the delete acts on whatever sits at that row
    // when the user confirms.
    const auto at = *path;
    controller->presentViewController(app::makeDeleteQuestion(text("Delete") + "?", "",
                                                              [weak, at] {
                                                                  if (auto s = weak.lock()) s->deleteLargeCombination(at);
                                                              }),
                                      true);
}

void LargeCombinationsView::deleteLargeCombination(const kit::IndexPath& path) {
    const auto row = static_cast<std::size_t>(path.row());
    // The path can be stale by confirmation time, so an out-of-range row deletes nothing.
    if (row >= largeCombinations.size()) return;
    auto& delegate = app::delegate();
    delegate.persistentContainer().viewContext()->deleteObject(largeCombinations[row].object());
    delegate.saveContext();
    // Refetched from the store after saving, so the rows match what remains.
    refetchAndReload();
}

void LargeCombinationsView::handleRightSwipe(const LargeCombinationCell& cell) {
    auto path = collectionView->indexPathForCell(cell);
    if (!path) return;
    const auto row = static_cast<std::size_t>(path->row());
    if (row >= largeCombinations.size()) return;
    const auto& record = largeCombinations[row];
    // Only a storyboard screen of type `CcImageVC` is pushed; any other result stops here.
    auto screen = std::dynamic_pointer_cast<CcImageVC>(kit::Storyboard::named("Main")->instantiateViewController("CcImageVC"));
    if (!screen) return;
    screen->colors = largeCombinationColors(record, viewType);
    // Only light combinations carry their name to the image screen.
    if (viewType == LargeCombinationViewType::light) screen->name = record.name();
    auto controller = vc.lock();
    if (!controller) return;
    // Without a navigation controller the screen is built but never shown.
    if (auto nav = controller->navigationController()) nav->pushViewController(screen, true);
}

int LargeCombinationsView::numberOfItemsInSection(kit::CollectionView&, int) {
    // One row per kept record; the section index is ignored.
    return static_cast<int>(largeCombinations.size());
}

std::shared_ptr<kit::CollectionViewCell> LargeCombinationsView::cellForItemAt(kit::CollectionView& list,
                                                                             const kit::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<LargeCombinationCell>(list.dequeueReusableCell(cellId, path));
    // A cell of another type gets an empty placeholder instead of a configured one.
    if (!cell) return kit::make<kit::CollectionViewCell>();
    // The row is in range because `numberOfItemsInSection` reports the list's size.
    cell->configure(largeCombinations[static_cast<std::size_t>(path.row())], path.row(), vc.lock(), viewType);
    if (!cell->swipesInstalled) {
        // One pair per cell, however often it is reused, so that a swipe acts once.
        std::weak_ptr<LargeCombinationsView> weak = weak_from_this();
        std::weak_ptr<LargeCombinationCell> weakCell = cell;
        for (auto direction : {kit::SwipeDirection::left, kit::SwipeDirection::right}) {
            // The cell owns the gesture, which owns this closure, so both panel and cell are held
            // weakly. The swipe looks up the cell's current row, so a reused cell acts on the
            // record it shows now.
            auto swipe = kit::make<kit::SwipeGesture>([weak, weakCell, direction](kit::GestureRecognizer&) {
                auto s = weak.lock();
                auto c = weakCell.lock();
                if (!s || !c) return;
                if (direction == kit::SwipeDirection::left)
                    s->handleLeftSwipe(*c);
                else
                    s->handleRightSwipe(*c);
            });
            swipe->setDirection(direction);
            cell->addGestureRecognizer(swipe);
        }
        cell->swipesInstalled = true;
    }
    return cell;
}

std::optional<kit::Size> LargeCombinationsView::sizeForItemAt(kit::CollectionView&, const kit::IndexPath&) {
    // Each row spans the panel's width at a fixed height of 70.
    return kit::Size{bgView->frame().width(), 70};
}

void LargeCombinationsView::didSelectItemAt(kit::CollectionView&, const kit::IndexPath& path) {
    const auto row = static_cast<std::size_t>(path.row());
    if (row < largeCombinations.size()) {
        // Copied, so the callback holds its own record even if the list is cleared or refetched
        // while it runs.
        const auto record = largeCombinations[row];
        // A set `colorMixesViewDelete` takes precedence; `didSelect` is used only when it is
        // absent.
        if (auto host = colorMixesViewDelete.lock())
            host->largeCombinationsViewDidSelect(record);
        else if (didSelect)
            didSelect(record);
    }
    // Closes even when the row is out of range and nothing was reported.
    close();
}

std::shared_ptr<LargeCombinationsView> openLargeCombinations(const std::shared_ptr<kit::ViewController>& host,
                                                             LargeCombinationViewType viewType,
                                                             std::function<void(const app::LargeCombination&)> picked) {
    // The panel covers the controller's own view. `picked` is stored before the panel is shown, so
    // any selection made after showing reaches it.
    auto overlay = kit::make<LargeCombinationsView>(host->view(), host, viewType);
    overlay->didSelect = std::move(picked);
    overlay->showLargeCombinations();
    return overlay;
}

} // namespace combinations
