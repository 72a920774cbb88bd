/*
 * Tests the drawing context against an in-memory image: each test makes a canvas, issues drawing,
 * state and clip calls, then checks single pixels or the state the context reports. Bytes holds
 * one pixel as red, green, blue and alpha, so {255, 0, 0, 255} is opaque red and index 3 is
 * coverage. Several tests feed bad input: non-finite numbers, a singular transform, broken dash
 * lists, and a restore or layer end with no partner. They check that such input is dropped, the
 * context stays healthy, and later drawing still works. RecordingContext draws like Context and
 * also keeps one text line per call, which a later test compares line by line.
 */
#include "kit/graphics/Context.h"
#include "kit/graphics/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

using namespace kit;

namespace {

using Bytes = std::array<std::uint8_t, 4>;
// Used only to build non-finite coordinates, sizes and angles for the tests that must reject them.
const double NaN = std::nan("");
const double Inf = INFINITY;

// Dereferences the result of Image::make without a check, so every size passed here must be
// accepted; the tests rely on untouched pixels reading alpha 0.
Image canvas(double w = 40, double h = 40) { return *Image::make(w, h); }

} // namespace

TEST(Context, SceneOfShapesGradientAndDashes) {
    Image image = canvas(120, 80);
    {
        Context c(image);
        c.setFillColor(Color::whiteColor());
        c.fillRect({0, 0, 120, 80});
        c.setFillColor(Color::redColor());
        c.fillRect({10, 10, 30, 20});
        c.setFillColor(Color::blueColor());
        c.fillEllipse({50, 10, 30, 20});
        {
            // SavedState undoes the clip when the block closes, so the dashed line drawn
            // afterwards is not cut to the gradient band.
            SavedState saved(c);
            c.clipToRect({10, 40, 100, 10});
            // The gradient runs along x from 10 to 110, and the clip keeps it to rows 40 to 50;
            // that is why (60, 55) still reads white below.
            c.drawLinearGradient(*Gradient::make({Color::blackColor(), Color::greenColor()}), {10, 0}, {110, 0});
        }
        c.setStrokeColor(Color::blackColor());
        c.setLineWidth(2);
        // Phase 0 with 10 on and 10 off inks x 0 to 10, leaves 10 to 20 empty and inks 20 to 30
        // again, which the checks at x 5, 15 and 25 sample.
        c.setLineDash(0, {10, 10});
        c.drawLine({0, 65}, {120, 65});
    }
    TempDir dir;
    ASSERT_TRUE(image.savePNG(dir.file("scene.png")));
    if (const char* keep = std::getenv("KIT_GRAPHICS_KEEP")) image.savePNG(keep);

    EXPECT_EQ(image.pixelRGBA(20, 20), (Bytes{255, 0, 0, 255}));
    EXPECT_EQ(image.pixelRGBA(65, 20), (Bytes{0, 0, 255, 255}));
    EXPECT_EQ(image.pixelRGBA(51, 11), (Bytes{255, 255, 255, 255})); // outside the ellipse, inside its box
    // Gradient: dark at the start, green at the end, clipped to its band.
    EXPECT_LT(image.pixelRGBA(11, 45)[1], 20);
    EXPECT_GT(image.pixelRGBA(108, 45)[1], 235);
    EXPECT_EQ(image.pixelRGBA(60, 55), (Bytes{255, 255, 255, 255}));
    // Dashes: on, off, on.
    EXPECT_EQ(image.pixelRGBA(5, 65), (Bytes{0, 0, 0, 255}));
    EXPECT_EQ(image.pixelRGBA(15, 65), (Bytes{255, 255, 255, 255}));
    EXPECT_EQ(image.pixelRGBA(25, 65), (Bytes{0, 0, 0, 255}));
}

