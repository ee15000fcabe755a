/*
 * Turns the composition's lights at one time into the frame's light list and ambient colour.
 * LightReader holds the layer, light and stream suites for one pass and reads each layer's type,
 * activity, stream values and world matrix. readCompositionLights walks the layers in index order,
 * sums ambient lights into frame.ambient and converts the others through frameLight. An
 * environment light makes the whole read throw.
 */
#include "render/CompositionLights.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "host/AEError.h"
#include "host/ModuleGlobals.h"
#include "host/SuiteHolder.h"
#include "hostapi/layer_suite.h"
#include "hostapi/light_suite.h"
#include "hostapi/stream_suite.h"
#include "host/HostMatrix.h"
#include "host/LayerStreamValue.h"
#include "math/Vec3.h"

namespace qf {

namespace {

constexpr char environmentLightMessage[] =
    "Kivo Drift uses parallel, point, spot and ambient lights. Environment lights are unsupported.";

// A point of the light's layer space in world space; a w near 0 counts as 1.
Vec3 worldPoint(const Matrix4& m, const Vec3& point) {
    const std::array<float, 4> p = transformPoint(m, point);
    const float w = std::fabs(p[3]) > 1e-8f ? p[3] : 1.0f;
    return {p[0] / w, p[1] / w, p[2] / w};
}

class LightReader {
public:
    // The time is copied, so every read in this pass samples the same instant; the three suites
    // are acquired here and released when the reader is destroyed.
    LightReader(const A_Time& time) : time_(time), layers_(basicSuite), lights_(basicSuite), streams_(basicSuite) {}

    bool isActiveLight(AEGP_LayerH layer) const {
        AEGP_ObjectType type = AEGP_ObjectType_AV;
        throwIfAeError(layers_->AEGP_GetLayerObjectType(layer, &type));
        if (type != AEGP_ObjectType_LIGHT) return false;
        A_Boolean active = 0;
        throwIfAeError(layers_->AEGP_IsVideoActive(layer, AEGP_LTimeMode_CompTime, &time_, &active));
        return active != 0;
    }

    AEGP_LightType type(AEGP_LayerH layer) const {
        AEGP_LightType type = AEGP_LightType_POINT;
        throwIfAeError(lights_->AEGP_GetLightType(layer, &type));
        return type;
    }

    double number(AEGP_LayerH layer, AEGP_LayerStream stream) const {
        return layerStreamValue(*streams_.get(), layer, stream, time_).one_d;
    }

    std::array<float, 3> color(AEGP_LayerH layer) const {
        const AEGP_ColorVal c = layerStreamValue(*streams_.get(), layer, AEGP_LayerStream_COLOR, time_).color;
        return {static_cast<float>(c.red), static_cast<float>(c.green), static_cast<float>(c.blue)};
    }

    Matrix4 toWorld(AEGP_LayerH layer) const {
        A_Matrix4 matrix{};
        throwIfAeError(layers_->AEGP_GetLayerToWorldXform(layer, &time_, &matrix));
        return matrixFromHost(matrix);
    }

