// What the render entry answers when a frame fails, what it leaves behind, and frames of
// one project rendered on several threads at once.
#include <thread>

#include "FrameRenderFixture.h"
#include "simulator/core/HostErrors.h"

namespace {

using qftest::bytesOf;
using ::testing::IsEmpty;

// Adds nothing to the fixture; each test starts the simulator in or out of QA mode, opens a scene
// and renders through the fixture's helpers.
class RenderFailuresTest : public qftest::FrameRenderFixture {};

// Artwork, a lit object with a texture and clones, seen through a camera, lit by a spot
// light that casts shadows (and an environment light, when asked); the clones move over time.
sim::SceneBuilder busyScene(bool environmentLight = false) {
    sim::SceneBuilder scene;
    scene.solid("Red", 30, 30, {1, 0, 0, 1}).solid("Green", 20, 20, {0, 1, 0, 1});
    sim::CompBuilder carrier = scene.comp("Carrier", 40, 40);
    // The Carrier composition holds a card made from the Red solid, and the clones below name that
    // same card.
    sim::script::source(carrier, "Card", "Red", "card");
    sim::CompBuilder main = scene.comp("Main", 120, 80);
    // The camera sits at z -300 over the composition's centre, which is (60, 40) in a 120 × 80
    // composition.
    main.layer("Camera").camera().position({{60, 40, -300, 0}}).zoom({{300}});
    if (environmentLight) main.layer("Sky").light(sim::LightType::Environment);
    main.layer("Spot").light(sim::LightType::Spot).position({{0, 0, -200, 0}}).lightSettings().castsShadows = {{1}};
    sim::LayerBuilder generator = sim::script::generator(main, "Generator");
    for (int slot = 0; slot < 3; ++slot) {
        sim::Property moving;
        // Each clone has keys at times 0 and 1 and moves 10 in x, 20 in y and 20 in z between
        // them, shifted 30 in x per slot: slot 2 goes from (20, -10, 0) to (30, 10, 20).
        moving.keys = {{0, {-40.0 + 30 * slot, -10, 0, 0}}, {1, {-30.0 + 30 * slot, 10, 20, 0}}};
        sim::script::clone(main, generator, "Carrier", slot, "card").position(moving);
    }
    main.layer("Box").source("Green").threeD().position({{90, 60, 30, 0}}).rotation(20, 30, 0).record(
        {{"v", "1"}, {"role", "object"}, {"mesh", "cube"}});
    main.layer("Backdrop").source("Green").position({{60, 40, 0, 0}}).scale({{600, 400, 100, 0}});
    return scene;
}

TEST_F(RenderFailuresTest, AHostErrorComesBackWithItsCodeAndIsNotShown) {
    start(/*qaMode=*/false);
    open(busyScene());
    // The injected host error code 4321 must come back unchanged as the frame's result, with
    // nothing shown.
    host().faults.failCall("AEGP_GetRenderOpacity", 2, 4321);
    const sim::RenderOutcome outcome = renderFrame("Main");
    EXPECT_EQ(outcome.result, 4321);
    EXPECT_THAT(shown(outcome), IsEmpty());
}

TEST_F(RenderFailuresTest, ACancelInTheFramePassIsTheHostsCodeWithoutASecondAttempt) {
    start(/*qaMode=*/true);
    open(busyScene());
    sim::RenderRequest request;
    request.comp = "Main";
    request.cancelAtProgress = 2;  // the layer contexts report once, then the frame pass
    const sim::RenderOutcome outcome = simulator.render(request);
    // With the cancel at the second report, the frame pass stops at once: there are two reports,
    // no mesh render log line, and the log ends with the host's cancel code.
    EXPECT_EQ(outcome.result, sim::kHostErrorCancelled);
    EXPECT_EQ(outcome.progress.size(), 2u) << "nothing reported after the cancel";
    EXPECT_THAT(logLines("mesh render"), IsEmpty());
    EXPECT_EQ(log().back(), "After Effects error " + std::to_string(sim::kHostErrorCancelled));
}

TEST_F(RenderFailuresTest, InQaModeOtherFailuresAreLoggedAndNotShown) {
    start(/*qaMode=*/true);
    open(busyScene(/*environmentLight=*/true));
    const sim::RenderOutcome outcome = renderFrame("Main");
    // An unsupported environment light fails the frame with the generic result 1, and in QA mode
    // its message goes only to the log.
    EXPECT_EQ(outcome.result, 1);
    EXPECT_THAT(shown(outcome), IsEmpty());
    EXPECT_EQ(log().back(), "Kivo Drift uses parallel, point, spot and ambient lights. Environment lights are unsupported.");
}

TEST_F(RenderFailuresTest, EveryFailingHostCallFailsTheFrameLeavesTheDestinationAndLeaksNothing) {
    start(/*qaMode=*/true);
    open(busyScene());
    sweepEveryHostCall("Main");
}

TEST_F(RenderFailuresTest, FramesOfOneProjectRenderOnSeveralThreadsAtOnce) {
    start(/*qaMode=*/true);
    open(busyScene());
    // Five times a quarter apart, given as value over scale from 0 to 1, which span the clones'
    // keys.
    const std::vector<A_Time> times{{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}};
    std::vector<std::vector<uint8_t>> alone;
    for (const A_Time& time : times) {
        const sim::RenderOutcome outcome = renderFrame("Main", time);
        ASSERT_EQ(outcome.result, A_Err_NONE);
        alone.push_back(outcome.destination.bytes);
    }
    // The first and last frames differ, so a thread that rendered the wrong time would be caught.
    ASSERT_NE(alone.front(), alone.back()) << "the clones move";

    constexpr int threads = 4, rounds = 3;
    // Each thread appends only to its own list, and the expectations are checked only after every
    // thread has joined.
    std::vector<std::vector<std::string>> problems(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (int round = 0; round < rounds; ++round) {
                for (size_t i = 0; i < times.size(); ++i) {
                    // Threads start at different times: each round, thread 1 renders times 1, 2, 3
                    // and 4, then 0.
                    const size_t which = (i + t) % times.size();
                    const sim::RenderOutcome outcome = renderFrame("Main", times[which]);
                    if (outcome.result != A_Err_NONE || outcome.destination.bytes != alone[which]) {
                        problems[t].push_back("frame " + std::to_string(which) + " result " +
                                              std::to_string(outcome.result));
                    }
                }
            }
        });
    }
    for (std::thread& worker : workers) worker.join();
    for (int t = 0; t < threads; ++t) EXPECT_THAT(problems[t], IsEmpty()) << "thread " << t;
}

}  // namespace
