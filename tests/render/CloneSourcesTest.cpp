// Which source each clone shows, through the loaded module: in order of its slot or from the
// generator's seed among a registry's sources, or its own fixed variant.
#include <limits>

#include "FrameRenderFixture.h"

namespace {

using qftest::bytesOf;
using ::testing::ElementsAre;

// Renders through the loaded module; each case opens its own scene before rendering.
class CloneSourcesTest : public qftest::FrameRenderFixture {};

// Sources S0 to S9. Their index is recovered from a pixel's red, so the red steps must stay under
// 256.
constexpr int sourceCount = 10;

// slot is written into the clone's record. variant is either "registry:name" or a plain source id.
// unique adds "unique": "1".
struct CloneSpec {
    int slot;
    std::string variant;
    bool unique = false;
};

struct Scenario {
    sim::RecordFields generator;                  // added to the generator's record
    std::optional<float> seed;                    // its "QF Seed"
    // The registry's controls, given the source layers' ids (the source's index is its
    // place in this list).
    std::function<void(sim::LayerBuilder&, const std::vector<uint32_t>&)> registry;
    // One clone layer per spec, in order; clone k's pixel is read at x = 50 + 80 k.
    std::vector<CloneSpec> clones;
};

// Sources S0 to S9 of one carrier, told apart by their red, and one clone per spec in a row
// 80 px apart.
sim::SceneBuilder sourcesScene(const Scenario& scenario) {
    sim::SceneBuilder scene;
    sim::CompBuilder carrier = scene.comp("Carrier", 20, 20);
    // The registry is a null with record id "shapes". Its controls are added later by
    // scenario.registry, once the source ids exist.
    sim::LayerBuilder registry = carrier.layer("Registry").null().record(
        {{"v", "1"}, {"role", "registry"}, {"id", "shapes"}});
    std::vector<uint32_t> ids;
    for (int i = 0; i < sourceCount; ++i) {
        const std::string solid = "Solid " + std::to_string(i);
        // Source i has red (i + 1) * 20 / 255, so its red byte reads (i + 1) * 20: 20 for S0, up
        // to 200 for S9.
        scene.solid(solid, 20, 20, {(i + 1) * 20 / 255.0, 0, 0, 1});
        ids.push_back(sim::script::source(carrier, "S" + std::to_string(i), solid, "s" + std::to_string(i)).id());
    }
    scenario.registry(registry, ids);
    sim::CompBuilder main = scene.comp("Main", 800, 100);
    sim::LayerBuilder generator = sim::script::generator(main, "Generator", {}, scenario.generator);
    // The seed control is added only when one is given, so "no seed" means no control at all, not
    // a zero.
    if (scenario.seed) generator.control("QF Seed", {{*scenario.seed}});
    for (size_t k = 0; k < scenario.clones.size(); ++k) {
        const CloneSpec& spec = scenario.clones[k];
        sim::RecordFields record{{"v", "1"}, {"role", "clone"}, {"slot", std::to_string(spec.slot)},
                                 {"variant", spec.variant}};
        if (spec.unique) record.emplace_back("unique", "1");
        main.layer("Clone " + std::to_string(k))
            .source("Carrier")
            .threeD()
            .collapse()
            .parent(generator)
            .record(record)
            .position({{-350.0 + 80.0 * k, 0, 0, 0}});
    }
    return scene;
}

// The index of the source each clone shows, -1 where none shows.
std::vector<int> shownSources(const sim::RenderOutcome& outcome, size_t clones) {
    std::vector<int> shown;
    for (size_t k = 0; k < clones; ++k) {
        const qftest::Rgba8 pixel = bytesOf(outcome.destination.get(50 + 80 * static_cast<int>(k), 50));
        // A transparent pixel means no source. Otherwise red / 20 - 1 gives the index, for example
        // red 120 gives 5.
        shown.push_back(pixel[3] == 0 ? -1 : pixel[0] / 20 - 1);
    }
    return shown;
}

void listed(sim::LayerBuilder& registry, const std::string& count, const std::string& prefix,
            const std::vector<uint32_t>& ids) {
    // The count is the list's size; a case may overwrite it afterwards to test a count that
    // disagrees with the references.
    registry.control(count, {{static_cast<double>(ids.size())}});
    for (size_t n = 0; n < ids.size(); ++n) registry.layerControl(prefix + std::to_string(n + 1), ids[n]);
}

// Slots 0 to count - 1, all with the same variant.
std::vector<CloneSpec> slots(int count, const std::string& variant = "shapes:any") {
    std::vector<CloneSpec> specs;
    for (int slot = 0; slot < count; ++slot) specs.push_back({slot, variant});
    return specs;
}

// "children" makes the generator pick among the registry's sources. Adding "random" makes the pick
// follow the seed.
const sim::RecordFields children{{"sourceMode", "children"}};
const sim::RecordFields childrenAtRandom{{"sourceMode", "children"}, {"selection", "random"}};

TEST_F(CloneSourcesTest, TheTable) {
    // QA mode for the table. The failure test renders without it, to see the messages shown to the
    // user.
    start(/*qaMode=*/true);
    struct Case {
        const char* what;
        Scenario setup;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {"three sources in order repeat over the slots",
         {children, {}, [](auto& r, auto& ids) { listed(r, "QF Sources", "QF Source ", {ids[0], ids[1], ids[2]}); },
          slots(5)},
         {0, 1, 2, 0, 1}},
        {"seed 1 at random: trunc(10 u) of u = 0.51121064, 0.30099881, 0.09078697",
         {childrenAtRandom, 1.0f, [](auto& r, auto& ids) { listed(r, "QF Sources", "QF Source ", ids); }, slots(3)},
         {5, 3, 0}},
        {"the slot itself, not the slot within the list: slot 12 draws u = 0.98866861",
         {childrenAtRandom, 1.0f, [](auto& r, auto& ids) { listed(r, "QF Sources", "QF Source ", ids); },
          {{12, "shapes:any"}, {2, "shapes:any"}}},
         {9, 0}},
        {"a seed of 1.9 picks as 1",
         {childrenAtRandom, 1.9f, [](auto& r, auto& ids) { listed(r, "QF Sources", "QF Source ", ids); }, slots(3)},
         {5, 3, 0}},
        {"no seed control is seed 1",
         {childrenAtRandom, {}, [](auto& r, auto& ids) { listed(r, "QF Sources", "QF Source ", ids); }, slots(3)},
         {5, 3, 0}},
        {"an order count rules over the sources count",
         {children, {},
          [](auto& r, auto& ids) {
              listed(r, "QF Sources", "QF Source ", {ids[0], ids[1], ids[2], ids[3], ids[4]});
              listed(r, "QF Order Count", "QF Order ", {ids[7], ids[8], ids[9]});
              // The order count written as 3 is overwritten with 2, so only ids 7 and 8 cycle,
              // giving 7, 8, 7. The five listed sources are not used.
              r.control("QF Order Count", {{2}});
          },
          slots(3)},
         {7, 8, 7}},
        {"an id the host finds no layer for is left out",
         {children, {},
          [](auto& r, auto& ids) { listed(r, "QF Sources", "QF Source ", {999, ids[4], 0}); }, slots(2)},
         {4, 4}},
        {"a count of two billion walks only the references there are",
         {children, {},
          [](auto& r, auto& ids) {
              listed(r, "QF Sources", "QF Source ", {ids[6], ids[2]});
              // The count becomes int32 max, but only the two references are walked, so slots
              // cycle 6, 2, 6.
              r.control("QF Sources", {{2147483647.0}});
          },
          slots(3)},
         {6, 2, 6}},
        {"a unique clone shows its own variant through the registry",
         {children, {},
          [](auto& r, auto& ids) {
              listed(r, "QF Sources", "QF Source ", {ids[0]});
              // A reference named after the variant. The unique clone takes it and shows S9, while
              // the other clone with that variant follows the list and shows S0.
              r.layerControl("QF Source round", ids[9]);
          },
          {{0, "shapes:round", true}, {1, "shapes:round"}}},
         {9, 0}},
        {"a variant without a colon is the layer of that source id",
         {children, {}, [](auto& r, auto& ids) { listed(r, "QF Sources", "QF Source ", {ids[0]}); }, slots(2, "s6")},
         {6, 6}},
        {"a generator not picking among children gives the fixed variant",
         {{}, {},
          [](auto& r, auto& ids) {
              listed(r, "QF Sources", "QF Source ", {ids[0]});
              // Without sourceMode children, both clones resolve the variant shapes:round through
              // its named reference, S3.
              r.layerControl("QF Source round", ids[3]);
          },
          slots(2, "shapes:round")},
         {3, 3}},
    };
    for (const Case& c : cases) {
        // A fresh scene for each case, so no controls or layers carry over from the case before.
        open(sourcesScene(c.setup));
        const sim::RenderOutcome outcome = renderFrame("Main");
        ASSERT_EQ(outcome.result, A_Err_NONE) << c.what;
        EXPECT_EQ(shownSources(outcome, c.shown.size()), c.shown) << c.what;
    }
}

TEST_F(CloneSourcesTest, LostSourcesFailTheFrameWithWhatToDo) {
    start(/*qaMode=*/false);
    struct Case {
        Scenario setup;
        const char* message;
    };
    // The four cases are: every reference pointing at a missing layer, a registry name no registry
    // has, a plain source id with no layer, and a named variant with no reference.
    const Case cases[] = {
        {{children, {}, [](auto& r, auto&) { listed(r, "QF Sources", "QF Source ", {997, 998}); }, slots(1)},
         "The source variant registry has no surviving layers. Reassign its source."},
        {{children, {}, [](auto& r, auto& ids) { listed(r, "QF Sources", "QF Source ", {ids[0]}); },
          slots(1, "nowhere:any")},
         "The source variant registry has no surviving layers. Reassign its source."},
        {{children, {}, [](auto& r, auto& ids) { listed(r, "QF Sources", "QF Source ", {ids[0]}); }, slots(1, "s42")},
         "A source variant was deleted. Reassign its source in Quillform."},
        {{{}, {}, [](auto& r, auto& ids) { listed(r, "QF Sources", "QF Source ", {ids[0]}); },
          slots(1, "shapes:gone")},
         "A source variant was deleted. Reassign its source in Quillform."},
    };
    for (const Case& c : cases) {
        open(sourcesScene(c.setup));
        const sim::RenderOutcome outcome = renderFrame("Main");
        // The frame fails with result 1 and shows exactly one message.
        EXPECT_EQ(outcome.result, 1) << c.message;
        EXPECT_THAT(shown(outcome), ElementsAre(c.message));
    }
}

}  // namespace
