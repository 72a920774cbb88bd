/*
 * Shows a list of user-chosen colours as they would look under a chosen light type at a chosen
 * intensity, with controls to add, remove, save and restore such lists. The colour list, the light
 * type and the power value are the shared state; every change to any of them reloads the
 * collection view, whose cells each compute their colour from all three. Controls are created in
 * viewDidLoad, laid out and wired in buildUI, then filled from stored defaults; viewWillDisappear
 * stores the chosen light by name for the next visit. A tappable button opens a table of light
 * types drawn over the top of the screen, and choosing a row applies that light and closes the
 * table.
 */
#include "tools/LightVC.h"

#include "app/AppDelegate.h"
#include "app/SavedData.h"
#include "app/storage/DataModel.h"
#include "app/storage/SaveHelpers.h"
#include "app/settings/BackNavigation.h"
#include "app/ui/Ext.h"
#include "app/ui/ScreenType.h"
#include "app/ui/Strings.h"
#include "colour/HexText.h"
#include "colour/ThemeColors.h"
#include "colour/library/ColorLibrary.h"
#include "kit/base/Make.h"
#include "kit/layout/Constraint.h"
#include "kit/store/Defaults.h"
#include "kit/ui/AlertController.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/Slider.h"
#include "kit/ui/TapGesture.h"
#include "kit/ui/TextField.h"
#include "tools/ColorGroupVC.h"
#include "tools/ColorImportSheet.h"
#include "tools/ToolColorCell.h"
#include "tools/ToolOverlays.h"
#include "tools/ToolUi.h"

#include <algorithm>
#include <cmath>

namespace tools {
namespace {

// Reuse identifier registered for ToolColorCell in buildUI and dequeued in cellForItemAt; both
// uses must name the same string.
constexpr const char* cellId = "cellId";
// Shared by the table's row height, the row label's height and the default height of the whole
// list, so rows and list stay in step.
constexpr double dropdownRowHeight = 50;

// A row of the light list: the shown name, centred.
class DropdownCell : public kit::TableViewCell {
public:
    // Builds the label and centres it in the content view; the cell itself is clear while the
    // content view takes the panel colour, so rows blend into the table's own panel background.
    void initialize() {
        titleLabel = kit::make<kit::Label>();
        titleLabel->setTextAlignment(kit::TextAlignment::center);
        titleLabel->setFont(kit::Font::system(18));
        titleLabel->setTextColor(kit::Color::whiteColor());
        auto content = contentView();
        content->addSubview(titleLabel);
        titleLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
        kit::layout::Constraint::activate({titleLabel->centerXAnchor().equalTo(content->centerXAnchor()),
                                           titleLabel->centerYAnchor().equalTo(content->centerYAnchor()),
                                           titleLabel->heightAnchor().equalToConstant(dropdownRowHeight)});
        setBackgroundColor(kit::Color::clearColor());
        content->setBackgroundColor(colour::panelBackgroundColor());
        content->setClipsToBounds(true);
    }
    // Text is set per row in cellForRowAt from the light type at that row.
    std::shared_ptr<kit::Label> titleLabel;
};

// Two screen sizes get a fixed list height; any other screen gets room for every light row, for
// instance 12 light types at 50 points each give 600.
double dropdownHeight() {
    const auto description = app::screenTypeDescription(app::screenType());
    if (description == "iPhone 5, iPhone 5s, iPhone 5c or iPhone SE") return 510;
    if (description == "iPhone 6, iPhone 6S, iPhone 7 or iPhone 8") return 630;
    return dropdownRowHeight * static_cast<double>(allLightTypes.size());
}

} // namespace

LightVC::LightVC() = default;

// Gives one hex string per stored colour, in list order.
std::vector<std::string> LightVC::hexColors() const {
    std::vector<std::string> out;
    out.reserve(colorsArray.size());
    for (const auto& c : colorsArray) out.push_back(colour::hexString(c));
    return out;
}

// Order matters: the label must exist before updateIntensityLabel writes to it, buildUI anchors to
// the controls made here, and loadColorBuffer and restoreLightType use the buffer button, dropdown
// button and collection view that exist only after buildUI.
void LightVC::viewDidLoad() {
    dropdownButton = kit::make<kit::Button>();
    dropdownButton->setTitleColor(kit::Color::whiteColor());
    dropdownButton->titleLabel()->setFont(kit::Font::system(18));
    dropdownButton->setBackgroundColor(kit::Color::grayColor());
    dropdownButton->layer()->setCornerRadius(25);
    dropdownMenu = kit::make<kit::TableView>();
    dropdownMenu->setBackgroundColor(colour::panelBackgroundColor());
    dropdownMenu->layer()->setCornerRadius(25);
    dropdownMenu->setSeparatorStyle(kit::TableViewSeparatorStyle::singleLine);
    dropdownMenu->setRowHeight(dropdownRowHeight);
    dropdownMenu->setHidden(true);
    intensityLabel = kit::make<kit::Label>();
    intensityLabel->setTextAlignment(kit::TextAlignment::center);
    intensityLabel->setFont(kit::Font::system(18));
    intensityLabel->setTextColor(kit::Color::whiteColor());
    updateIntensityLabel();
    colorsCollectionView = makeColorsCollectionView();

    buildUI();
    loadColorBuffer();
    restoreLightType();
}

// The light is stored by its plain name rather than the localized one, so restoreLightType can
// turn it back into a type with lightTypeFromName.
void LightVC::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    kit::Defaults::standard().set(std::string(lightName(lightType)), app::Keys::selectedLightType);
}