// Each call below carries a NaN or an infinity and must be ignored as a whole. The checks then
// show the transform is still identity, the line width still 1, and an ordinary fill still inks.
TEST(Context, NonFiniteInputDoesNotPoisonTheContext) {
    Image image = canvas();
    Context c(image);
    c.setFillColor(Color::redColor());
    c.setStrokeColor(Color::redColor());
    c.moveTo({NaN, 0});
    c.lineTo({0, Inf});
    c.curveTo({0, 0}, {NaN, 1}, {2, 2});
    c.fillRect({NaN, 0, 10, 10});
    c.fillEllipse({0, 0, Inf, 10});
    c.drawLine({0, 0}, {NaN, NaN});
    c.translate(NaN, 0);
    c.scale(Inf, 1);
    c.rotate(NaN);
    c.concat({NaN, 0, 0, 1, 0, 0});
    c.setLineWidth(NaN);
    c.setLineDash(NaN, {1, NaN});
    // A negative start radius is invalid as well, even though every number is finite.
    c.drawRadialGradient(*Gradient::make({Color::redColor()}), {0, 0}, -1, {0, 0}, 5);
    Path p;
    p.moveTo({NaN, 1});
    c.fill(p);
    c.clipToRect({0, 0, NaN, 1});
    EXPECT_TRUE(c.isHealthy());
    EXPECT_TRUE(c.currentTransform().isIdentity());
    EXPECT_EQ(c.lineWidth(), 1);
    c.fillRect({0, 0, 10, 10});
    EXPECT_EQ(image.pixelRGBA(5, 5), (Bytes{255, 0, 0, 255}));
}

// scale(0, 1) collapses x, so the fills under it must draw nothing instead of failing; restore
// brings back the invertible transform, and the last fill inks normally.
TEST(Context, SingularTransformDrawsNothingUntilRestore) {
    Image image = canvas();
    Context c(image);
    c.setFillColor(Color::redColor());
    c.save();
    c.scale(0, 1);
    c.fillRect({0, 0, 40, 40});
    c.fillEllipse({0, 0, 40, 40});
    c.restore();
    EXPECT_TRUE(c.isHealthy());
    EXPECT_EQ(image.pixelRGBA(5, 5)[3], 0);
    c.fillRect({0, 0, 10, 10});
    EXPECT_EQ(image.pixelRGBA(5, 5)[3], 255);
}

// Each case gives a dash list and whether the context must treat it as solid. Empty, all-zero,
// negative and infinite lengths fall back to solid. {0, 3} is valid but inks nothing, so fewer
// than all 40 pixels are covered.
TEST(Context, InvalidDashListsDrawSolid) {
    struct Case { std::vector<double> lengths; bool solid; };
    const Case cases[] = {
        {{}, true}, {{0, 0}, true}, {{4, -1}, true}, {{Inf, 2}, true}, {{4, 4}, false}, {{0, 3}, false},
    };
    for (const auto& k : cases) {
        Image image = canvas(40, 4);
        Context c(image);
        c.setLineDash(2, k.lengths);
        EXPECT_EQ(c.lineDash().isSolid(), k.solid);
        c.setLineWidth(2);
        c.drawLine({0, 2}, {40, 2});
        EXPECT_TRUE(c.isHealthy());
        int inked = 0;
        // Row 2 lies in the middle of a 2-wide line at y 2, so a solid stroke gives it more than
        // half coverage in every one of the 40 columns.
        for (int x = 0; x < 40; ++x) inked += image.pixelRGBA(x, 2)[3] > 128;
        if (k.solid) EXPECT_EQ(inked, 40);
        else EXPECT_LT(inked, 40);
    }
}

TEST(Context, SaveRestoreCoversColoursAlphaLineStyleAndTransform) {
    Image image = canvas();
    Context c(image);
    c.setFillColor(Color::redColor());
    c.setStrokeColor(Color::blueColor());
    c.save();
    c.setFillColor(Color::greenColor());
    c.setAlpha(0.25);
    c.setLineWidth(7);
    c.setLineCap(LineCap::round);
    c.setLineDash(0, {1, 2});
    c.translate(5, 6);
    EXPECT_EQ(c.currentTransform(), AffineTransform::translation(5, 6));
    // Setting the fill colour inside the save must leave the stroke colour alone.
    EXPECT_EQ(c.strokeColor(), Color::blueColor()); // kept apart from the fill colour
    c.restore();
    // A restore with no matching save must change nothing; saveDepth stays 0.
    c.restore(); // unbalanced: ignored
    EXPECT_EQ(c.fillColor(), Color::redColor());
    EXPECT_EQ(c.alpha(), 1);
    EXPECT_EQ(c.lineWidth(), 1);
    EXPECT_EQ(c.lineCap(), LineCap::butt);
    EXPECT_TRUE(c.lineDash().isSolid());
    EXPECT_TRUE(c.currentTransform().isIdentity());
    EXPECT_EQ(c.saveDepth(), 0);
}