    const AEGP_LayerSuite15& layers() const { return *layers_.get(); }

private:
    A_Time time_;
    SuiteHolder<AEGP_LayerSuite15> layers_;
    SuiteHolder<AEGP_LightSuite3> lights_;
    SuiteHolder<AEGP_StreamSuite11> streams_;
};

FrameLight frameLight(const LightReader& reader, AEGP_LayerH layer, AEGP_LightType type,
                      const std::array<float, 3>& color, float intensity) {
    FrameLight light;
    // Parallel maps to 0, spot to 1, and any other type that reaches here (point) to 2.
    light.type = type == AEGP_LightType_PARALLEL ? 0 : type == AEGP_LightType_SPOT ? 1 : 2;
    light.color = color;
    light.intensity = intensity * 3.0f;
    placeLight(reader.toWorld(layer), light);
    // The checkbox stream is read as a number, and a value above 0.5 counts as on.
    light.castsShadows = reader.number(layer, AEGP_LayerStream_CASTS_SHADOWS) > 0.5 ? 1 : 0;
    // Percent streams are scaled to the range 0 to 1, so a darkness of 100 becomes 1.
    light.shadowDarkness = static_cast<float>(reader.number(layer, AEGP_LayerStream_SHADOW_DARKNESS) / 100);
    light.range = 0;
    if (type != AEGP_LightType_PARALLEL && reader.number(layer, AEGP_LayerStream_LIGHT_FALLOFF_TYPE) > 1.0) {
        light.range = static_cast<float>(std::max(reader.number(layer, AEGP_LayerStream_LIGHT_FALLOFF_DISTANCE), 1.0));
    }
    if (type == AEGP_LightType_SPOT) {
        light.coneAngle = static_cast<float>(reader.number(layer, AEGP_LayerStream_CONE_ANGLE));
        light.coneFeather = static_cast<float>(reader.number(layer, AEGP_LayerStream_CONE_FEATHER) / 100);
    } else {
        // Non-spot lights get a fixed cone angle of 60 and a feather of 0.2, the same values the
        // ambient fill uses.
        light.coneAngle = 60;
        light.coneFeather = 0.2f;
    }
    return light;
}

}  // namespace

void placeLight(const Matrix4& layerToWorld, FrameLight& light) {
    // The layer's origin gives the position, and its +z axis gives the direction. Both points go
    // through the full matrix with the divide, so the axis is the difference of two points; a
    // degenerate axis falls back to -z.
    const Vec3 origin = worldPoint(layerToWorld, {0, 0, 0});
    const Vec3 axis = worldPoint(layerToWorld, {0, 0, 1}) - origin;
    light.position = origin;
    light.direction = normalizeOr(axis, {0, 0, -1});
}

FrameLight ambientFillLight() {
    FrameLight fill;
    fill.position = {0, 0, 0};
    fill.direction = {0.4f, 0.7f, 0.8f};
    fill.color = {1, 1, 1};
    // At zero intensity the fill adds no light; it only keeps the light list non-empty when every
    // active light is ambient.
    fill.intensity = 0;
    fill.range = 1000;
    fill.coneAngle = 60;
    fill.coneFeather = 0.2f;
    fill.shadowDarkness = 1.0f;
    fill.type = 0;
    fill.castsShadows = 0;
    return fill;
}

void readCompositionLights(AEGP_CompH comp, const A_Time& time, RenderFrame& frame) {
    const LightReader reader(time);
    A_long count = 0;
    throwIfAeError(reader.layers().AEGP_GetCompNumLayers(comp, &count));
    bool anyActive = false;
    for (A_long index = 0; index < count; ++index) {
        AEGP_LayerH layer = nullptr;
        throwIfAeError(reader.layers().AEGP_GetCompLayerByIndex(comp, index, &layer));
        if (!reader.isActiveLight(layer)) continue;
        // The first active light of any kind clears frame.ambient, so whatever ambient the caller
        // set survives only when no light is active.
        if (!anyActive) frame.ambient = {0, 0, 0};
        anyActive = true;
        const AEGP_LightType type = reader.type(layer);
        if (type == AEGP_LightType_ENVIRONMENT) throw std::runtime_error(environmentLightMessage);
        const std::array<float, 3> color = reader.color(layer);
        const auto intensity = static_cast<float>(reader.number(layer, AEGP_LayerStream_INTENSITY) / 100);
        if (type == AEGP_LightType_AMBIENT) {
            // For example, a white ambient light at intensity 50 adds 0.5 to each channel, and
            // several ambient lights add up.
            for (int c = 0; c < 3; ++c) frame.ambient[c] += color[c] * intensity;
            continue;
        }
        frame.lights.push_back(frameLight(reader, layer, type, color, intensity));
    }
    if (anyActive && frame.lights.empty()) frame.lights.push_back(ambientFillLight());
}

}  // namespace qf
