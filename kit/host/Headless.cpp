/*
 * Drives a window with no display. The constructor installs the device profile, a manual clock
 * unless one is already in force, a window of the profile's frame and an event dispatcher, and
 * records the host as live. Gestures are built from touchDown, touchMove and touchUp with
 * advance() between steps, so time passes in steps of at most 1/60 s. Most calls end in settle(),
 * which drains the main queue, lays out the window and reshows the focus ring in the top screen.
 * On destruction the host hands its profile and clock to a newer live host, detaches its window
 * and discards pending run-loop work.
 */
#include "kit/host/Headless.h"

#include "kit/base/Make.h"
#include "kit/host/ScreenshotPng.h"
#include "kit/runtime/RunLoop.h"
#include "kit/ui/AlertController.h"
#include "kit/ui/Application.h"
#include "kit/ui/EventDispatcher.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Responder.h"
#include "kit/ui/View.h"
#include "kit/ui/WheelEvent.h"
#include "kit/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kit::host {
namespace {

// Finger steps: short enough for a tap, long enough that time visibly passes.
constexpr double touchStep = 0.02;

// True when a test, or an older host, already installed a manual clock; this host then leaves
// clock_ empty and uses that clock.
bool clockIsManual() { return dynamic_cast<ManualClock*>(&Clock::current()) != nullptr; }

// Live hosts, oldest first. A test that replaces its host makes the new one before the old one goes.
std::vector<Headless*>& liveHosts() {
    // Raw pointers: each host adds itself in its constructor and removes itself in its destructor.
    static std::vector<Headless*> hosts;
    return hosts;
}

} // namespace

// Follows presented controllers first, then navigation tops, repeatedly, so a stack inside a
// presented sheet resolves to that stack's top. A controller that reports itself as presented
// stops the walk. A null root gives null.
std::shared_ptr<ViewController> topViewControllerOf(const std::shared_ptr<ViewController>& root) {
    auto top = root;
    while (top) {
        if (auto presented = top->presentedViewController(); presented && presented != top) {
            top = presented;
            continue;
        }
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(top)) {
            if (auto inner = nav->topViewController()) {
                top = inner;
                continue;
            }
        }
        break;
    }
    return top;
}

// opened_ keeps the profile as it was at construction, for resizeWindow.
Headless::Headless(const DeviceProfile& profile) : profile_(profile), opened_(profile) {
    if (!clockIsManual()) clock_ = std::make_unique<ManualClockScope>();
    window_ = kit::make<Window>(profile.windowFrame());
    dispatcher_ = std::make_unique<EventDispatcher>(window_);
    liveHosts().push_back(this);
}

Headless::~Headless() {
    auto& hosts = liveHosts();
    auto self = std::find(hosts.begin(), hosts.end(), this);
    // When this host is not the newest, the next newer one takes over restoring the profile. It
    // takes the clock only if it made none, which is the case when this host's clock was in force
    // as it was built.
    if (self + 1 != hosts.end()) {
        // A newer host is in force: it keeps the manual clock and restores what this one found.
        Headless& newer = **(self + 1);
        profile_.handOverTo(newer.profile_);
        if (clock_ && !newer.clock_) newer.clock_ = std::move(clock_);
    }
    hosts.erase(self);
    Application::shared().removeWindow(window_);
    if (auto root = window_->rootViewController()) {
        // Dismissed without animation so nothing of it waits on time after the host is gone.
        if (root->presentedViewController()) root->dismissViewController(false);
    }
    dispatcher_.reset();
    // Timers and blocks of this host's screens must not reach the next host.
    RunLoop::main().discardPendingWork();
}

// settle() runs the first layout and queued blocks before returning, so tests see the screen at
// once.
void Headless::setRootViewController(const std::shared_ptr<ViewController>& controller) {
    Application::shared().finishLaunching();
    window_->setRootViewController(controller);
    window_->makeKeyAndVisible();
    settle();
}

std::shared_ptr<ViewController> Headless::topViewController() const {
    return topViewControllerOf(window_->rootViewController());
}

void Headless::settle() {
    RunLoop::main().drainMainQueue();
    window_->layoutIfNeeded();
    showRingInScope(window_->rootViewController());
}