void LightVC::buildUI() {
    auto root = view();
    root->setBackgroundColor(colour::screenBackgroundColor());
    // The controller as a shared pointer serves as data source and delegate below; closures
    // capture only the weak reference, so they do nothing once the controller is gone.
    auto self = std::static_pointer_cast<LightVC>(shared_from_this());
    std::weak_ptr<LightVC> weak = self;
    const auto act = controlActions(weak);
    auto safe = root->safeAreaLayoutGuide();

    backBtn = makeImageButton("back-btn");
    backBtn->setContentMode(kit::ContentMode::scaleAspectFill);
    backBtn->addTarget(this, "backButtonPressed:", kit::ControlEvent::touchUpInside, act([](LightVC& s) { app::backBtnTapped(s); }));
    saveBtn = makeImageButton("save_img");
    saveBtn->addTarget(this, "save", kit::ControlEvent::touchUpInside, act([](LightVC& s) { s.showSaveAlert(); }));
    colorMixesBtn = makeImageButton("table-rows", true);
    paintImageTint(*colorMixesBtn, kit::Color::whiteColor());
    // The saved-sets and import buttons fire on touch down, while back and save fire on touch up
    // inside.
    colorMixesBtn->addTarget(this, "openSavedCombinations", kit::ControlEvent::touchDown,
                             act([](LightVC& s) { s.openSavedLightSets(); }));
    importColorBtn = makeImageButton("Inport_color");
    importColorBtn->addTarget(this, "importColorBtnTapped", kit::ControlEvent::touchDown,
                              act([](LightVC& s) { s.showImportSheetHere(); }));
    importColorFromBufferBtn = makeBufferButton();
    importColorFromBufferBtn->addTarget(this, "getColorFromBufferButtonPressed", kit::ControlEvent::touchDown,
                                        act([](LightVC& s) { s.addColorFromBuffer(); }));

    app::placeBackButton(*root, backBtn);
    root->addSubview(saveBtn);
    app::anchor(*saveBtn, safe.topAnchor(), std::nullopt, std::nullopt, root->rightAnchor(), 1, 0, 0, 0, 45, 40);
    app::stackButtons(*root, *saveBtn, *saveBtn, {colorMixesBtn, importColorBtn});
    root->addSubview(importColorFromBufferBtn);
    app::anchorWithCenter(*importColorFromBufferBtn, backBtn->bottomAnchor(), std::nullopt, std::nullopt, std::nullopt,
                          backBtn->centerXAnchor(), std::nullopt, 13, 0, 0, 0, 24, 24);

    root->addSubview(dropdownButton);
    app::anchorWithCenter(*dropdownButton, safe.topAnchor(), std::nullopt, std::nullopt, std::nullopt,
                          root->centerXAnchor(), std::nullopt, 4, 0, 0, 0, 240, 50);
    root->addSubview(intensityLabel);
    app::anchor(*intensityLabel, dropdownButton->bottomAnchor(), root->leftAnchor(), std::nullopt, root->rightAnchor(),
                17, 60, 0, 60);
    // The slider runs from 0 to 1 and starts at 0, the range that power and its percent label
    // expect.
    intensitySlider = makeToolSlider(0, 1, 0);
    intensitySlider->setTintColor(std::nullopt);
    intensitySlider->setMinimumTrackTintColor(std::nullopt);
    intensitySlider->setThumbTintColor(std::nullopt);
    intensitySlider->addTarget(this, "intensitySliderValueChanged:", kit::ControlEvent::valueChanged,
                               act([](LightVC& s) { s.intensitySliderValueChanged(); }));
    root->addSubview(intensitySlider);
    app::anchor(*intensitySlider, intensityLabel->bottomAnchor(), root->leftAnchor(), std::nullopt, root->rightAnchor(),
                8, 60, 0, 60);

    // The controller feeds both the colour collection and the light table, telling them apart by
    // the parameter types of the callbacks.
    colorsCollectionView->setDataSource(std::static_pointer_cast<kit::CollectionViewDataSource>(self));
    colorsCollectionView->setDelegate(std::static_pointer_cast<kit::CollectionViewDelegate>(self));
    colorsCollectionView->registerCellClass<ToolColorCell>(cellId);
    colorsCollectionView->setAlwaysBounceVertical(true);
    root->addSubview(colorsCollectionView);
    app::anchor(*colorsCollectionView, intensitySlider->bottomAnchor(), root->leftAnchor(), root->bottomAnchor(),
                root->rightAnchor(), 24);

    selectColorButton = kit::make<kit::Button>();
    selectColorButton->setTitle(app::Strings::text("To get started, select a color..."));
    selectColorButton->setTitleColor(kit::Color::gray(1, 0.5));
    selectColorButton->titleLabel()->setFont(kit::Font::system(16));
    selectColorButton->titleLabel()->setNumberOfLines(2);
    selectColorButton->addTarget(this, "importColorBtnTapped", kit::ControlEvent::touchDown,
                                 act([](LightVC& s) { s.showImportSheetHere(); }));
    root->addSubview(selectColorButton);
    app::anchorWithCenter(*selectColorButton, std::nullopt, root->leftAnchor(), std::nullopt, root->rightAnchor(),
                          std::nullopt, colorsCollectionView->centerYAnchor(), 0, 20, 0, 20, 0, 40);
    // The prompt is visible only while there are no colours; updateSelectColorButton keeps this
    // true after later changes.
    selectColorButton->setHidden(!colorsArray.empty());

    dropdownMenu->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    dropdownMenu->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    root->addSubview(dropdownMenu);
    // The list shares the button's top offset, centre and width, and is added later so it draws
    // over the button and the colours while shown.
    app::anchorWithCenter(*dropdownMenu, safe.topAnchor(), std::nullopt, std::nullopt, std::nullopt, root->centerXAnchor(),
                          std::nullopt, 4, 0, 0, 0, 240, dropdownHeight());
    // Because the open list covers the button, this tap only opens it; closing comes from choosing
    // a row or from Escape.
    auto tap = kit::make<kit::TapGesture>([weak](kit::GestureRecognizer&) {
        if (auto s = weak.lock()) s->toggleDropdownMenu();
    });
    dropdownButton->addGestureRecognizer(tap);
    // Open, the list of lights is a menu: Escape closes it without a choice.
    dropdownMenu->setEscapeAction([weak] {
        if (auto s = weak.lock(); s && s->dropdownMenuVisible) s->toggleDropdownMenu();
    });

    viewForBackSwipe_ = installBackSwipeStrip(*this);
}

