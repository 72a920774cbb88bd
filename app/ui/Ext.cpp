/*
 * Helpers that build and turn on layout constraints, lay out small button groups, set transforms,
 * take snapshots, draw an inner shadow and make shared fonts, titles and labels. anchor and
 * anchorWithCenter first turn off the view's autoresizing-mask constraints, then collect one
 * equality per given anchor, add any size through activateSize, activate the whole list at once
 * and return it. placeTopRight and stackButtons move buttons onto the root and place them through
 * anchorWithCenter. addShadowLayer lays the view out, strips the extra sublayers through
 * removeShadowLayer and then adds a shadow layer sized from the view's current frame.
 */
#include "app/ui/Ext.h"

#include "kit/base/Make.h"
#include "kit/layout/VisualFormat.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/Device.h"
#include "kit/ui/Layer.h"
#include "kit/ui/View.h"

#include <map>

namespace app {

using kit::layout::ConstraintList;

namespace {

// A size of 0 means no constraint for that dimension, so a real zero width or height can't be
// asked for here. The constraints are only appended; the caller activates them with the rest.
void activateSize(kit::View& view, double width, double height, ConstraintList& out) {
    if (width != 0) out.push_back(view.widthAnchor().equalToConstant(width));
    if (height != 0) out.push_back(view.heightAnchor().equalToConstant(height));
}

} // namespace

ConstraintList anchor(kit::View& view, OptionalAnchor top, OptionalAnchor left, OptionalAnchor bottom,
                      OptionalAnchor right, double paddingTop, double paddingLeft, double paddingBottom,
                      double paddingRight, double width, double height) {
    // Without this, the constraints made from the view's autoresizing mask would conflict with the
    // ones added below.
    view.setTranslatesAutoresizingMaskIntoConstraints(false);
    ConstraintList list;
    if (top) list.push_back(view.topAnchor().equalTo(*top, paddingTop));
    if (left) list.push_back(view.leftAnchor().equalTo(*left, paddingLeft));
    if (bottom) list.push_back(view.bottomAnchor().equalTo(*bottom, paddingBottom));
    // The constant is negated, so paddingRight is an inset: 10 puts the right edge 10 points
    // inside the anchor. The bottom above takes paddingBottom as given.
    if (right) list.push_back(view.rightAnchor().equalTo(*right, -paddingRight));
    activateSize(view, width, height, list);
    // All are activated in one call; the returned list lets the caller deactivate them later.
    kit::layout::Constraint::activate(list);
    return list;
}

ConstraintList anchorWithCenter(kit::View& view, OptionalAnchor top, OptionalAnchor left, OptionalAnchor bottom,
                                OptionalAnchor right, OptionalAnchor centerX, OptionalAnchor centerY,
                                double paddingTop, double paddingLeft, double paddingBottom, double paddingRight,
                                double width, double height) {
    view.setTranslatesAutoresizingMaskIntoConstraints(false);
    ConstraintList list;
    if (top) list.push_back(view.topAnchor().equalTo(*top, paddingTop));
    if (left) list.push_back(view.leftAnchor().equalTo(*left, paddingLeft));
    // Unlike anchor, bottom is negated here: paddingBottom 8 ends the view 8 points above the
    // anchor.
    if (bottom) list.push_back(view.bottomAnchor().equalTo(*bottom, -paddingBottom));
    if (right) list.push_back(view.rightAnchor().equalTo(*right, -paddingRight));
    if (centerX) list.push_back(view.centerXAnchor().equalTo(*centerX));
    if (centerY) list.push_back(view.centerYAnchor().equalTo(*centerY));
    activateSize(view, width, height, list);
    kit::layout::Constraint::activate(list);
    return list;
}

ConstraintList addConstraintsWithFormat(const std::string& format, const std::vector<std::shared_ptr<kit::View>>& views) {
    // Keys are "v" plus the index in list order, so three views are v0, v1 and v2, and an eleventh
    // would be v10.
    std::map<std::string, kit::layout::LayoutItem*> named;
    for (std::size_t i = 0; i < views.size(); ++i) {
        views[i]->setTranslatesAutoresizingMaskIntoConstraints(false);
        // The map borrows raw pointers; the caller's shared_ptrs keep the views alive for the
        // call.
        named[std::string("v").append(std::to_string(i))] = views[i].get();
    }
    auto list = kit::constraintsWithVisualFormat(format, named);
    kit::layout::Constraint::activate(list);
    return list;
}

void placeTopRight(kit::View& root, const std::shared_ptr<kit::Button>& button, kit::View& back) {
    // Taking the button off first drops the constraints tied to its old parent, and addSubview
    // puts it last, on top of the root's subviews.
    button->removeFromSuperview();
    root.addSubview(button);
    // The button is 45 by 40, its right edge flush with the root's (padding 0), vertically centred
    // on back.
    anchorWithCenter(*button, std::nullopt, std::nullopt, std::nullopt, root.rightAnchor(), std::nullopt,
                     back.centerYAnchor(), 0, 0, 0, 0, 45, 40);
}

void stackButtons(kit::View& root, kit::View& column, kit::View& top, const std::vector<std::shared_ptr<kit::Button>>& buttons,
                  double gap) {
    // Each button hangs from the one before. With gap 4, the first starts 4 below top's bottom and
    // the next 4 below that 40-point button, so their tops are 44 apart.
    kit::View* above = &top;
    for (const auto& button : buttons) {
        button->removeFromSuperview();
        root.addSubview(button);
        anchorWithCenter(*button, above->bottomAnchor(), std::nullopt, std::nullopt, std::nullopt, column.centerXAnchor(),
                         std::nullopt, gap, 0, 0, 0, 45, 40);
        above = button.get();
    }
}

// Scales both axes equally; a factor of 1 gives the same transform as resetTransform.
void setScale(kit::View& view, double factor) { view.setTransform(kit::AffineTransform::scale(factor, factor)); }

void resetTransform(kit::View& view) { view.setTransform(kit::AffineTransform::identity()); }

// Taken at the screen's scale, so the image has the device's pixel density.
kit::Image snapshotImage(const kit::View& view) { return view.snapshot(kit::Screen::scale()); }

std::shared_ptr<kit::Layer> makeShadowLayer(kit::View& view) {
    // Clipping keeps the shadow drawn only within the view's bounds.
    view.setClipsToBounds(true);
    auto layer = kit::make<kit::Layer>();
    // The frame is read as it is now, which is why addShadowLayer lays the view out first.
    double w = view.frame().width(), h = view.frame().height();
    layer->setBackgroundColor(kit::Color::gray(1.0 / 3.0));
    layer->setBounds({0, 0, w, h});
    // The position is the layer's centre. For h = 100 the centre is at y = -49.75, so the layer
    // spans -99.75 to 0.25, almost entirely above the view. Only its shadow falls inside, along
    // the top edge.
    layer->setPosition({w / 2, 0.25 - h / 2});
    layer->setShadowColor(kit::Color::blackColor());
    layer->setShadowOffset({0.5, 0.5});
    layer->setShadowOpacity(0.6);
    layer->setShadowRadius(6);
    return layer;
}

void addShadowLayer(kit::View& view) {
    view.layoutIfNeeded();
    // Clearing first keeps repeated calls from stacking several shadow layers.
    removeShadowLayer(view);
    view.layer()->addSublayer(makeShadowLayer(view));
}

void removeShadowLayer(kit::View& view) {
    // The view's own subviews keep their layers; only extra sublayers go.
    std::vector<std::shared_ptr<kit::Layer>> extra;
    for (const auto& sub : view.layer()->sublayers()) {
        bool ofSubview = false;
        // A sublayer counts as a subview's if it is the same layer object as that subview's layer.
        for (const auto& v : view.subviews()) ofSubview = ofSubview || v->layer() == sub;
        if (!ofSubview) extra.push_back(sub);
    }
    // Removal happens after the scan, so the sublayer list isn't changed while it is being walked.
    for (auto& sub : extra) sub->removeFromSuperlayer();
}

const kit::Font& Fonts::regularFont20() {
    // The function-local static is built on the first call and then returned each time; C++ makes
    // its initialisation happen once even across threads.
    static const kit::Font font = kit::Font::system(20, kit::FontWeight::regular);
    return font;
}

const kit::Font& Fonts::lightFont18() {
    static const kit::Font font = kit::Font::system(18, kit::FontWeight::light);
    return font;
}

const kit::Font& Fonts::regularFont17() {
    static const kit::Font font = kit::Font::system(17, kit::FontWeight::regular);
    return font;
}

kit::AttributedString makeAttributedTitle(const std::string& text) {
    // The text gets one trailing space before styling.
    return kit::AttributedString(text + " ", {Fonts::regularFont20(), kit::Color::whiteColor(), std::nullopt});
}

std::shared_ptr<kit::Label> makeCenteredLabel(const std::string& text, const kit::Font& font, const kit::Color& color) {
    auto label = kit::make<kit::Label>();
    label->setText(text);
    label->setFont(font);
    label->setTextColor(color);
    label->setTextAlignment(kit::TextAlignment::center);
    // 0 lines lets the label take as many lines as its text needs.
    label->setNumberOfLines(0);
    return label;
}

std::shared_ptr<kit::Button> makeHelpButton(const kit::Color& color) {
    auto button = kit::make<kit::Button>();
    button->setAttributedTitle(kit::AttributedString("?", {kit::Font::boldSystem(21), color, std::nullopt}));
    return button;
}

} // namespace app
