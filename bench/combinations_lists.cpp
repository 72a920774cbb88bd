// The combination and swatch lists: the first frame after choosing a large swatch set, one colour
// tile's configure, a combination card's first render, and showing 1,000 saved single colours
// (fetch, sort, first frame).
#include "app/AppDelegate.h"
#include "app/storage/DataModel.h"
#include "combinations/ColorCell.h"
#include "combinations/ColorCombinationCell.h"
#include "combinations/Registration.h"
#include "combinations/SingleView.h"
#include "combinations/SwatchesVC.h"
#include "colour/SwatchPalettes.h"
#include "kit/base/Make.h"
#include "kit/host/Headless.h"
#include "kit/runtime/RunLoop.h"
#include "kit/store/Paths.h"
#include "kit/ui/Application.h"
#include "kit/ui/Button.h"
#include "kit/ui/Layer.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/StackView.h"
#include "kit/ui/Storyboard.h"
#include "kit/ui/Window.h"

#include "CombinationsSession.h"

#include <benchmark/benchmark.h>

namespace {

using Session = CombinationsSession;

// Finds a mode button in the menu stack by its accessibility identifier and returns null if none
// matches. The cast assumes every match is a Button.
const kit::Button* menuButton(combinations::SwatchesVC& screen, const std::string& title) {
    for (auto& v : screen.modeNowMenuStack->arrangedSubviews())
        if (v->accessibilityIdentifier() == title) return static_cast<const kit::Button*>(v.get());
    return nullptr;
}

} // namespace

static void BM_SwatchSetFirstFrame(benchmark::State& state) {
    Session s;
    // The screen comes from the "Main" storyboard the session registered; the cast yields null if
    // it isn't a SwatchesVC.
    auto screen = std::dynamic_pointer_cast<combinations::SwatchesVC>(
        kit::Storyboard::named("Main")->instantiateViewController("SwatchesVC"));
    s.nav->pushViewController(screen, false);
    // One second of run loop lets the push and first layout finish before anything is timed.
    s.host.advance(1);
    // The index alternates, so iteration 0 picks Wikipedia, 1 Material Design and 2 Wikipedia
    // again; each iteration switches to the other set.
    const kit::Button* sets[] = {menuButton(*screen, "Wikipedia"), menuButton(*screen, "Material Design")};
    int i = 0;
    for (auto _ : state) {
        screen->selectModeWithButton(sets[i++ % 2]);
        // The frame is rendered inside the timed loop, and DoNotOptimize keeps its result from
        // being discarded.
        auto frame = s.host.render();
        benchmark::DoNotOptimize(frame);
    }
}
BENCHMARK(BM_SwatchSetFirstFrame)->Unit(benchmark::kMillisecond);

static void BM_ColorTileConfigure(benchmark::State& state) {
    Session s;
    auto cell = kit::make<combinations::ColorCell>();
    // A fixed 375 by 70 frame gives layout a real size to work with.
    cell->setFrame({0, 0, 375, 70});
    const auto& names = colour::wikipediaColorNamesSorted();
    std::size_t i = 0;
    for (auto _ : state) {
        // The names cycle by modulo, so the loop wraps around to the first name after the last
        // one.
        cell->configure(std::nullopt, true, names[i++ % names.size()], 1, false, false, false, false);
        cell->layoutIfNeeded();
    }
}
BENCHMARK(BM_ColorTileConfigure)->Unit(benchmark::kMicrosecond);

// A four-colour card made, configured for a screen and laid out.
static std::shared_ptr<combinations::ColorCombinationCell> laidOutCard(const std::shared_ptr<kit::ViewController>& screen) {
    colour::ColorCombination c;
    // Four colours, so the card lays out all four colour slots.
    c.numberOfColors = 4;
    c.tag = "abstract";
    c.color1 = kit::Color::rgba(0.9, 0.4, 0.3);
    c.color2 = kit::Color::rgba(0.1, 0.2, 0.4);
    c.color3 = kit::Color::rgba(0.8, 0.8, 0.6);
    c.color4 = kit::Color::rgba(0.3, 0.6, 0.5);
    auto card = kit::make<combinations::ColorCombinationCell>();
    card->setFrame({0, 0, 375, 320});
    card->configure(c, screen);
    card->layoutIfNeeded();
    return card;
}

static void BM_CombinationCardFirstRender(benchmark::State& state) {
    Session s;
    auto screen = kit::make<kit::ViewController>();
    for (auto _ : state) {
        // A new card is built each iteration, so this is always its first render, drawn at scale
        // 3.
        auto image = laidOutCard(screen)->layer()->renderImage(3);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_CombinationCardFirstRender)->Unit(benchmark::kMillisecond);

// The same card configured and laid out, not drawn: the card's own share of the first render.
static void BM_CombinationCardConfigure(benchmark::State& state) {
    Session s;
    auto screen = kit::make<kit::ViewController>();
    for (auto _ : state) {
        // Without drawing, the gap between this and the first-render benchmark is the cost of the
        // draw itself.
        auto card = laidOutCard(screen);
        benchmark::DoNotOptimize(card);
    }
}
BENCHMARK(BM_CombinationCardConfigure)->Unit(benchmark::kMillisecond);

static void BM_ThousandSavedColoursShown(benchmark::State& state) {
    Session s;
    auto& context = *s.delegate->persistentContainer().viewContext();
    for (int i = 0; i < 1000; ++i) {
        auto r = app::CustomColorCombination::insert(context);
        // 7919 shares no factor with 1000, so the ids are 0 to 999 each once, in scrambled order
        // (i = 1 gives 919, i = 2 gives 838). The sort therefore has real work to do.
        r.setId((i * 7919) % 1000);
        r.setTag(std::string("colorPicker"));
        r.setNumberOfColors(1);
        r.setColor1(std::string("3A7BD5"));
    }
    // The records are saved once, before timing; each iteration then fetches and sorts them anew.
    context.save();
    auto screen = kit::make<kit::ViewController>();
    s.nav->pushViewController(screen, false);
    s.host.advance(1);
    for (auto _ : state) {
        auto panel = kit::make<combinations::SingleView>(screen->view(), true, std::nullopt);
        panel->showSingleView();
        auto frame = s.host.render();
        benchmark::DoNotOptimize(frame);
        // Closing the panel and letting half a second pass are left out of the timing, so every
        // iteration starts with no panel showing.
        state.PauseTiming();
        panel->closeSingleView();
        s.host.advance(0.5);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ThousandSavedColoursShown)->Unit(benchmark::kMillisecond);
