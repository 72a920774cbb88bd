/*
 * Builds a two-action alert: "Yes", styled destructive, runs the given callback, and "No", styled
 * cancel, has no handler. The caller presents the returned controller.
 */
#include "app/ui/DeleteQuestion.h"

#include "app/ui/Strings.h"

namespace app {

std::shared_ptr<kit::AlertController> makeDeleteQuestion(std::string title, std::string message,
                                                         std::function<void()> deleteOnYes) {
    auto alert = kit::AlertController::make(std::move(title), std::move(message), kit::AlertControllerStyle::alert);
    // The callback is moved into the action's handler and lives as long as that action.
    alert->addAction(kit::AlertAction::make(Strings::text("Yes"), kit::AlertActionStyle::destructive,
                                            [deleteOnYes = std::move(deleteOnYes)](kit::AlertAction&) { deleteOnYes(); }));
    alert->addAction(kit::AlertAction::make(Strings::text("No"), kit::AlertActionStyle::cancel));
    return alert;
}

} // namespace app
