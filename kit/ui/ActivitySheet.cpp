/*
 * An action sheet that offers to save the items, joined one per line, to a file, to copy them to
 * the pasteboard, or to cancel. Each choice calls completionHandler with its success and "save",
 * "copy" or "". The save path comes from a replaceable chooser: by default the desktop's save
 * dialog, else a fresh name in the export folder. The file is written as the owner of its folder's
 * home, and the outcome goes to the console and to the optional notice presenter. Each appearance
 * also adds the joined text to a process-wide list that tests read and clear.
 */
#include "kit/ui/ActivitySheet.h"

#include "kit/base/Console.h"
#include "kit/base/Files.h"
#include "kit/base/Make.h"
#include "kit/store/ActingAsHomeOwner.h"
#include "kit/store/Paths.h"
#include "kit/ui/Application.h"
#include "kit/ui/Pasteboard.h"

#include <chrono>
#include <cstdlib>

namespace kit {
namespace {

// Every text a sheet has shown, in order of appearance. It is a function-local static so that it
// exists on first use.
std::vector<std::string>& shared() {
    static std::vector<std::string> texts;
    return texts;
}

// Where an export goes unless the user picks another place: the documents folder (under --data-dir
// when set; made when missing there), else the home folder.
std::filesystem::path exportFolder() {
    const auto docs = Paths::documentsDir();
    std::error_code ec;
    // The folder is only created when a data directory override is set; otherwise the documents
    // folder must already exist.
    if (!Paths::dataDirOverride().empty()) {
        const ActingAsHomeOwner owner(docs);
        std::filesystem::create_directories(docs, ec);
    }
    // Errors go into `ec` and are not reported. A folder that is missing or unreadable falls
    // through to HOME, and an unset or empty HOME falls through to the temporary directory.
    if (std::filesystem::is_directory(docs, ec)) return docs;
    const char* home = std::getenv("HOME");
    return home && *home ? std::filesystem::path(home) : std::filesystem::temp_directory_path();
}

std::optional<std::filesystem::path> defaultChooser(const std::string& suggested) {
    std::string chosen;
    // The dialog opens on the suggested name inside the export folder.
    if (runProgram({"zenity", "--file-selection", "--save", "--confirm-overwrite",
                    "--filename=" + (exportFolder() / suggested).string()},
                   &chosen)) {
        while (!chosen.empty() && (chosen.back() == '\n' || chosen.back() == '\r')) chosen.pop_back();
        // Only trailing line endings were stripped, so an answer that is otherwise empty means no
        // path and nothing is saved.
        if (!chosen.empty()) return std::filesystem::path(chosen);
        return std::nullopt;
    }
    // When the dialog cannot be run, or exits non-zero, a new unused path from fallbackSavePath is
    // used instead.
    return ActivitySheet::fallbackSavePath(suggested);
}

// Empty by default, so notices go only to the console.
std::function<void(const std::string&)>& noticePresenter() {
    static std::function<void(const std::string&)> presenter;
    return presenter;
}

ActivitySheet::SavePathChooser& chooser() {
    static ActivitySheet::SavePathChooser c = defaultChooser;
    return c;
}

} // namespace

ActivitySheet::ActivitySheet(std::vector<std::string> items)
    : AlertController("Share", "", AlertControllerStyle::actionSheet), items_(std::move(items)) {}

std::shared_ptr<ActivitySheet> ActivitySheet::make(std::vector<std::string> items) {
    return kit::make<ActivitySheet>(std::move(items));
}

void ActivitySheet::initialize() {
    AlertController::initialize();
    // The actions belong to this sheet, so their handlers hold it weakly to avoid an ownership
    // cycle. shared_from_this needs the sheet to be owned by a shared_ptr already.
    std::weak_ptr<ActivitySheet> weak = std::static_pointer_cast<ActivitySheet>(shared_from_this());
    addAction(AlertAction::make("Save to File…", AlertActionStyle::defaultStyle, [weak](AlertAction&) {
        auto self = weak.lock();
        if (!self) return;
        bool ok = false;
        // When the chooser returns no path, nothing is written and the handler gets (false,
        // "save").
        if (auto path = chooser()("tinctura-export.txt")) {
            std::string text = self->joined();
            std::string error;
            {
                // A run with sudo saves into the user's home as the user whose home it is.
                const ActingAsHomeOwner owner(path->parent_path());
                // `ok` is set inside the block, so the owner switch ends before the notice is
                // logged and presented.
                ok = writeFileAsGiven(*path, text, &error);
            }
            const std::string notice = ok ? "Saved to " + path->string() : "Could not save " + path->string() + ": " + error;
            if (ok) kit::print(notice);
            else kit::warn(notice);
            if (noticePresenter()) noticePresenter()(notice);
        }
        if (self->completionHandler) self->completionHandler(ok, "save");
    }));
    addAction(AlertAction::make("Copy", AlertActionStyle::defaultStyle, [weak](AlertAction&) {
        auto self = weak.lock();
        if (!self) return;
        Pasteboard::general().setString(self->joined());
        if (self->completionHandler) self->completionHandler(true, "copy");
    }));
    addAction(AlertAction::make("Cancel", AlertActionStyle::cancel, [weak](AlertAction&) {
        auto self = weak.lock();
        if (self && self->completionHandler) self->completionHandler(false, "");
    }));
}

std::string ActivitySheet::joined() const {
    std::string text;
    // No separator before the first item and none after the last: {"a","b"} gives "a\nb", and no
    // items give "".
    for (std::size_t i = 0; i < items_.size(); ++i) text += (i ? "\n" : "") + items_[i];
    return text;
}

void ActivitySheet::viewWillAppear(bool animated) {
    AlertController::viewWillAppear(animated);
    // A sheet that appears twice is recorded twice.
    shared().push_back(joined());
}

const std::vector<std::string>& ActivitySheet::sharedTexts() { return shared(); }
void ActivitySheet::resetSharedTexts() { shared().clear(); }
// An empty chooser restores the default dialog.
void ActivitySheet::setSavePathChooser(SavePathChooser c) { chooser() = c ? std::move(c) : defaultChooser; }
std::filesystem::path ActivitySheet::fallbackSavePath(const std::string& suggestedName) {
    const auto folder = exportFolder();
    const std::filesystem::path name(suggestedName);
    auto path = folder / name;
    // Taken: the time, and a number when needed, so that nothing is overwritten.
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch()).count();
    // For example, if "notes.txt" is taken and the stamp is 1234, the next tries are
    // "notes-1234.txt", then "notes-1234-2.txt", "notes-1234-3.txt" and so on until a name is
    // free.
    for (int n = 1; std::filesystem::exists(path); ++n) {
        std::string taken = name.stem().string() + "-" + std::to_string(stamp);
        if (n > 1) taken.append("-").append(std::to_string(n));
        path = folder / (taken + name.extension().string());
    }
    return path;
}

void ActivitySheet::setNoticePresenter(std::function<void(const std::string&)> presenter) {
    noticePresenter() = std::move(presenter);
}

} // namespace kit
