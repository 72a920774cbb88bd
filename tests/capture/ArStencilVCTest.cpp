/*
 * Checks the AR stencil screen: plane grids appear only for the chosen alignment, a tap on a found
 * plane lays the picture at a size taken from the canvas format, buttons adjust the laid picture,
 * freezing locks it, and the AR session follows the screen's visibility. openAndFind opens the
 * screen through the fixture and steps the scene view so that a plane is found and grown before
 * any tap. tapAt turns a world point into a screen tap with the fixture's aim. The table-driven
 * tests pop the screen and advance the host after each case, so the next case starts from a fresh
 * screen.
 */
#include "ArStencilFixture.h"

#include "kit/ar/PlaneGeometry.h"
#include "kit/base/Console.h"
#include "kit/ui/AlertController.h"
#include "kit/ui/Button.h"

#include <numbers>

namespace capture {
namespace {

using kit::ar::PlaneAlignment;
using kit::ar::PlaneDetection;
using kit::ar::Vector3;

struct ArStencilVCTest : ArStencilFixture {
    // The screen under test, replaced each time a test calls open or openAndFind.
    std::shared_ptr<ArStencilVC> screen;

    // Steps the scene view twice, to find the plane and then grow it to 1.0 x 0.6, and settles the
    // host so the grids exist before the test looks. The defaults give a portrait 1000 x 1500
    // picture on A3.
    void openAndFind(PlaneDetection planes, kit::Size pictureSize = {1000, 1500}, CanvasFormat format = CanvasFormat::a3) {
        screen = open(planes, pictureSize, format);
        screen->sceneView->step(0.5); // found
        screen->sceneView->step(1);   // grown to 1.0 x 0.6
        host->settle();
    }
    // Aims at the world point through the current screen's view and waits half a second so the
    // tap's handler has run before the test checks anything.
    void tapAt(Vector3 world) {
        host->tap(aim(*screen, world));
        host->advance(0.5);
    }
    // Keeps the order of grids(), so comparing the result checks both the count and the
    // alignments. It is empty when no grid is shown.
    std::vector<PlaneAlignment> gridAlignments() const {
        std::vector<PlaneAlignment> result;
        for (const auto& grid : screen->grids()) result.push_back(grid->anchor().alignment);
        return result;
    }
};

// Each detection option gets its own fresh screen, and the test compares the full list of grid
// alignments that result.
TEST_F(ArStencilVCTest, GridsOnlyForPlanesOfTheChosenAlignment) {
    struct Case {
        PlaneDetection planes;
        std::vector<PlaneAlignment> grids;
    };
    const Case cases[] = {
        {PlaneDetection::horizontal(), {PlaneAlignment::horizontal}},
        {PlaneDetection::vertical(), {PlaneAlignment::vertical}},
        // Both options at once name no single alignment: no plane counts.
        {PlaneDetection{PlaneDetection::horizontalBit | PlaneDetection::verticalBit}, {}},
    };
    for (const auto& c : cases) {
        openAndFind(c.planes);
        // The raw option bits are streamed so a failure names its case.
        EXPECT_EQ(gridAlignments(), c.grids) << c.planes.rawValue;
        // The screen is popped without animation, and the host is advanced so it has left before
        // the next case opens another.
        nav->popViewController(false);
        host->advance(0.5);
    }
}

// The grid's parent is its anchor node, which hangs directly from the scene's root. The grid's
// plane geometry takes the extent that the plane reached in openAndFind's second step.
TEST_F(ArStencilVCTest, AGridHangsUnderItsAnchorNodeAndFollowsTheRefinedPlane) {
    openAndFind(PlaneDetection::horizontal());
    ASSERT_EQ(screen->grids().size(), 1u);
    auto grid = screen->grids().front();
    auto anchorNode = grid->parent();
    ASSERT_TRUE(anchorNode);
    EXPECT_EQ(anchorNode->parent(), screen->sceneView->scene()->rootNode());
    EXPECT_DOUBLE_EQ(grid->planeGeometry()->width(), 1.0f);
    EXPECT_DOUBLE_EQ(grid->planeGeometry()->height(), 0.6f);
}

// Three taps lay nothing: one before any step, so no plane exists yet; one off the patch once the
// plane is found; and one on a wall point while only horizontal planes count.
TEST_F(ArStencilVCTest, TapsBeforeAnyPlaneOrBesideThePlanesDoNothing) {
    screen = open(PlaneDetection::horizontal());
    tapAt(floorMiddle);
    EXPECT_FALSE(screen->imageNode);
    // Half a second finds the plane but does not grow it, so x = 1.5 falls outside the patch.
    screen->sceneView->step(0.5);
    tapAt({1.5f, 0, -2}); // beside the patch
    EXPECT_FALSE(screen->imageNode);
    // The freeze button stays hidden while nothing is laid. It shows only after a picture is laid,
    // as the next test checks.
    EXPECT_TRUE(screen->freezeButton->isHidden());
    // A wall is not a place for a floor stencil, even where the tap meets it.
    tapAt({0.3f, 1.2f, -3.6f});
    EXPECT_FALSE(screen->imageNode);
}

TEST_F(ArStencilVCTest, APictureIsLaidAtTheTappedPointWithItsShorterSideAtTheFormatsLength) {
    struct Case {
        kit::Size picture;
        CanvasFormat format;
        double width, height;
    };
    const Case cases[] = {
        {{1000, 1500}, CanvasFormat::a3, 0.4, 0.6},
        {{1500, 1000}, CanvasFormat::a3, 0.6, 0.4},
        {{800, 800}, CanvasFormat::a0, 3.2, 3.2},
        {{300, 600}, CanvasFormat::a4, 0.2, 0.4},
    };
    for (const auto& c : cases) {
        openAndFind(PlaneDetection::horizontal(), c.picture, c.format);
        // A floor point (y = 0) inside the patch grown by openAndFind.
        Vector3 tapped{0.1f, 0, -2.1f};
        tapAt(tapped);
        ASSERT_TRUE(screen->imageNode);
        auto plane = screen->imageNode->geometry();
        EXPECT_NEAR(plane->width(), c.width, 1e-9);
        EXPECT_NEAR(plane->height(), c.height, 1e-9);
        // std::get throws unless the diffuse contents hold an image pointer. That pointer must be
        // the screen's own image, not a copy.
        auto contents = plane->materials().at(0)->diffuseContents();
        EXPECT_EQ(std::get<std::shared_ptr<const kit::Image>>(contents), screen->image);
        // The node sits within 2e-3 of the tap in x and z, and on the floor in y.
        Vector3 at = screen->imageNode->position();
        EXPECT_NEAR(at.x, tapped.x, 2e-3);
        EXPECT_NEAR(at.y, 0, 1e-5);
        EXPECT_NEAR(at.z, tapped.z, 2e-3);
        // About -pi/2: a quarter turn about x, which lays the picture's plane flat on the floor.
        EXPECT_NEAR(screen->imageNode->eulerAngles().x, -1.5707962f, 1e-6);
        EXPECT_FALSE(screen->freezeButton->isHidden());
        nav->popViewController(false);
        host->advance(0.5);
    }
}

// After the first tap, the root holds only the picture and the grid is detached from the scene. A
// second tap on the same plane swaps in a new picture node.
TEST_F(ArStencilVCTest, LayingThePictureAgainReplacesItAndEveryGridShown) {
    openAndFind(PlaneDetection::horizontal());
    tapAt(floorMiddle);
    auto first = screen->imageNode;
    auto root = screen->sceneView->scene()->rootNode();
    ASSERT_EQ(root->childNodes(), std::vector<std::shared_ptr<kit::ar::Node>>{first});
    // The grid is still listed by grids() but has no parent node.
    EXPECT_FALSE(screen->grids().front()->parent());

    // The grid is gone from the scene, but its entry still takes a tap.
    tapAt({0.2f, 0, -1.9f});
    ASSERT_TRUE(screen->imageNode);
    EXPECT_NE(screen->imageNode, first);
    // The old node is detached from the scene, and the root holds only the new one.
    EXPECT_FALSE(first->parent());
    EXPECT_EQ(root->childNodes(), std::vector<std::shared_ptr<kit::ar::Node>>{screen->imageNode});
    EXPECT_EQ(screen->grids().size(), 1u);
    screenshot("ar_stencil_laid");
}

// One tap on each button changes one of the node's vectors by a fixed step. On the floor, up and
// down move along z and turns are about y. On a wall, up and down move along y and turns are about
// z. Scaling changes x and y only.
TEST_F(ArStencilVCTest, ButtonsNudgeTurnAndScaleByTheirStepsOnEachAlignment) {
    using Change = Vector3 (*)(const kit::ar::Node&);
    auto position = [](const kit::ar::Node& n) { return n.position(); };
    auto angles = [](const kit::ar::Node& n) { return n.eulerAngles(); };
    auto scale = [](const kit::ar::Node& n) { return n.scale(); };
    struct Case {
        PlaneDetection planes;
        // A pointer to member, so each case can pick which of the screen's buttons to tap.
        std::shared_ptr<kit::Button> ArStencilVC::*button;
        // Selects the vector (position, angles or scale) that the button is expected to change.
        Change read;
        Vector3 delta;
    };
    auto h = PlaneDetection::horizontal(), v = PlaneDetection::vertical();
    const Case cases[] = {
        {h, &ArStencilVC::moveLeftButton, position, {-0.01f, 0, 0}},
        {h, &ArStencilVC::moveRightButton, position, {0.01f, 0, 0}},
        {h, &ArStencilVC::moveUpButton, position, {0, 0, -0.01f}},
        {h, &ArStencilVC::moveDownButton, position, {0, 0, 0.01f}},
        {h, &ArStencilVC::rotateLeftButton, angles, {0, 0.05f, 0}},
        {h, &ArStencilVC::rotateRightButton, angles, {0, -0.05f, 0}},
        {h, &ArStencilVC::increaseSizeButton, scale, {0.1f, 0.1f, 0}},
        {h, &ArStencilVC::decreaseSizeButton, scale, {-0.1f, -0.1f, 0}},
        {v, &ArStencilVC::moveLeftButton, position, {-0.01f, 0, 0}},
        {v, &ArStencilVC::moveRightButton, position, {0.01f, 0, 0}},
        // Up goes up the wall (y points up), down goes down.
        {v, &ArStencilVC::moveUpButton, position, {0, 0.01f, 0}},
        {v, &ArStencilVC::moveDownButton, position, {0, -0.01f, 0}},
        {v, &ArStencilVC::rotateLeftButton, angles, {0, 0, 0.05f}},
        {v, &ArStencilVC::rotateRightButton, angles, {0, 0, -0.05f}},
        {v, &ArStencilVC::increaseSizeButton, scale, {0.1f, 0.1f, 0}},
    };
    for (const auto& c : cases) {
        openAndFind(c.planes);
        // Reads the case's button out of the screen through the member pointer.
        auto button = screen.get()->*c.button;
        auto haptic = haptics();
        // With nothing laid, the tap must not fire the haptic. The unchanged count proves the
        // handler did nothing.
        host->tap(button); // nothing laid yet: no change, no haptic
        EXPECT_EQ(haptics(), haptic);
        // The picture is laid on the fixture's floor or wall point, to match the case's alignment.
        tapAt(c.planes == h ? floorMiddle : wallMiddle);
        ASSERT_TRUE(screen->imageNode);
        Vector3 before = c.read(*screen->imageNode);
        haptic = haptics();
        host->tap(button);
        // The change from a single tap is compared axis by axis within 1e-6. The button's
        // identifier and the option bits name the failing case.
        Vector3 change = c.read(*screen->imageNode) - before;
        EXPECT_NEAR(change.x, c.delta.x, 1e-6) << button->accessibilityIdentifier() << " " << c.planes.rawValue;
        EXPECT_NEAR(change.y, c.delta.y, 1e-6) << button->accessibilityIdentifier() << " " << c.planes.rawValue;
        EXPECT_NEAR(change.z, c.delta.z, 1e-6) << button->accessibilityIdentifier() << " " << c.planes.rawValue;
        // Exactly one haptic fires for each tap that changed the picture.
        EXPECT_EQ(haptics(), haptic + 1);
        nav->popViewController(false);
        host->advance(0.5);
    }
}

// Starting from scale 1, ten steps of 0.1 reach 0 and an eleventh reaches -0.1 in x, which flips
// the picture. z keeps its value of 1. The method is called directly, without going through the
// button.
TEST_F(ArStencilVCTest, ScalingDownPastZeroMirrorsThePicture) {
    openAndFind(PlaneDetection::horizontal());
    tapAt(floorMiddle);
    for (int i = 0; i < 10; ++i) screen->decreaseImageSize();
    EXPECT_NEAR(screen->imageNode->scale().x, 0, 1e-6);
    EXPECT_NEAR(screen->imageNode->scale().y, 0, 1e-6);
    screen->decreaseImageSize();
    EXPECT_NEAR(screen->imageNode->scale().x, -0.1f, 1e-6);
    EXPECT_EQ(screen->imageNode->scale().z, 1);
}

TEST_F(ArStencilVCTest, FreezingHidesTheAdjustmentsAndIgnoresTaps) {
    openAndFind(PlaneDetection::horizontal());
    auto haptic = haptics();
    // Pressing freeze with nothing laid fires the haptic but leaves isFreezed false.
    screen->freezeButtonPressed(); // nothing laid yet: only the haptic
    EXPECT_EQ(haptics(), haptic + 1);
    EXPECT_FALSE(screen->isFreezed);

    tapAt(floorMiddle);
    auto laid = screen->imageNode;
    // Once a picture is laid, freezing hides the move and size buttons.
    host->tap(screen->freezeButton);
    EXPECT_TRUE(screen->isFreezed);
    EXPECT_TRUE(screen->moveLeftButton->isHidden());
    EXPECT_TRUE(screen->decreaseSizeButton->isHidden());
    // While frozen, a tap on the plane keeps the same node in the same place.
    tapAt({0.2f, 0, -1.9f});
    EXPECT_EQ(screen->imageNode, laid);
    EXPECT_EQ(screen->imageNode->position(), laid->position());

    // A second press unfreezes: the buttons come back, and the next tap lays a new node.
    host->tap(screen->freezeButton);
    EXPECT_FALSE(screen->isFreezed);
    EXPECT_FALSE(screen->rotateRightButton->isHidden());
    tapAt({0.2f, 0, -1.9f});
    EXPECT_NE(screen->imageNode, laid);
}

// The live path uses a screen built directly with a world set on its session. Access is granted
// and the host runs for two seconds of its time. The single grid and its 1.0 width must then be
// visible from the main side.
TEST_F(ArStencilVCTest, LiveFramesBringGridsFromTheRendererThread) {
    auto live = kit::make<ArStencilVC>(PlaneDetection::horizontal(), picture(100, 100), CanvasFormat::a4);
    live->sceneView->session().setWorld(world());
    nav->pushViewController(live, false);
    answerAccess();
    host->advance(2);
    live->sceneView->step(0); // waits for the renderer's turns under way
    ASSERT_EQ(live->grids().size(), 1u);
    EXPECT_DOUBLE_EQ(live->grids().front()->planeGeometry()->width(), 1.0f);
    // Draws a frame with the grid in the scene.
    host->render();
}

// The session runs and the idle timer is disabled only while the screen is on top. Returning runs
// the session a second time, and the planes and grid it had found are kept.
TEST_F(ArStencilVCTest, TheSessionRunsWhileShownAndKeepsItsPlanesAcrossVisits) {
    openAndFind(PlaneDetection::horizontal());
    EXPECT_TRUE(screen->sceneView->session().isRunning());
    EXPECT_TRUE(kit::Application::shared().isIdleTimerDisabled());
    auto anchors = screen->sceneView->session().anchors();

    nav->pushViewController(kit::make<kit::ViewController>(), false);
    host->advance(0.5);
    EXPECT_FALSE(screen->sceneView->session().isRunning());
    EXPECT_FALSE(kit::Application::shared().isIdleTimerDisabled());

    nav->popViewController(false);
    // Returning asks for camera access again, and the question is answered before the session is
    // checked.
    answerAccess();
    EXPECT_TRUE(screen->sceneView->session().isRunning());
    // Two runs: one for the first visit and one for the return.
    EXPECT_EQ(screen->sceneView->session().runCount(), 2);
    EXPECT_EQ(screen->sceneView->session().anchors().size(), anchors.size());
    EXPECT_EQ(screen->grids().size(), 1u);
}

// With access refused, the screen logs the denial, leaves the navigation top and never starts its
// session. It then shows an alert whose only action is OK.
TEST_F(ArStencilVCTest, RefusedCameraAccessLeavesWithThePermissionAlert) {
    kit::media::setCameraConfiguration({.source = "none", .accessGranted = false});
    kit::ConsoleCapture console;
    screen = open(PlaneDetection::horizontal());
    EXPECT_TRUE(console.contains("Camera authorization denied."));
    EXPECT_NE(nav->topViewController(), screen);
    EXPECT_FALSE(screen->sceneView->session().isRunning());
    auto alert = host->presentedAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "No permission to use camera");
    EXPECT_EQ(alert->actionTitles(), (std::vector<std::string>{"OK"}));
}

} // namespace
} // namespace capture
