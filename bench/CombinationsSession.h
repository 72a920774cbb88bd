#pragma once
// The combination screens on a headless device: a fresh delegate over a temporary data folder, the
// screens registered, and a plain first screen in a navigation stack to push them over.
#include "app/AppDelegate.h"
#include "combinations/Registration.h"
#include "kit/base/Make.h"
#include "kit/host/Headless.h"
#include "kit/runtime/RunLoop.h"
#include "kit/store/Paths.h"
#include "kit/ui/Application.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/ViewController.h"

#include <memory>

struct CombinationsSession {
    kit::TemporaryDataDir dir;
    kit::ManualRunLoopScope loop;
    std::shared_ptr<app::AppDelegate> delegate;
    kit::host::Headless host;
    std::shared_ptr<kit::NavigationController> nav;
    explicit CombinationsSession(const kit::DeviceProfile& profile = kit::DeviceProfile::phone()) : host(profile) {
        kit::Application::resetShared();
        delegate = std::make_shared<app::AppDelegate>();
        app::setDelegate(delegate);
        combinations::registerCombinationScreens(*kit::Storyboard::named("Main"));
        nav = kit::make<kit::NavigationController>(kit::make<kit::ViewController>());
        host.setRootViewController(nav);
        host.advance(1);
    }
    ~CombinationsSession() {
        nav.reset();
        app::setDelegate(nullptr);
    }
};
