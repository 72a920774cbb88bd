/*
 * Asks for camera access and sends the answer back to the main queue. A grant runs the caller's
 * continuation on the screen; a refusal pops that screen and shows an alert on how access is given
 * on Linux. The screen is held only weakly while the request is pending, so a screen already
 * closed when the answer comes gets nothing.
 */
#include "capture/CameraPermission.h"

#include "app/ui/Strings.h"
#include "kit/base/Console.h"
#include "kit/media/CaptureDevice.h"
#include "kit/runtime/DispatchQueue.h"
#include "kit/ui/AlertController.h"
#include "kit/ui/Application.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"

namespace capture {

void showCameraPermissionAlert() {
    const auto& windows = kit::Application::shared().windows();
    if (windows.empty()) return;
    auto root = windows.front()->rootViewController();
    if (!root) return;
    using app::Strings::text;
    auto alert = kit::AlertController::make(
        text("No permission to use camera"),
        text("This tool requires permission to use the camera to work.") +
            "\n\nOn Linux, the webcam's device file decides who may use the camera: add your user to the video "
            "group (on Debian: sudo adduser $USER video), log out and in again, then open this tool again.");
    alert->addAction(kit::AlertAction::make(text("OK"), kit::AlertActionStyle::cancel));
    root->presentViewController(alert, true);
}

void requestCameraAccess(kit::ViewController& screen, std::function<void(kit::ViewController& screen)> onGranted) {
    // Weak, so the pending request does not keep a screen alive that the user has already left.
    std::weak_ptr<kit::ViewController> weak = screen.weak_from_this();
    kit::media::CaptureDevice::requestAccess([weak, onGranted = std::move(onGranted)](bool granted) {
        kit::print(granted ? "Camera authorization granted." : "Camera authorization denied.");
        // UI work and onGranted are posted to the main queue, where showCameraPermissionAlert
        // expects to run, whatever thread delivered the answer.
        kit::DispatchQueue::main().async([weak, onGranted, granted] {
            auto screen = weak.lock();
            if (!screen) return;
            if (granted) {
                onGranted(*screen);
                return;
            }
            // Without a navigation controller the screen stays, but the alert is still shown.
            if (auto nav = screen->navigationController()) nav->popViewController(true);
            showCameraPermissionAlert();
        });
    });
}

} // namespace capture
