/*
 * Builds the privacy screen and runs its two actions through a CloudPrivacy::GDPR engine made for
 * each action. Export asks the engine for the cloud's records as named text pieces, shows a toast
 * with the reason on failure or when no piece holds a record, and otherwise writes the pieces as
 * one JSON text for the share sheet. Delete asks for confirmation, then deletes in the cloud and
 * only after that on the device through the delegate. Button handlers hold the screen weakly; the
 * engines' completions hold it strongly until they report.
 */
#include "app/privacy/GDPRVC.h"

#include "app/AppDelegate.h"
#include "app/privacy/DataTransformers.h"
#include "app/privacy/GDPR.h"
#include "app/privacy/PrivacyExport.h"
#include "app/storage/CloudSync.h"
#include "app/settings/BackNavigation.h"
#include "app/ui/Alerts.h"
#include "app/ui/DeleteQuestion.h"
#include "app/ui/Ext.h"
#include "app/ui/Strings.h"
#include "colour/ThemeColors.h"
#include "kit/base/Console.h"
#include "kit/base/Make.h"
#include "kit/ui/ActivitySheet.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace app {
namespace {

// Action buttons: white title, half-transparent white while pressed, corner radius 8.
std::shared_ptr<kit::Button> makeActionButton(const std::string& title, kit::Color background) {
    auto button = kit::make<kit::Button>();
    button->setTitle(title, kit::ControlState::normal);
    button->setTitleColor(kit::Color::whiteColor(), kit::ControlState::normal);
    button->setTitleColor(kit::Color::rgba(1, 1, 1, 0.5), kit::ControlState::highlighted);
    button->titleLabel()->setFont(kit::Font::system(18, kit::FontWeight::medium));
    button->setBackgroundColor(background);
    button->layer()->setCornerRadius(8);
    return button;
}

// The export covers what the cloud database holds: nothing new gets there while cloud storage is off,
// neither in Settings nor for the store the app opened with.
bool cloudStorageIsOff() {
    auto& app = delegate();
    // Reads only a container already built, since calling persistentContainer() otherwise would
    // open the store here. Off only when the setting is off and the open store, if any, is not
    // mirrored: a mirrored store opened before the setting was turned off still counts as on.
    return !app.savedData.icloudStorage && !(app.hasPersistentContainer() && app.persistentContainer().isMirrored());
}

// No piece at all, or only empty lists of records.
bool holdsNoRecord(const std::map<std::string, std::string>& pieces) {
    // An empty map counts as holding nothing. Parsing does not throw: a piece that is not JSON, or
    // is JSON but not an array (such as {}), counts as holding records, so the export goes on.
    return std::all_of(pieces.begin(), pieces.end(), [](const auto& piece) {
        const auto records = nlohmann::json::parse(piece.second, nullptr, false);
        return records.is_array() && records.empty();
    });
}

std::string nothingToExportText() {
    return cloudStorageIsOff() ? "Nothing to export: the export holds what is kept in the cloud, and cloud storage is off "
                                 "in Settings."
                               : "Nothing to export: nothing is kept in the cloud yet.";
}

} // namespace

