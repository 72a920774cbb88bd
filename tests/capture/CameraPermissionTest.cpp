// The alert a refused camera leaves behind: what it tells the user, and that its one answer works
// on this desktop from the mouse and the keyboard alike.
#include "CameraScreensFixture.h"

#include "LayoutCheck.h"
#include "app/ui/Strings.h"
#include "capture/ColorPicker2VC.h"
#include "kit/host/KeyCommands.h"

#include <functional>

namespace {

using capture::ColorPicker2VC;

// Adds nothing to the shared camera-screens fixture.
struct CameraPermissionTest : CameraScreensFixture {};

// The URL opener is replaced with a recorder, so the test can check at the end that no answer
// opened anything. Access is refused, and every device profile is tried with each of the three
// ways of answering.
TEST_F(CameraPermissionTest, TheAlertSaysHowAccessIsGivenOnLinuxAndOffersOnlyWhatWorks) {
    std::vector<std::string> opened;
    kit::Application::shared().setURLOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    useCamera(colours, false);
    using kit::host::Key;
    const std::vector<std::pair<std::string, std::function<bool()>>> answers = {
        {"OK", [&] { return host->answerAlert(app::Strings::text("OK")); }},
        {"Return", [&] { return host->pressKey(Key::enter); }},
        {"Escape", [&] { return host->pressKey(Key::escape); }},
    };
    for (const auto& device : kit::DeviceProfile::all())
        for (const auto& [name, answer] : answers) {
            // Failures name the device and the answer being tried.
            SCOPED_TRACE(device.name + ", " + name);
            auto screen = push<ColorPicker2VC>("ColorPicker2VC", device);
            settle();
            EXPECT_NE(nav->topViewController(), screen);
            auto alert = host->presentedAlert();
            ASSERT_TRUE(alert);
            EXPECT_EQ(alert->title(), app::Strings::text("No permission to use camera"));
            for (const std::string& part : {app::Strings::text("This tool requires permission to use the camera to work."),
                                            std::string("On Linux, the webcam's device file decides who may use the camera"),
                                            std::string("sudo adduser $USER video"), std::string("log out and in again")})
                EXPECT_NE(alert->message().find(part), std::string::npos) << part;
            EXPECT_EQ(alert->actionTitles(), std::vector<std::string>{app::Strings::text("OK")});
            // The alert's view is checked against the device's safe-area insets, and any findings
            // are printed on failure.
            const auto findings = layoutcheck::LayoutCheck(*alert->view(), device.safeAreaInsets()).run();
            EXPECT_TRUE(findings.empty()) << layoutcheck::describe(findings);
            // One screenshot is taken per device, on the OK pass only.
            if (name == "OK") screenshot("camera-refused-" + device.name);
            // The answer must be handled, and the alert must be gone once the host settles.
            ASSERT_TRUE(answer());
            settle();
            EXPECT_FALSE(host->presentedAlert());
        }
    // No answer, on any device, opened a URL.
    EXPECT_TRUE(opened.empty());
}

} // namespace
