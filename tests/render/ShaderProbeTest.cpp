// Pixel probes of the shader program through a real device on both drivers. Parts are
// full-frame planes under an identity view-projection, so world x and y equal clip x and y;
// the centre pixel (32, 32) sits at world (1/64, -1/64).
#include <gtest/gtest.h>

#include <cmath>

#include "ProbeFrame.h"
#include "render/PrimitiveMeshes.h"

namespace {

constexpr float probeX = 0.015625f, probeY = -0.015625f;
constexpr int centre = 32;

std::shared_ptr<const qf::Image> image(float r, float g, float b, float a) {
    auto result = std::make_shared<qf::Image>();
    result->width = result->height = 1;
    result->rgba = {r, g, b, a};
    return result;
}

// A plane filling the frame at depth z, facing -z.
qf::ModelPart plane(float z) {
    qf::ModelPart part;
    part.mesh = qf::primitiveMesh("plane", 24, 12);
    part.transform[0] = part.transform[5] = 2;
    part.transform[14] = z;
    return part;
}

qf::ShaderLight light(float type, std::array<float, 3> position, std::array<float, 3> direction) {
    qf::ShaderLight l;
    l.positionType = {position[0], position[1], position[2], type};
    l.directionCone = {direction[0], direction[1], direction[2], 0.5f};
    l.colorIntensity = {1.0f, 0.5f, 0.25f, 2.0f};
    l.options = {-1, 0, 0, 1};
    return l;
}

// The camera straight in front of (cameraZ < 0) or behind the probed pixel.
qf::ShaderState state(float cameraZ, std::vector<qf::ShaderLight> lights) {
    qf::ShaderState s;
    s.cameraPosition = {probeX, probeY, cameraZ, 1};
    s.ambient = {0.1f, 0.2f, 0.3f, 1};
    s.countQuality = {static_cast<float>(lights.size()), 1, 512, 0};
    for (size_t i = 0; i < lights.size(); ++i) s.lights[i] = lights[i];
    return s;
}

// By hand, with N, L, V and H all the same axis (every dot product 1): D = a2 / (pi a2^2),
// G = 1, F = F0; base colour (0.8, 0.6, 0.4), metalness 0.25, roughness 0.5, ambient
// (0.1, 0.2, 0.3), light (1, 0.5, 0.25) at intensity 2 times the attenuation.
std::array<double, 3> expectedLit(double attenuation) {
    const double pi = 3.14159265, base[3] = {0.8, 0.6, 0.4}, ambient[3] = {0.1, 0.2, 0.3};
    const double light[3] = {2.0, 1.0, 0.5}, metal = 0.25, a2 = 0.0625;
    const double d = a2 / (pi * a2 * a2 + 0.000001);
    std::array<double, 3> rgb;
    for (int i = 0; i < 3; ++i) {
        const double f0 = 0.04 + (base[i] - 0.04) * metal;
        const double diffuse = (1 - f0) * (1 - metal) * base[i] / pi;
        const double specular = f0 * d / (4 + 0.0001);
        rgb[i] = base[i] * ambient[i] + (diffuse + specular) * light[i] * attenuation;
    }
    return rgb;
}

qf::ModelPart litPlane() {
    qf::ModelPart part = plane(0.5f);
    part.color = {0.8f, 0.6f, 0.4f, 1.0f};
    part.metallic = 0.25f;
    part.roughness = 0.5f;
    return part;
}

class ShaderProbe : public ::testing::TestWithParam<bool> {
protected:
    std::array<float, 4> centrePixel(const std::vector<ProbePart>& parts, const qf::ShaderState& s) {
        return ProbeFrame::pixel(frame.draw(parts, s), centre, centre);
    }
    void expectLit(const std::array<float, 4>& pixel, double attenuation) {
        const auto expected = expectedLit(attenuation);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(pixel[i], expected[i], 2e-4) << "channel " << i;
        EXPECT_EQ(pixel[3], 1.0f);
    }

    ProbeFrame frame{GetParam()};
};

TEST_P(ShaderProbe, UnlitIsTheBiasedTexturedColourPremultiplied) {
    qf::ModelPart part = plane(0.5f);
    part.texture = image(0.25f, 0.5f, 0.75f, 0.5f);
    part.bias = {0.125f, 0, 0};
    part.unlit = 1;
    // Lights and ambient are ignored on this path.
    const auto pixels = frame.draw({{part}}, state(-5, {light(0, {}, {0, 0, 1})}));
    for (int y : {0, centre, 63}) {
        for (int x : {0, centre, 63}) {
            const auto p = ProbeFrame::pixel(pixels, x, y);
            EXPECT_EQ(p, (std::array<float, 4>{0.1875f, 0.25f, 0.375f, 0.5f})) << x << "," << y;
        }
    }
}

TEST_P(ShaderProbe, DirectionalLightMatchesTheHandComputedValue) {
    expectLit(centrePixel({{litPlane()}}, state(-5, {light(0, {}, {0, 0, 1})})), 1.0);
}

TEST_P(ShaderProbe, SurfaceSeenFromBehindIsLitAsIfItFacedTheCamera) {
    // Camera and light behind the plane, whose normal faces the other way.
    expectLit(centrePixel({{litPlane()}}, state(5, {light(0, {}, {0, 0, -1})})), 1.0);
}

TEST_P(ShaderProbe, RangeFallOff) {
    struct Case {
        float type, range;
        double attenuation;
    };
    // The light stands 2 units in front of the pixel.
    for (const Case& c : {Case{0, 1, 1.0}, Case{2, 0, 1.0}, Case{2, 2, 0.5}, Case{2, 4, 0.8}}) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " range " << c.range);
        qf::ShaderLight l = light(c.type, {probeX, probeY, -1.5f}, {0, 0, 1});
        l.options[1] = c.range;
        expectLit(centrePixel({{litPlane()}}, state(-5, {l})), c.attenuation);
    }
}