// Global alpha multiplies the colour's own alpha: 0.5 × 0.5 = 0.25, and 0.25 × 255 ≈ 64. The
// opaque blue image only gets the global 0.5, so it reads about 128.
TEST(Context, GlobalAlphaMultipliesFillsAndImages) {
    Image image = canvas();
    Context c(image);
    c.setAlpha(0.5);
    c.setFillColor(Color::rgba(1, 0, 0, 0.5));
    c.fillRect({0, 0, 10, 10});
    EXPECT_NEAR(image.pixelRGBA(5, 5)[3], 64, 1);
    const auto blue = Image::fromRGBA(1, 1, std::vector<std::uint8_t>{0, 0, 255, 255});
    c.drawImage(*blue, {20, 20, 10, 10});
    EXPECT_NEAR(image.pixelRGBA(25, 25)[3], 128, 1);
    EXPECT_NEAR(image.pixelRGBA(25, 25)[2], 128, 1);
}

// The canvas is 20 × 20 points at scale 2. After translate(5, 5) the clip covers points 5 to 15,
// which is device pixels 10 to 30. The mask is placed in device pixels and the transform does not
// move it.
TEST(Context, FillMaskPaintsThroughCoverageInDevicePixelsUnderTheClip) {
    Image image = *Image::make(20, 20, 2.0); // 40 x 40 device pixels
    Context c(image);
    c.translate(5, 5); // the mask ignores the transform
    c.clipToRect({0, 0, 10, 10}); // device pixels 10 to 30
    AlphaMask mask;
    // The origin is (8, 12) with 4 columns and 2 rows, so row(r)[x] lands on device pixel (8 + x,
    // 12 + r).
    mask.reset(8, 12, 4, 2);
    mask.row(0)[0] = 255; // device (8, 12): outside the clip
    mask.row(0)[3] = 255; // device (11, 12)
    mask.row(1)[3] = 128; // device (11, 13)
    c.setFillColor(Color::redColor());
    c.fillMask(mask);
    EXPECT_EQ(image.pixelRGBA(8, 12)[3], 0);
    EXPECT_EQ(image.pixelRGBA(11, 12), (Bytes{255, 0, 0, 255}));
    EXPECT_NEAR(image.pixelRGBA(11, 13)[3], 128, 1);
    // Column 2 of row 0 was left at zero, so device (10, 12) gets no ink even though it lies
    // inside the clip.
    EXPECT_EQ(image.pixelRGBA(10, 12)[3], 0);
}

TEST(Context, FillMaskUnderARectangleClipInksAsUnderTheSamePathClip) {
    // The mask reaches past every edge of clips that cut pixels, lie within it, or miss it.
    AlphaMask mask;
    // Covers device pixels 2 to 16 across and 3 to 15 down. The coverage formula gives 40 at (0,
    // 0) and 67 at row 1, column 2. The cast wraps sums past 255, and that only varies the
    // pattern.
    mask.reset(2, 3, 14, 12);
    for (int r = 0; r < mask.height; ++r)
        for (int x = 0; x < mask.width; ++x) mask.row(r)[x] = static_cast<std::uint8_t>(40 + 13 * r + 7 * x);
    // The clips have fractional edges, two overlapping rectangles, one inside the mask, and one to
    // the right of the 20-wide canvas that misses the mask.
    const std::vector<std::vector<Rect>> clips{{{4.4, 4.6, 9.3, 7.2}},
                                               {{1.5, 2.25, 20, 20}, {3.75, 0, 10.5, 12.5}},
                                               {{6, 6, 3, 3}},
                                               {{20.5, 0.5, 5, 5}}};
    // Each clip set is given to one context as rectangles and to the other as rectangle paths.
    // Every pixel of the two results must be equal.
    for (const auto& rects : clips) {
        Image byRect = canvas(20, 20), byPath = canvas(20, 20);
        Context a(byRect), b(byPath);
        for (const Rect& r : rects) {
            a.clipToRect(r);
            b.clipToPath(Path::rect(r));
        }
        a.setFillColor(Color::rgba(0.2, 0.4, 0.9, 0.8));
        b.setFillColor(Color::rgba(0.2, 0.4, 0.9, 0.8));
        a.fillMask(mask);
        b.fillMask(mask);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) ASSERT_EQ(byRect.pixelRGBA(x, y), byPath.pixelRGBA(x, y)) << x << ',' << y;
    }
}

