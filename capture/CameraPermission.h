#pragma once
// What the camera screens do when camera access is refused: an alert that says so and how access is
// given on this desktop. There is no settings page to send the user to.
#include <functional>

namespace kit {
class ViewController;
}

namespace capture {

// Asks for camera access and logs the answer. Then, on the main queue and while the screen lives:
// granted runs `onGranted`; refused pops the screen (animated) and shows the permission alert.
void requestCameraAccess(kit::ViewController& screen, std::function<void(kit::ViewController& screen)> onGranted);

// "No permission to use camera", how camera access is given on Linux, and "OK", presented by the
// root screen of the application's first window; nothing without a window or root screen. Main
// thread.
void showCameraPermissionAlert();

} // namespace capture