TEST_P(ShaderProbe, SpotCone) {
    struct Case {
        float cosAngle, softness;
        double factor;
    };
    // Cone edge at cosine 0.8; the light is tilted from the pixel by the angle of cosAngle.
    // Without softness the light stops exactly at the edge.
    const Case cases[] = {{0.95f, 0.5f, 1.0}, {0.85f, 0.5f, 0.5}, {0.75f, 0.5f, 0.0}, {0.9f, 1.0f, 0.5},
                          {0.81f, 0.0f, 1.0}, {0.8f, 0.0f, 0.0}, {0.79f, 0.0f, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cos " << c.cosAngle << " softness " << c.softness);
        qf::ShaderLight l = light(1, {probeX, probeY, -1.5f}, {std::sqrt(1 - c.cosAngle * c.cosAngle), 0, c.cosAngle});
        l.directionCone[3] = 0.8f;
        l.options[2] = c.softness;
        expectLit(centrePixel({{litPlane()}}, state(-5, {l})), c.factor);
    }
}

TEST_P(ShaderProbe, ShadowLookup) {
    struct Case {
        float type;
        std::vector<float> sliceDepths;
        float strength, offsetX, normalOffset;
        double visibility;
    };
    // Every slice's matrix is the identity (or moved along x), which sees the pixel at depth
    // 0.5 in the middle of a 16x16 map. A point light in front of the pixel looks up its +Z
    // face, slice 4.
    const Case cases[] = {
        {0, {0}, 1, 0, 0, 0.0},
        {0, {1}, 1, 0, 0, 1.0},
        {0, {0}, 0.5f, 0, 0, 0.5},
        {0, {0}, 1, 5, 0, 1.0},    // outside the map's square
        {0, {0}, 1, 0, 0.6f, 1.0}, // pushed off the surface to before the depth range
        {2, {1, 1, 1, 1, 0, 1}, 1, 0, 0, 0.0},
        {2, {0, 0, 0, 0, 1, 0}, 1, 0, 0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " slices " << c.sliceDepths.size() << " strength "
                                        << c.strength << " x " << c.offsetX << " offset " << c.normalOffset);
        frame.setShadowMap(16, c.sliceDepths);
        qf::ShaderLight l = light(c.type, {probeX, probeY, -1.5f}, {0, 0, 1});
        l.options[0] = 0;
        l.options[3] = c.strength;
        l.shadow[0] = c.normalOffset;
        qf::ShaderState s = state(-5, {l});
        s.countQuality[2] = 16;
        for (auto& matrix : s.shadowMatrices) matrix[12] = c.offsetX;
        expectLit(centrePixel({{litPlane()}}, s), c.visibility);
    }
}

TEST_P(ShaderProbe, AlphaCutOffOfTheLitShader) {
    struct Case {
        float alpha, cutoff;
        bool drawn;
    };
    // Discarded at or below max(cut-off, 0.000001).
    const Case cases[] = {{0.5f, 0.5f, false}, {0.5f, 0.49f, true}, {0.0f, 0.0f, false}, {0.00001f, 0.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "alpha " << c.alpha << " cut-off " << c.cutoff);
        qf::ModelPart part = plane(0.5f);
        part.texture = image(1, 1, 1, c.alpha);
        part.alphaCutoff = c.cutoff;
        part.unlit = 1;
        EXPECT_EQ(centrePixel({{part}}, state(-5, {}))[3] > 0, c.drawn);
    }
}

TEST_P(ShaderProbe, AlphaCutOffOfTheShadowShader) {
    struct Case {
        float textureAlpha, colourAlpha, cutoff;
        bool kept;
    };
    // Kept unless below max(0.5, cut-off); the texture's alpha times the colour's.
    const Case cases[] = {{0.5f, 1, 0, true}, {0.49f, 1, 0, false}, {0.7f, 1, 0.7f, true},
                          {0.69f, 1, 0.7f, false}, {1, 0.4f, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "alpha " << c.textureAlpha << " x " << c.colourAlpha << " cut-off "
                                        << c.cutoff);
        qf::ModelPart occluder = plane(0.25f);
        occluder.texture = image(1, 1, 1, c.textureAlpha);
        occluder.color[3] = c.colourAlpha;
        occluder.alphaCutoff = c.cutoff;
        qf::ModelPart behind = plane(0.5f);
        behind.unlit = 1;
        // A kept occluder writes depth in front of the plane behind it, which then stays undrawn.
        const auto pixel = centrePixel({{occluder, true}, {behind}}, state(-5, {}));
        EXPECT_EQ(pixel[3] == 0, c.kept);
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, ShaderProbe, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Warp" : "Hardware"; });

}  // namespace