// The source is 1 × 2 pixels, red above blue. Stretched into the 20 × 20 rect, the upper half must
// stay red, which shows the image is not drawn upside down.
TEST(Context, DrawImageScalesUprightIntoTheRect) {
    // Top row red, bottom row blue.
    const auto src = Image::fromRGBA(1, 2, std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 255});
    Image image = canvas();
    Context c(image);
    c.drawImage(*src, {10, 10, 20, 20});
    EXPECT_EQ(image.pixelRGBA(20, 12), (Bytes{255, 0, 0, 255}));
    EXPECT_EQ(image.pixelRGBA(20, 28), (Bytes{0, 0, 255, 255}));
    EXPECT_EQ(image.pixelRGBA(5, 5)[3], 0);
    // x 31 lies just past the rect's right edge at 30.
    EXPECT_EQ(image.pixelRGBA(31, 20)[3], 0);
}

// fillRect must not use up the triangle built with moveTo and lineTo; only fillPath consumes it.
// The triangle is (0,0), (10,0), (10,10), so (8, 2) lies above the diagonal and inside it, and (2,
// 8) lies outside.
TEST(Context, FillsOfShapesKeepTheCurrentPath) {
    Image image = canvas();
    Context c(image);
    c.moveTo({0, 0});
    c.lineTo({10, 0});
    c.lineTo({10, 10});
    c.closePath();
    c.setFillColor(Color::blueColor());
    c.fillRect({30, 30, 5, 5});
    EXPECT_FALSE(c.isPathEmpty());
    c.setFillColor(Color::redColor());
    c.fillPath();
    EXPECT_TRUE(c.isPathEmpty());
    EXPECT_EQ(image.pixelRGBA(8, 2), (Bytes{255, 0, 0, 255}));
    EXPECT_EQ(image.pixelRGBA(2, 8)[3], 0);
}

TEST(Context, EvenOddAndClipping) {
    Path ring;
    ring.addRect({0, 0, 40, 40});
    ring.addRect({10, 10, 20, 20});
    Image image = canvas();
    Context c(image);
    c.setFillColor(Color::redColor());
    // The second argument picks the even-odd rule, which leaves the inner square empty.
    c.fill(ring, true);
    EXPECT_EQ(image.pixelRGBA(5, 5)[3], 255);
    EXPECT_EQ(image.pixelRGBA(20, 20)[3], 0);
    c.fill(ring); // non-zero: both rects wind the same way
    EXPECT_EQ(image.pixelRGBA(20, 20)[3], 255);

    Image clipped = canvas();
    Context k(clipped);
    k.clipToPath(Path::ellipse({0, 0, 40, 40}));
    k.fillRect({0, 0, 40, 40});
    EXPECT_EQ(clipped.pixelRGBA(1, 1)[3], 0);
    EXPECT_EQ(clipped.pixelRGBA(20, 20)[3], 255);
    // The clip's bounding box is the ellipse's bounds, not the pixels the ellipse covers.
    EXPECT_EQ(k.clipBoundingBox(), (Rect{0, 0, 40, 40}));
}

// A negative width is clamped to 0, and a zero-width stroke must ink nothing.
TEST(Context, ZeroLineWidthStrokesNothing) {
    Image image = canvas();
    Context c(image);
    c.setLineWidth(-3);
    EXPECT_EQ(c.lineWidth(), 0);
    c.strokeRect({5, 5, 20, 20});
    c.drawLine({0, 10}, {40, 10});
    for (int x = 0; x < 40; ++x) EXPECT_EQ(image.pixelRGBA(x, 10)[3], 0);
}

// On this y-down canvas, a quarter turn sends +x to +y. The bar that spans x 0 to 15 therefore
// ends up spanning y 20 to 35 at x 20.
TEST(Context, RotationTurnsClockwiseOnScreen) {
    Image image = canvas();
    Context c(image);
    c.translate(20, 20);
    c.rotate(std::numbers::pi / 2);
    c.setFillColor(Color::redColor());
    c.fillRect({0, -1, 15, 2}); // pointing right before the turn, down after it
    EXPECT_EQ(image.pixelRGBA(20, 30)[3], 255);
    EXPECT_EQ(image.pixelRGBA(30, 20)[3], 0);
}