void LightVC::loadColorBuffer() {
    // The last mixed colour is read from defaults, falling back to the default buffer colour; the
    // button is tinted with it and shown until addColorFromBuffer hides it.
    const auto buffer = kit::Defaults::standard().string(app::Keys::lastColorMixing).value_or(app::defaultBufferColor);
    colorInBuffer = colour::colorFromHex(buffer);
    importColorFromBufferBtn->setBackgroundColor(colorInBuffer);
    importColorFromBufferBtn->setHidden(false);
}

void LightVC::restoreLightType() {
    // A missing or unknown stored name falls back to daylight.
    const auto stored = kit::Defaults::standard().string(app::Keys::selectedLightType).value_or("Daylight");
    lightType = lightTypeFromName(stored).value_or(LightType::daylight);
    dropdownButton->setTitle(localizedLightName(lightType));
    colorsCollectionView->reloadData();
}

// Reloads the colours because each cell's shown colour depends on the light type.
void LightVC::selectLight(LightType type) {
    lightType = type;
    dropdownButton->setTitle(localizedLightName(type));
    colorsCollectionView->reloadData();
}

void LightVC::intensitySliderValueChanged() {
    // The slider's float becomes the power in 0...1, and the reload recolours every cell at the
    // new intensity.
    power = static_cast<double>(intensitySlider->value());
    updateIntensityLabel();
    colorsCollectionView->reloadData();
}