std::optional<std::string> privacyShareText(const std::map<std::string, std::string>& pieces, std::string* error) {
    try {
        // Each piece goes in as a JSON string, escaped, not as nested JSON, with the names in
        // sorted order; dump throws on text that is not valid UTF-8, which lands in the catch.
        return nlohmann::json(pieces).dump(2);
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

CloudPrivacy::Metadata GDPRVC::metadata() const { return {{defaultContainer, privacyRecordTypes()}}; }

// The default container appears as "default" in the export.
CloudPrivacy::ContainerNames GDPRVC::containerNameMapping() const { return {{defaultContainer, "default"}}; }

void GDPRVC::viewDidLoad() {
    tellIfCloudFileWasSetAside();
    auto root = view();
    root->setBackgroundColor(colour::screenBackgroundColor());
    // Handlers capture this weak pointer: the screen owns the buttons and they own the handlers,
    // so a strong capture would keep the screen alive for ever.
    std::weak_ptr<GDPRVC> weak = std::static_pointer_cast<GDPRVC>(shared_from_this());

    auto title = makeCenteredLabel("Privacy", kit::Font::system(23, kit::FontWeight::semibold), kit::Color::whiteColor());
    root->addSubview(title);
    // Stacked top to bottom: title 1 below the safe area, intro 30 below it, export button 34
    // below, its note 8 below, delete button 34 below, its note 8 below.
    anchorWithCenter(*title, root->safeAreaLayoutGuide().topAnchor(), std::nullopt, std::nullopt, std::nullopt,
                     root->centerXAnchor(), std::nullopt, 1, 0, 0, 0, 250, 40);

    auto intro = makeCenteredLabel("With cloud storage on, your saved combinations, color mixes and light sets are also kept "
                           "in your own private cloud database.",
                           kit::Font::system(16), kit::Color::rgba(1, 1, 1, 0.85));
    root->addSubview(intro);
    anchorWithCenter(*intro, title->bottomAnchor(), std::nullopt, std::nullopt, std::nullopt, root->centerXAnchor(),
                     std::nullopt, 30, 0, 0, 0, 310, 0);

    exportButton_ = makeActionButton("Export my data", kit::Color::rgba(0.32181782, 0.34216052, 0.4125536));
    root->addSubview(exportButton_);
    anchorWithCenter(*exportButton_, intro->bottomAnchor(), std::nullopt, std::nullopt, std::nullopt,
                     root->centerXAnchor(), std::nullopt, 34, 0, 0, 0, 280, 50);
    // Chosen once, when the view loads: a change of the setting while the screen is open does not
    // update it.
    auto exportNote = makeCenteredLabel(
        cloudStorageIsOff() ? "Everything in the cloud as one text, to save or share. Cloud storage is off in Settings, "
                              "so nothing new is kept there."
                            : "Everything in the cloud as one text, to save or share.",
        kit::Font::system(13), kit::Color::rgba(1, 1, 1, 0.55));
    root->addSubview(exportNote);
    anchorWithCenter(*exportNote, exportButton_->bottomAnchor(), std::nullopt, std::nullopt, std::nullopt,
                     root->centerXAnchor(), std::nullopt, 8, 0, 0, 0, 300, 0);

    deleteButton_ = makeActionButton("Delete my data", kit::Color::rgba(0.72, 0.2, 0.22));
    root->addSubview(deleteButton_);
    anchorWithCenter(*deleteButton_, exportNote->bottomAnchor(), std::nullopt, std::nullopt, std::nullopt,
                     root->centerXAnchor(), std::nullopt, 34, 0, 0, 0, 280, 50);
    auto deleteNote = makeCenteredLabel("Deletes it from the cloud, then every saved item on this device. This cannot be "
                                "undone.",
                                kit::Font::system(13), kit::Color::rgba(1, 1, 1, 0.55));
    root->addSubview(deleteNote);
    anchorWithCenter(*deleteNote, deleteButton_->bottomAnchor(), std::nullopt, std::nullopt, std::nullopt,
                     root->centerXAnchor(), std::nullopt, 8, 0, 0, 0, 300, 0);

    backButton_ = addBackButton(*root);
    backButton_->addTarget(this, "backBtn:", kit::ControlEvent::touchUpInside, [weak](kit::Control& sender) {
        if (auto self = weak.lock()) self->backBtn(static_cast<kit::Button&>(sender));
    });
    exportButton_->addTarget(this, "exportData:", kit::ControlEvent::touchUpInside, [weak](kit::Control& sender) {
        if (auto self = weak.lock()) self->exportData(static_cast<kit::Button&>(sender));
    });
    deleteButton_->addTarget(this, "deleteAllData:", kit::ControlEvent::touchUpInside, [weak](kit::Control& sender) {
        if (auto self = weak.lock()) self->deleteAllData(static_cast<kit::Button&>(sender));
    });
}

void GDPRVC::backBtn(kit::Button&) {
    tapHaptic();
    dismissViewController(true);
}

void GDPRVC::exportData(kit::Button&) {
    // A fresh engine per tap; the strong `self` keeps the screen alive until exportFinished runs,
    // even if it was closed meanwhile.
    auto engine = std::make_shared<CloudPrivacy::GDPR>(metadata(), containerNameMapping());
    auto self = std::static_pointer_cast<GDPRVC>(shared_from_this());
    engine->exportData(CloudPrivacy::JSONDataTransformer::shared(),
                       [self](CloudPrivacy::Result<CloudPrivacy::Pieces> result) { self->exportFinished(result); });
}

void GDPRVC::exportFinished(const CloudPrivacy::Result<CloudPrivacy::Pieces>& result) {
    // Checks run in order: engine failure (with its error code), no records, encoding failure
    // (code 0); only then does the share sheet get the text as its one item.
    if (!result.isSuccess()) {
        kit::warn("GDPR export data error: " + result.error().description);
        Alerts::shared().showToast(privacyFailureText("Your data could not be exported.", result.error().code),
                                   false, ToastLength::read);
        return;
    }
    if (holdsNoRecord(result.value())) {
        // An empty file would look like a failed export: say why there is nothing in it instead.
        Alerts::shared().showToast(nothingToExportText(), false, ToastLength::read);
        return;
    }
    std::string error;
    auto text = privacyShareText(result.value(), &error);
    if (!text) {
        // Handing on an empty text would pass a failed export off as an empty one.
        kit::warn("GDPR export data error: " + error);
        Alerts::shared().showToast(privacyFailureText("Your data could not be exported.", 0), false, ToastLength::read);
        return;
    }
    presentViewController(kit::ActivitySheet::make({*text}), true);
}

// Nothing brings the data back, here or on the other devices that sync with the cloud (the deletion reaches
// them with their next sync): the user confirms first, as for every other deletion, and Return and Escape
// keep the data.
void GDPRVC::deleteAllData(kit::Button&) {
    // Held weakly: if the screen is gone by the time the user confirms, nothing is deleted.
    std::weak_ptr<GDPRVC> weak = std::static_pointer_cast<GDPRVC>(shared_from_this());
    presentViewController(
        makeDeleteQuestion(Strings::text("Delete"),
                           "Do you want to delete the copy of your data in the cloud and every saved combination, "
                           "color, mix and light set on this device? Every other device that syncs with the same "
                           "cloud loses its saved items too, at its next sync. This cannot be undone.",
                           [weak] {
                               if (auto self = weak.lock()) self->deleteEverything();
                           }),
        true);
}

void GDPRVC::deleteEverything() {
    // The engine gets the same metadata as the export but an empty name mapping.
    auto engine = std::make_shared<CloudPrivacy::GDPR>(metadata(), CloudPrivacy::ContainerNames{});
    auto self = std::static_pointer_cast<GDPRVC>(shared_from_this());
    engine->deleteData([self](CloudPrivacy::Result<CloudPrivacy::DeletedZones> result) {
        // Success becomes no error; the deleted zones are not used.
        self->deleteFinished(result.isSuccess() ? std::nullopt : std::optional(result.error()));
    });
}

void GDPRVC::deleteFinished(const std::optional<CloudPrivacy::Error>& cloudError) {
    // A cloud failure stops here, before anything on the device is touched, so the local items
    // stay.
    if (cloudError) {
        kit::warn("GDPR delete data error: " + cloudError->description);
        Alerts::shared().showToast(privacyFailureText("Your data could not be deleted.", cloudError->code),
                                   false, ToastLength::read);
        return;
    }
    // "Done!" only when the device's copy is gone too; a failed local deletion is no success.
    if (!delegate().deleteAllLocalData()) {
        kit::warn("GDPR delete data error: Can't delete all local core data.");
        // Code 0: the local deletion has no error code to show.
        Alerts::shared().showToast(privacyFailureText("Your data could not be deleted.", 0), false, ToastLength::read);
        return;
    }
    Alerts::shared().showToast("Done!");
    kit::print("All user's private data deleted.");
}

} // namespace app