// Each case sets the extend flags and whether the colour continues before x 10 and after x 30.
// Pixels between x 10 and 30 are always painted.
TEST(Context, GradientExtendsOnlyWhereAsked) {
    const auto g = *Gradient::make({Color::redColor(), Color::blueColor()});
    struct Case { GradientExtend extend; bool before, after; };
    for (const Case k : {Case{{}, false, false}, Case{GradientExtend::both(), true, true}, Case{{true, false}, true, false},
                         Case{{false, true}, false, true}}) {
        Image image = canvas();
        Context c(image);
        c.drawLinearGradient(g, {10, 0}, {30, 0}, k.extend);
        EXPECT_EQ(image.pixelRGBA(3, 5)[3] == 255, k.before);
        EXPECT_EQ(image.pixelRGBA(37, 5)[3] == 255, k.after);
        EXPECT_EQ(image.pixelRGBA(20, 5)[3], 255);
    }
    Image image = canvas();
    Context c(image);
    // Red at the centre, blue near radius 10. (1, 1) lies about 27 from the centre, outside the
    // circle, and stays empty because nothing is extended.
    c.drawRadialGradient(g, {20, 20}, 0, {20, 20}, 10);
    EXPECT_GT(image.pixelRGBA(20, 20)[0], 220);
    EXPECT_GT(image.pixelRGBA(20, 29)[2], 200);
    EXPECT_EQ(image.pixelRGBA(1, 1)[3], 0);
}

// In recorded lines colours are #RRGGBBAA in hex: gray(0, 0.5) gives alpha 0.5 × 255 ≈ 128 = 0x80.
// Numbers are trimmed, so 1/3 is written as 0.3333. A {0, 0} dash is written as solid. Fills and
// strokes also record the colour they use.
TEST(Context, RecordingKeepsReadableLinesInOrder) {
    RecordingContext c({50, 50});
    c.setFillColor(Color::redColor());
    c.fillRect({0, 0, 10, 10});
    c.save();
    c.translate(2.5, 0);
    c.setLineDash(0, {0, 0});
    c.setStrokeColor(Color::gray(0, 0.5));
    c.drawLine({0, 0}, {1.0 / 3, 4});
    c.restore();
    Path p;
    p.moveTo({0, 0});
    p.lineTo({5, 5});
    p.close();
    c.fill(p, true);
    c.fillRect({NaN, 0, 1, 1}); // dropped, not recorded
    const std::vector<std::string> expected = {
        "setFillColor #FF0000FF", "fillRect 0 0 10 10 #FF0000FF", "save", "translate 2.5 0", "setLineDash solid",
        "setStrokeColor #00000080", "drawLine 0 0 0.3333 4 #00000080", "restore", "fill evenodd M 0 0 L 5 5 Z #FF0000FF",
    };
    EXPECT_EQ(c.lines(), expected);
    // It draws as well.
    EXPECT_EQ(c.image().pixelRGBA(5, 5), (Bytes{255, 0, 0, 255}));
    // clear empties the recorded lines.
    c.clear();
    EXPECT_TRUE(c.lines().empty());
}

// Inside the layer alpha starts again at 1, so the two black rects cover their overlap only once.
// The layer is then put down at the 0.5 alpha in force when it began. Where one rect lies and
// where both lie, the white becomes half black, about 128.
TEST(Context, TransparencyLayerInksOverlapsOnceWithTheAlphaOfItsStart) {
    Image image = canvas();
    Context c(image);
    c.setFillColor(Color::whiteColor());
    c.fillRect({0, 0, 40, 40});
    c.setAlpha(0.5);
    c.beginTransparencyLayer();
    EXPECT_EQ(c.alpha(), 1);
    c.setFillColor(Color::blackColor());
    c.fillRect({0, 0, 30, 40});
    c.fillRect({10, 0, 30, 40});
    c.endTransparencyLayer();
    // An end with no begin must be ignored, and the layer must leave the save depth at 0.
    c.endTransparencyLayer(); // without a beginning: ignored
    EXPECT_EQ(c.alpha(), 0.5);
    EXPECT_EQ(c.saveDepth(), 0);
    EXPECT_TRUE(c.isHealthy());
    // Half black where one rectangle lies and where both overlap.
    EXPECT_NEAR(image.pixelRGBA(5, 20)[0], 128, 1);
    EXPECT_NEAR(image.pixelRGBA(20, 20)[0], 128, 1);
}
