#pragma once
// Return or Space on an item that acts on taps of its own (a card of a list, a row): what a tap on
// it does. That is the item's own tap, else the tap of its first part, in reading order, that a
// tap can reach.
namespace kit {

class View;

// False when nothing in the item acts on a tap; the caller then does what it does with the item.
bool tapFromKeyboard(View& item);
// Only the view's own tap (a control worked by a tap gesture, not by its parts): false when it
// has none.
bool ownTapFromKeyboard(View& view);

} // namespace kit
