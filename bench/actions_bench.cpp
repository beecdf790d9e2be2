// Per-frame cost of the action system: N nodes, each running
// repeat-forever [eased move-by, eased scale-to], stepped at 1/60 s.
// Prints ns per action per frame and heap allocations per frame in steady state.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "AllocationCounter.hpp"
#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/Ease.hpp"
#include "engine/actions/IntervalActions.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"

int main(int argc, char** argv) {
    const int nodeCount = argc > 1 ? std::atoi(argv[1]) : 10000;
    constexpr int kWarmupFrames = 120;
    constexpr int kFrames = 600;
    constexpr double kDt = 1.0 / 60;

    eng::Director& director = eng::Director::instance();
    eng::Ptr<eng::Scene> scene = eng::Scene::create();
    for (int i = 0; i < nodeCount; ++i) {
        eng::Ptr<eng::Node> node = eng::Node::create();
        node->setPosition(static_cast<float>(i % 320), static_cast<float>(i % 480));
        auto move = eng::EaseInOut::create(eng::MoveBy::create(0.5 + (i % 7) * 0.05, {30, 10}), 2.0f);
        auto grow = eng::EaseBackOut::create(eng::ScaleTo::create(0.4 + (i % 5) * 0.05, 1.5f));
        node->runAction(eng::RepeatForever::create(eng::Sequence::create({move, grow})));
        scene->addChild(node);
    }
    director.runWithScene(scene);
    for (int i = 0; i < kWarmupFrames; ++i) {
        director.mainLoop(kDt);
    }

    std::vector<double> frameNs;
    frameNs.reserve(kFrames);
    const std::uint64_t allocationsBefore = bench::allocationCount();
    for (int i = 0; i < kFrames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        director.mainLoop(kDt);
        const auto end = std::chrono::steady_clock::now();
        frameNs.push_back(std::chrono::duration<double, std::nano>(end - start).count());
    }
    const std::uint64_t allocations = bench::allocationCount() - allocationsBefore;

    std::sort(frameNs.begin(), frameNs.end());
    const double median = frameNs[frameNs.size() / 2];
    double total = 0;
    for (double ns : frameNs) {
        total += ns;
    }
    const double mean = total / static_cast<double>(frameNs.size());
    std::printf(
        "actions_bench: %d nodes, one repeat-forever [eased move-by, eased scale-to] each, %d frames\n",
        nodeCount, kFrames);
    std::printf("  frame time: median %.1f us, mean %.1f us\n", median / 1000, mean / 1000);
    std::printf("  per action per frame: median %.1f ns, mean %.1f ns (target < 100 ns)\n",
                median / nodeCount, mean / nodeCount);
    std::printf("  heap allocations in %d steady-state frames: %llu (%.2f per frame; target 0)\n", kFrames,
                static_cast<unsigned long long>(allocations), static_cast<double>(allocations) / kFrames);
    director.reset();
    return 0;
}