// A non-positive step moves no time and only drains the queue.
void Headless::step(double seconds) {
    if (seconds > 0) RunLoop::main().advance(seconds);
    else RunLoop::main().drainMainQueue();
    window_->layoutIfNeeded();
}

// advance(0.05) runs three steps of 1/60 s; the 1e-9 margin stops float rounding from adding a
// fourth, near-empty step. The dispatcher updates before each step and once after the last.
void Headless::advance(double seconds) {
    // Time passes in frame-sized steps so that long presses and animations see it pass.
    double left = seconds;
    while (left > 1e-9) {
        double dt = std::min(left, 1.0 / 60.0);
        dispatcher_->update();
        step(dt);
        left -= dt;
    }
    dispatcher_->update();
    settle();
}

// Lays out first so the dispatcher finds the touched view at its current frame.
void Headless::touchDown(int finger, Point p) {
    window_->layoutIfNeeded();
    dispatcher_->touchBegan(finger, p);
    settle();
}

void Headless::touchMove(int finger, Point p) {
    dispatcher_->touchMoved(finger, p);
    settle();
}

void Headless::touchUp(int finger, Point p) {
    dispatcher_->touchEnded(finger, p);
    settle();
}

// Down, 0.02 s, up, then 0.35 s.
void Headless::tap(Point p) {
    touchDown(1, p);
    advance(touchStep);
    touchUp(1, p);
    // Let a tap recogniser that waits for a second tap give up and fire.
    advance(0.35);
}

// A null view is ignored. The tap lands at the centre of the view's bounds, converted to window
// coordinates.
void Headless::tap(const std::shared_ptr<View>& view) {
    if (!view) return;
    window_->layoutIfNeeded();
    Rect b = view->bounds();
    tap(view->convertPointTo(b.center(), nullptr));
}

// Two taps 0.1 s apart, then the same 0.35 s wait as a single tap.
void Headless::doubleTap(Point p) {
    touchDown(1, p);
    advance(touchStep);
    touchUp(1, p);
    advance(0.1);
    touchDown(1, p);
    advance(touchStep);
    touchUp(1, p);
    advance(0.35);
}

void Headless::longPress(Point p, double seconds) {
    touchDown(1, p);
    advance(seconds);
    touchUp(1, p);
    advance(touchStep);
}

void Headless::drag(const std::vector<Point>& points, double seconds) {
    if (points.empty()) return;
    touchDown(1, points.front());
    // Seven points over 0.3 s give 0.05 s before each move. A single point gives no moves: down,
    // then up after touchStep.
    double per = points.size() > 1 ? seconds / double(points.size() - 1) : seconds;
    for (std::size_t i = 1; i < points.size(); ++i) {
        advance(per);
        touchMove(1, points[i]);
    }
    touchUp(1, points.back());
    advance(touchStep);
}

