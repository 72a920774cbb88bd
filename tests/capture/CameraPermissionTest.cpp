// The alert a refused camera leaves behind: what it tells the user, and that its one answer works
// on this desktop from the mouse and the keyboard alike.
#include "CameraScreensFixture.h"

#include "LayoutCheck.h"
#include "capture/ColorPicker2VC.h"
#include "kit/host/KeyCommands.h"
#include "kit/ui/Label.h"

#include <functional>

namespace {

using capture::ColorPicker2VC;

struct CameraPermissionTest : CameraScreensFixture {};

// Every text the view shows, joined.
std::string shownText(const kit::View& view) {
    if (view.isHidden()) return "";
    std::string all;
    if (auto* label = dynamic_cast<const kit::Label*>(&view)) all += label->text() + "\n";
    for (const auto& sub : view.subviews()) all += shownText(*sub);
    return all;
}

TEST_F(CameraPermissionTest, TheAlertSaysHowAccessIsGivenOnLinuxAndOffersOnlyWhatWorks) {
    std::vector<std::string> opened;
    kit::Application::shared().setURLOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    useCamera(colours, false);
    using kit::host::Key;
    const std::vector<std::pair<std::string, std::function<bool()>>> answers = {
        {"OK", [&] { return host->answerAlert("OK"); }},
        {"Return", [&] { return host->pressKey(Key::enter); }},
        {"Escape", [&] { return host->pressKey(Key::escape); }},
    };
    for (const auto& device : kit::DeviceProfile::all())
        for (const auto& [name, answer] : answers) {
            SCOPED_TRACE(device.name + ", " + name);
            auto screen = push<ColorPicker2VC>("ColorPicker2VC", device);
            settle();
            EXPECT_NE(nav->topViewController(), screen);
            auto alert = host->presentedAlert();
            ASSERT_TRUE(alert);
            EXPECT_EQ(alert->title(), "No permission to use camera");
            const auto shown = shownText(*alert->view());
            for (const char* part : {"This tool requires permission to use the camera to work.",
                                     "On Linux, the webcam's device file decides who may use the camera",
                                     "sudo adduser $USER video", "log out and in again"})
                EXPECT_NE(shown.find(part), std::string::npos) << part;
            EXPECT_EQ(alert->actionTitles(), std::vector<std::string>{"OK"});
            const auto findings = layoutcheck::LayoutCheck(*alert->view(), device.safeAreaInsets()).run();
            EXPECT_TRUE(findings.empty()) << layoutcheck::describe(findings);
            if (name == "OK") screenshot("camera-refused-" + device.name);
            ASSERT_TRUE(answer());
            settle();
            EXPECT_FALSE(host->presentedAlert());
        }
    EXPECT_TRUE(opened.empty());
}

} // namespace
