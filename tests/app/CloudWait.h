#pragma once
// Runs the cloud workers and the main queue until a condition holds.
#include "kit/runtime/RunLoop.h"
#include "kit/store/CloudWorkers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

// Lets the cloud workers finish, then runs `step` (what hands their answers on), until `done` holds. Work
// can still be on its way to the workers (a server's answer), so it looks again after a short pause; it
// gives up after a minute, far longer than the work takes on a busy machine.
template <class Pred, class Step>
void runStepsUntil(Pred done, Step step) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done() && std::chrono::steady_clock::now() < giveUp) {
        kit::CloudWorkers::waitUntilIdle();
        step();
        if (!done()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(done());
}

// Runs the cloud workers and the main queue until `done` holds; then a little longer, to catch a second report.
template <class Pred>
void runUntil(Pred done) {
    runStepsUntil(done, [] { kit::RunLoop::main().drainMainQueue(); });
    kit::CloudWorkers::waitUntilIdle();
    kit::RunLoop::main().drainMainQueue();
}
