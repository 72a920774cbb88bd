// The focus ring from the keyboard on the swatches screen, as the window meets it: each key is
// followed by a frame. 40 Tabs (the ring moving round the back, mode and help buttons and the list)
// against 40 letters (which change nothing, so only the frame is drawn), timed in the same run; the
// counter "tabs_per_letters" is the ratio of the two. A ring that takes as long as a frame to place
// shows as a ratio near 2, one that costs nothing as 1.
#include "CombinationsSession.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// The swatches screen pushed and drawn once.
struct SwatchesSession : CombinationsSession {
    explicit SwatchesSession(const kit::DeviceProfile& profile) : CombinationsSession(profile) {
        nav->pushViewController(kit::Storyboard::named("Main")->instantiateViewController("SwatchesVC"), false);
        host.advance(1);
        host.render();
    }
};

template <class Key> double secondsFor(int times, Key key, kit::host::Headless& host) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < times; ++i) {
        key();
        auto frame = host.render();
        benchmark::DoNotOptimize(frame);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void fortyTabsAgainstFortyLetters(benchmark::State& state, const kit::DeviceProfile& profile) {
    SwatchesSession s(profile);
    double tabs = 0, letters = 0;
    for (auto _ : state) {
        tabs += secondsFor(40, [&] { s.host.pressKey(kit::host::Key::tab); }, s.host);
        letters += secondsFor(40, [&] { s.host.typeText("a"); }, s.host);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["tabs_ms"] = 1000 * tabs / runs;
    state.counters["letters_ms"] = 1000 * letters / runs;
    state.counters["tabs_per_letters"] = tabs / letters;
}

} // namespace

static void BM_SwatchesFortyTabsAgainstFortyLettersPhone(benchmark::State& state) {
    fortyTabsAgainstFortyLetters(state, kit::DeviceProfile::phone());
}
BENCHMARK(BM_SwatchesFortyTabsAgainstFortyLettersPhone)->Unit(benchmark::kMillisecond);

// A desktop window of 1152 x 720: more of the screen for a whole-window read-back to cover.
static void BM_SwatchesFortyTabsAgainstFortyLettersDesktop(benchmark::State& state) {
    fortyTabsAgainstFortyLetters(state, kit::DeviceProfile::forWindow({1152, 720}, 1));
}
BENCHMARK(BM_SwatchesFortyTabsAgainstFortyLettersDesktop)->Unit(benchmark::kMillisecond);
