#pragma once
// The keyboard's way through a screen: Tab and Shift+Tab move the focus ring through its controls
// and lists in reading order (rows from the top, each from the left; a screen with columns side by
// side names its own sequence), Return and Space press the control with the ring, the arrow keys
// step it (a slider, a stepper, a segmented control) or move the selection of a list or grid. A
// text field that takes the ring takes the keyboard too.
// One ring for the app: keys act in the scope the host names (the screen on top, or what lies
// open on it), and a ring left outside it, or on a view that does not show, counts as none; it is
// not drawn there either. In a menu or sheet, Up and Down move the ring through its entries; when
// it closes, the ring goes back to the control that had it before it entered, and when a screen
// shows again after the one opened over it, to the control that had it there.
#include "kit/ui/ScrollView.h"

#include <memory>
#include <vector>

namespace kit {

class View;

class FocusNavigator {
public:
    // False when the scope has nothing to focus. A ring left on a control that hid itself (a
    // button done once pressed) goes on from where that control was.
    static bool moveFocus(View& scope, bool backwards);
    // False when nothing in the scope has the ring, or it does nothing with the key (a text field
    // keeps Return and Space for itself).
    static bool activate(View& scope);
    // `large`: Shift is held, for a larger step where the control has one.
    static bool arrow(View& scope, ArrowKey key, bool large = false);
    // Home (-1) or End (+1) for the control with the ring (a slider to its end); false when it
    // has no ends.
    static bool moveToEnd(View& scope, int direction);
    // In a menu or sheet: Up and Down move the ring to the next or previous entry (a list it comes
    // to shows its first item); false for the other keys, or while a text field has the keys.
    static bool moveThroughMenu(View& scope, ArrowKey key);
    // After a key or a click: a ring left on a view that no longer shows (a menu that closed) goes
    // back to the control it came from when that shows again.
    static void keepRingShown();
    // The ring, when `from` or a view in it has it, goes to `to` (a menu that rebuilds its button).
    static void passRing(const View& from, const std::shared_ptr<View>& to);
    // The ring is drawn only while its view lies in `scope`, what the keys act in: one left behind
    // an open menu or sheet shows again once that has closed.
    static void showRingOnlyIn(const View& scope);

    // A screen covered by another (pushed over it) keeps the place of a ring shown on it; once it
    // shows again (the other one left), the ring goes back there: to the control that opened the
    // other screen, or the button of the menu that did.
    static void screenCovered(const View& screen);
    static void screenShownAgain(const View& screen);

    // What has the keys in the scope: the text field being typed in, else the view with the ring.
    static std::shared_ptr<View> focused(View& scope);
    // What the ring visits in the scope, in order.
    static std::vector<std::shared_ptr<View>> focusOrder(View& scope);

    // The view with the ring, wherever it is; none once it has left the window.
    static std::shared_ptr<View> ringHolder();
    // Gives the ring back to a view that had it (an alert's opener once the alert closes); nothing
    // when the view has left the window or hides.
    static void returnFocus(const std::shared_ptr<View>& view);
};

} // namespace kit
