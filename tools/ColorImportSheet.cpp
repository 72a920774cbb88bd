/*
 * Builds the alerts a tool uses to get a colour: a sheet of sources, hex and RGB text entry, and a
 * list of swatch sets. Every path hands a colour to the caller's `apply`, either straight from an
 * entry alert's Add action or through openColorSet for a swatch set or the saved single colours.
 * Sheet and swatch actions hold the host weakly, so a tap after the host is gone opens nothing.
 * Entry alerts take their text fields before they are presented, because the handlers run after
 * the alert has gone. A refused hex entry goes to tellHexNotTaken, which shows the message
 * hexRefusal picks.
 */
#include "tools/ColorImportSheet.h"

#include "app/AppDelegate.h"
#include "app/ui/Alerts.h"
#include "app/ui/LayoutConstants.h"
#include "app/ui/Strings.h"
#include "colour/HexText.h"
#include "colour/library/ColorLibrary.h"
#include "kit/text/Trimming.h"
#include "kit/ui/AlertController.h"
#include "kit/ui/TextField.h"
#include "tools/MixingMath.h"
#include "tools/ToolOverlays.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace tools {
namespace {

using kit::AlertAction;
using kit::AlertActionStyle;
using kit::AlertController;
using app::Strings::text;

// Packs the arguments for openColorSet. The sheet passes `single` true with no set for its
// single-colour entry, and the swatch list passes false with the chosen set.
void openSet(const std::shared_ptr<kit::ViewController>& host, bool single, std::optional<SwatchSet> set,
             ApplyColor apply) {
    openColorSet({host, single, set, std::move(apply)});
}

// The alert is gone by the time its action runs; the handlers keep its fields.
std::optional<std::string> fieldText(const std::vector<std::shared_ptr<kit::TextField>>& fields, std::size_t index) {
    // An index past the end or an empty slot gives nullopt. showHexEntry then does nothing, while
    // showRgbEntry hands it on to parseNumberField.
    if (index >= fields.size() || !fields[index]) return std::nullopt;
    return fields[index]->text();
}

// The messages are tried in order, and the first that fits wins. For example, "#ABC" is not
// mixable, loses its '#', and the "ABC" left is all hex digits, so it gets the six-digit message.
std::string hexRefusal(std::string_view typed) {
    // A well-formed code that was still refused can only be white or black.
    if (isMixableHex(typed)) return "The code was not taken: white and black cannot be used here.";
    // Hex digits, but not six of them: a short code such as ABC, or one digit too few or too many.
    std::string_view digits = typed;
    // Only one leading '#' is dropped. "#" alone or an empty entry leaves no digits and falls
    // through to the last message.
    if (!digits.empty() && digits.front() == '#') digits.remove_prefix(1);
    // Each char is cast to unsigned char first, because std::isxdigit is undefined for negative
    // char values.
    const bool allHex = std::all_of(digits.begin(), digits.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
    // The emptiness check matters: std::all_of is true on an empty range, so without it an empty
    // code would get the six-digit message.
    if (!digits.empty() && allHex) return "The code was not taken: HEX codes here have six digits, like FF4050.";
    return "The code was not taken: it is not a HEX color code like FF4050.";
}

} // namespace

// Shows five actions, and the first four each open another alert or the set list. Cancel has no
// handler.
void showImportSheet(const std::shared_ptr<kit::ViewController>& host, ApplyColor apply) {
    app::delegate().hapticGenerator.impactOccurred();
    auto sheet = AlertController::make(text("Get color from"), "");
    // The actions hold the host weakly, so a handler does nothing if the host has gone before the
    // tap.
    std::weak_ptr<kit::ViewController> weak = host;
    sheet->addAction(AlertAction::make(text("Enter HEX color"), AlertActionStyle::defaultStyle, [weak, apply](AlertAction&) {
        if (auto h = weak.lock()) showHexEntry(h, apply);
    }));
    sheet->addAction(AlertAction::make(text("Enter RGB color"), AlertActionStyle::defaultStyle, [weak, apply](AlertAction&) {
        if (auto h = weak.lock()) showRgbEntry(h, apply);
    }));
    sheet->addAction(AlertAction::make(text("Swatches"), AlertActionStyle::defaultStyle, [weak, apply](AlertAction&) {
        if (auto h = weak.lock()) showSwatchSets(h, apply);
    }));
    sheet->addAction(AlertAction::make(text("Color Combinations") + " > " + text("Single"), AlertActionStyle::defaultStyle,
                                       [weak, apply](AlertAction&) {
                                           if (auto h = weak.lock()) openSet(h, true, std::nullopt, apply);
                                       }));
    sheet->addAction(AlertAction::make(text("Cancel"), AlertActionStyle::defaultStyle));
    host->presentViewController(sheet, true);
}

void showHexEntry(const std::shared_ptr<kit::ViewController>& host, ApplyColor apply) {
    auto alert = AlertController::make(text("Enter HEX color"), "");
    alert->addTextField([](kit::TextField& field) { field.setPlaceholder("HEX"); });
    // These shared pointers keep the fields alive after the alert is dismissed, and the Add
    // handler reads them from here.
    const auto fields = alert->textFields();
    alert->addAction(AlertAction::make(text("Cancel"), AlertActionStyle::cancel));
    alert->addAction(AlertAction::make(text("Add"), AlertActionStyle::defaultStyle, [fields, apply](AlertAction&) {
        // Pasted codes often come with spaces or a line break around them.
        const auto typed = fieldText(fields, 0);
        if (!typed) return;
        const std::string_view hex = kit::text::trimmingWhitespaceAndNewlines(*typed);
        // Valid text is applied, and any other text is passed to tellHexNotTaken already trimmed,
        // so the message judges what was actually checked.
        if (colour::isValidHexColor(hex))
            apply(colour::colorFromHex(hex));
        else
            tellHexNotTaken(hex);
    }));
    host->presentViewController(alert, true);
}

void tellHexNotTaken(std::string_view typed) {
    app::Alerts::shared().showToast(hexRefusal(typed), false, app::ToastLength::read);
}

void showRgbEntry(const std::shared_ptr<kit::ViewController>& host, ApplyColor apply) {
    auto alert = AlertController::make(text("Enter RGB color") + " (0-255)", "");
    for (const char* placeholder : {"Red", "Green", "Blue"})
        alert->addTextField([placeholder](kit::TextField& field) { field.setPlaceholder(text(placeholder)); });
    const auto fields = alert->textFields();
    alert->addAction(AlertAction::make(text("Cancel"), AlertActionStyle::cancel));
    alert->addAction(AlertAction::make(text("Add"), AlertActionStyle::defaultStyle, [fields, apply](AlertAction&) {
        // No check is made here: whatever parseNumberField returns for each field, including for
        // an empty or missing one, goes straight to initWithRgba, and `apply` is always called.
        const double r = app::parseNumberField(fieldText(fields, 0));
        const double g = app::parseNumberField(fieldText(fields, 1));
        const double b = app::parseNumberField(fieldText(fields, 2));
        apply(colour::initWithRgba(r, g, b, 255));
    }));
    host->presentViewController(alert, true);
}

void showSwatchSets(const std::shared_ptr<kit::ViewController>& host, ApplyColor apply) {
    auto alert = AlertController::make(text("Swatches"), "");
    // There are eight built-in sets, listed in menu order. Each title goes through text() for
    // display.
    static const std::pair<const char*, SwatchSet> sets[] = {
        {"Summer", SwatchSet::summer},   {"Winter", SwatchSet::winter},
        {"Spring", SwatchSet::spring},   {"Autumn", SwatchSet::autumn},
        {"Material Design", SwatchSet::material}, {"HTML/CSS by name", SwatchSet::html},
        {"Oil Paint", SwatchSet::oilPaint}, {"Wikipedia", SwatchSet::wikipedia}};
    std::weak_ptr<kit::ViewController> weak = host;
    for (const auto& [title, set] : sets) {
        // The set is copied into a plain local so that the lambda can capture it by value.
        const SwatchSet chosen = set;
        alert->addAction(AlertAction::make(text(title), AlertActionStyle::defaultStyle, [weak, chosen, apply](AlertAction&) {
            if (auto h = weak.lock()) openSet(h, false, chosen, apply);
        }));
    }
    alert->addAction(AlertAction::make(text("Cancel"), AlertActionStyle::defaultStyle));
    host->presentViewController(alert, true);
}

} // namespace tools