void LightVC::updateIntensityLabel() {
    // Truncates rather than rounds: power 0.456 gives 45.6, then 45, shown as "Intensity: 45%". A
    // non-finite value shows 0, and the clamp keeps the conversion to an integer in range.
    const double percent = std::trunc(power * 100);
    const long long whole = std::isfinite(percent) ? static_cast<long long>(std::clamp(percent, -1e15, 1e15)) : 0;
    intensityLabel->setText(app::Strings::text("Intensity") + ": " + std::to_string(whole) + "%");
}

void LightVC::toggleDropdownMenu() {
    // Flips the flag and the list's visibility together; reloading and highlighting happen only
    // when opening.
    dropdownMenuVisible = !dropdownMenuVisible;
    dropdownMenu->setHidden(!dropdownMenuVisible);
    if (!dropdownMenuVisible) return;
    dropdownMenu->reloadData();
    // The keyboard's highlight starts on the light in use.
    const auto shown = std::ranges::find(allLightTypes, lightType);
    // If the current light is not in the list, no row is highlighted.
    if (shown != allLightTypes.end())
        dropdownMenu->selectRow(kit::IndexPath::forRow(static_cast<int>(shown - allLightTypes.begin()), 0));
}

void LightVC::updateSelectColorButton() {
    // Guarded because the prompt button exists only once buildUI has run.
    if (selectColorButton) selectColorButton->setHidden(!colorsArray.empty());
}

void LightVC::addColor(const kit::Color& color) {
    colorsArray.push_back(color);
    updateSelectColorButton();
    colorsCollectionView->reloadData();
}

void LightVC::removeColorAt(int row) {
    // Rows outside the list are ignored without haptics; with 3 colours, row 3 or row -1 does
    // nothing.
    if (row < 0 || row >= static_cast<int>(colorsArray.size())) return;
    app::delegate().hapticGenerator.impactOccurred();
    colorsArray.erase(colorsArray.begin() + row);
    updateSelectColorButton();
    colorsCollectionView->reloadData();
}

// Adds the buffer colour and hides its button, so that colour can be added at most once per load
// of the screen.
void LightVC::addColorFromBuffer() {
    app::delegate().hapticGenerator.impactOccurred();
    addColor(colorInBuffer);
    importColorFromBufferBtn->setHidden(true);
}

void LightVC::showImportSheetHere() {
    std::weak_ptr<LightVC> weak = std::static_pointer_cast<LightVC>(shared_from_this());
    showImportSheet(shared_from_this(), [weak](const kit::Color& c) {
        // The chosen colour is added only if the controller still exists when the sheet answers.
        if (auto s = weak.lock()) s->addColor(c);
    });
}

void LightVC::showSaveAlert() {
    // With no colours there is nothing to save, so neither haptics nor the alert happen.
    if (colorsArray.empty()) return;
    app::delegate().hapticGenerator.impactOccurred();
    // Cleared so a name from an earlier save cannot carry over if this alert is cancelled.
    lightSetName.clear();
    auto alert = kit::AlertController::make(app::Strings::text("Name"), "");
    alert->addTextField([](kit::TextField& field) { field.setPlaceholder(app::Strings::text("Name") + "..."); });
    const auto fields = alert->textFields();  // the alert is gone when its action runs
    std::weak_ptr<LightVC> weak = std::static_pointer_cast<LightVC>(shared_from_this());
    alert->addAction(kit::AlertAction::make(app::Strings::text("Cancel"), kit::AlertActionStyle::cancel));
    alert->addAction(kit::AlertAction::make(app::Strings::text("Add"), kit::AlertActionStyle::defaultStyle,
                                            [weak, fields](kit::AlertAction&) {
                                                auto s = weak.lock();
                                                if (!s) return;
                                                // Without a text field the name is empty; the name
                                                // is stored on the controller, which is then passed
                                                // whole to the save call.
                                                s->lightSetName = fields.empty() ? "" : fields[0]->text();
                                                app::saveLightCombination(*s);
                                                // After saving, the saved-sets button pulses to show
                                                // where the new set went.
                                                pulseSavedSetsButton(*s->colorMixesBtn);
                                            }));
    presentViewController(alert, true);
}