void Headless::swipe(Point from, Point to, double seconds) {
    // Seven points, ends included, so a 0.15 s swipe spends 0.025 s per segment.
    constexpr int steps = 6;
    std::vector<Point> points;
    for (int i = 0; i <= steps; ++i) {
        double t = double(i) / steps;
        points.push_back({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    drag(points, seconds);
}

// Fingers 1 and 2 sit on a horizontal line through c, d/2 either side. From 100 to 200, the fourth
// of eight moves puts them 150 apart.
void Headless::pinch(Point c, double startDistance, double endDistance, double seconds) {
    constexpr int steps = 8;
    auto at = [&](double d) {
        return std::vector<TouchInput>{{1, {c.x - d / 2, c.y}}, {2, {c.x + d / 2, c.y}}};
    };
    dispatcher_->touchesBegan(at(startDistance));
    settle();
    for (int i = 1; i <= steps; ++i) {
        advance(seconds / steps);
        dispatcher_->touchesMoved(at(startDistance + (endDistance - startDistance) * i / steps));
        settle();
    }
    dispatcher_->touchesEnded(at(endDistance));
    advance(touchStep);
}

// The fingers stay opposite each other at radius, starting on the horizontal (finger 1 left of c)
// and turning to the given angle in eight moves.
void Headless::rotate(Point c, double radius, double radians, double seconds) {
    constexpr int steps = 8;
    auto at = [&](double a) {
        Point d{radius * std::cos(a), radius * std::sin(a)};
        return std::vector<TouchInput>{{1, {c.x - d.x, c.y - d.y}}, {2, {c.x + d.x, c.y + d.y}}};
    };
    dispatcher_->touchesBegan(at(0));
    settle();
    for (int i = 1; i <= steps; ++i) {
        advance(seconds / steps);
        dispatcher_->touchesMoved(at(radians * i / steps));
        settle();
    }
    dispatcher_->touchesEnded(at(radians));
    advance(touchStep);
}

// Input is noted even when no focused field takes text. Without one, nothing settles.
void Headless::typeText(const std::string& text) {
    Application::shared().noteUserInput(Application::Input::other);
    auto input = std::dynamic_pointer_cast<KeyInput>(Responder::currentFirstResponder());
    if (!input) return;
    input->insertText(text);
    settle();
}

void Headless::pressBackspace(int times) {
    Application::shared().noteUserInput(Application::Input::other);
    auto input = std::dynamic_pointer_cast<KeyInput>(Responder::currentFirstResponder());
    if (!input) return;
    for (int i = 0; i < times; ++i) input->deleteBackward();
    settle();
}

bool Headless::pressTextKey(TextKey key, KeyModifiers modifiers) {
    Application::shared().noteUserInput(Application::Input::other);
    const bool handled = sendTextKey(key, modifiers);
    settle();
    return handled;
}

bool Headless::pressKey(Key key, std::optional<Point> pointer) { return pressKey(key, pointer, false); }

bool Headless::pressShiftedKey(Key key) { return pressKey(key, std::nullopt, true); }

bool Headless::pressKey(Key key, std::optional<Point> pointer, bool shift) {
    // Escape that closed a waiting message has done its work.
    const auto input = key == Key::escape ? Application::Input::escape : Application::Input::other;
    // When the application consumes the key on its own note, as Escape closing a waiting message,
    // it goes no further.
    if (Application::shared().noteUserInput(input)) {
        settle();
        return true;
    }
    window_->layoutIfNeeded();
    // The key then goes to the screens under the root.
    bool handled = kit::host::pressKey(window_->rootViewController(), key, pointer, shift);
    settle();
    return handled;
}

// Touchpad deltas are in points; wheel() sends steps on the y axis as lines.
bool Headless::scroll(Point at, Point points, bool control) {
    window_->layoutIfNeeded();
    bool handled = dispatcher_->scrollWheel({at, points, WheelEvent::Unit::points, control, false});
    settle();
    return handled;
}

bool Headless::wheel(Point at, double steps, bool control, bool shift) {
    window_->layoutIfNeeded();
    bool handled = dispatcher_->scrollWheel({at, {0, steps}, WheelEvent::Unit::lines, control, shift});
    settle();
    return handled;
}

std::shared_ptr<AlertController> Headless::presentedAlert() const {
    return std::dynamic_pointer_cast<AlertController>(topViewController());
}

bool Headless::answerAlert(const std::string& actionTitle) {
    auto alert = presentedAlert();
    if (!alert) return false;
    bool ok = alert->triggerAction(actionTitle);
    settle();
    return ok;
}

Image Headless::render(double scale) {
    settle();
    // !(scale > 0) also catches NaN, so zero, negative or NaN scales fall back to the device's
    // scale.
    if (!(scale > 0)) scale = Device::current().scale;
    return window_->layer()->renderImage(scale);
}

// An empty render reports the reason through error, when given, instead of writing a file.
bool Headless::screenshot(const std::string& path, double scale, std::string* error) {
    auto image = render(scale);
    if (image.isEmpty()) {
        if (error) *error = "the screen has no size";
        return false;
    }
    return writeScreenshotPng(image, path, error);
}

void Headless::applyWindowFrame() {
    window_->resize(Device::current().windowFrame().size);
    settle();
}

// Changes the current device, then resizes the window to that device's new frame.
void Headless::setOrientation(DeviceOrientation orientation) {
    Device::current().orientation = orientation;
    applyWindowFrame();
}

void Headless::setWindowWidth(std::optional<double> width) {
    Device::current().windowWidth = width;
    applyWindowFrame();
}

void Headless::resizeWindow(Size points) {
    // The new profile is derived from the profile and size at opening, not from the current window
    // size.
    Device::setCurrent(DeviceProfile::forResizedWindow(opened_, opened_.windowFrame().size, points));
    applyWindowFrame();
}

} // namespace kit::host