void LightVC::openSavedLightSets() {
    app::delegate().hapticGenerator.impactOccurred();
    std::weak_ptr<LightVC> weak = std::static_pointer_cast<LightVC>(shared_from_this());
    // Opens the saved sets of the light kind; a chosen record replaces the current colours, light
    // and power.
    openSavedSets({shared_from_this(), SavedSetKind::light, [weak](const app::LargeCombination& record) {
                       if (auto s = weak.lock()) s->restoreLightCombination(record);
                   }});
}

void LightVC::restoreLightCombination(const app::LargeCombination& record) {
    // Replaces the whole list rather than appending to it.
    colorsArray.clear();
    for (const auto& hex : record.colors()) colorsArray.push_back(colour::initWithHexString(hex));
    updateSelectColorButton();
    // A record without a light name, or with an unknown one, restores daylight.
    selectLight(lightTypeFromName(record.lightType().value_or("Daylight")).value_or(LightType::daylight));
    // Stored sets hold 0...1; anything else is brought back into the slider's range.
    const double stored = record.lightPower();
    // For example, 1.7 becomes 1, -0.2 becomes 0 and NaN becomes 0; the slider is then moved to
    // match.
    power = std::isfinite(stored) ? std::clamp(stored, 0.0, 1.0) : 0.0;
    intensitySlider->setValue(static_cast<float>(power));
    updateIntensityLabel();
    // selectLight already reloaded with the old power, so this reload shows the restored power.
    colorsCollectionView->reloadData();
}

// One item per stored colour.
int LightVC::numberOfItemsInSection(kit::CollectionView&, int) { return static_cast<int>(colorsArray.size()); }

std::shared_ptr<kit::CollectionViewCell> LightVC::cellForItemAt(kit::CollectionView& view, const kit::IndexPath& path) {
    // If the dequeued cell is not a ToolColorCell, an empty plain cell is shown instead of a
    // colour row.
    auto cell = std::dynamic_pointer_cast<ToolColorCell>(view.dequeueReusableCell(cellId, path));
    if (!cell) return kit::make<kit::CollectionViewCell>();
    // Each colour is shown as it looks under the current light at the current power; the last
    // argument is true for every item after the first.
    cell->configure(colorUnderLight(colorsArray[static_cast<std::size_t>(path.item)], lightType, power), std::nullopt,
                    path.item > 0);
    std::weak_ptr<LightVC> weak = std::static_pointer_cast<LightVC>(shared_from_this());
    std::weak_ptr<kit::CollectionView> list = colorsCollectionView;
    // The row is looked up when the swipe happens rather than captured now, since deletions shift
    // rows and cells are reused for other items.
    cell->setLeftSwipeAction([weak, list](ToolColorCell& swiped) {
        auto s = weak.lock();
        auto l = list.lock();
        if (!s || !l) return;
        if (auto path = l->indexPathForCell(swiped)) s->removeColorAt(path->item);
    });
    return cell;
}

std::optional<kit::Size> LightVC::sizeForItemAt(kit::CollectionView&, const kit::IndexPath&) {
    // Each colour row spans the full view width and is 70 points high.
    return kit::Size{view()->bounds().size.width, 70};
}

// One row per light type, in allLightTypes order; toggleDropdownMenu and didSelectRowAt rely on
// that same order.
int LightVC::numberOfRowsInSection(kit::TableView&, int) { return static_cast<int>(allLightTypes.size()); }

std::shared_ptr<kit::TableViewCell> LightVC::cellForRowAt(kit::TableView&, const kit::IndexPath& path) {
    // A new cell is made for every row rather than dequeued.
    auto cell = kit::make<DropdownCell>();
    cell->titleLabel->setText(localizedLightName(allLightTypes[static_cast<std::size_t>(path.row())]));
    return cell;
}

void LightVC::didSelectRowAt(kit::TableView&, const kit::IndexPath& path) {
    // The list is open whenever a row is chosen, so the toggle closes it after the light is
    // applied.
    selectLight(allLightTypes[static_cast<std::size_t>(path.row())]);
    toggleDropdownMenu();
}

} // namespace tools
