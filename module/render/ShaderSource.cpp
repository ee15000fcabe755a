#include "render/ShaderSource.h"

namespace qf {

// Constant buffer offsets must match ShaderState. Colours leave `ps` premultiplied by alpha
// for the blend state (ONE, INV_SRC_ALPHA).
const std::string_view shaderSource = R"hlsl(
struct Light
{
    float4 positionType;    // xyz position, w type: 0 directional, 1 spot, 2 point
    float4 directionCone;   // xyz direction, w cosine of half the cone angle
    float4 colorIntensity;  // rgb colour, w intensity
    float4 options;         // first shadow slice (-1 none), range, cone softness, shadow strength
    float4 shadow;          // x normal offset
};

cbuffer State : register(b0)
{
    row_major float4x4 viewProjection;
    float4 cameraPosition;
    float4 ambient;
    float4 countQuality;    // light count, quality, shadow-map size, 0
    Light lights[8];
    row_major float4x4 shadowMatrices[16];
};

Texture2D<float4> artwork : register(t0);
Texture2DArray<float> shadowMap : register(t1);
SamplerState sampler0 : register(s0);
SamplerComparisonState shadowSampler : register(s1);

struct VertexInput
{
    float3 position : POSITION;
    float3 normal : NORMAL;
    float2 uv : TEXCOORD0;
    float4 world0 : WORLD0;
    float4 world1 : WORLD1;
    float4 world2 : WORLD2;
    float4 world3 : WORLD3;
    float4 norm0 : NORM0;
    float4 norm1 : NORM1;
    float4 norm2 : NORM2;
    float4 norm3 : NORM3;
    float4 color : COLOR0;
    float4 params : PARAMS0;  // metalness, roughness, unlit, alpha cut-off
    float4 bias : BIAS0;
};

struct PixelInput
{
    float4 position : SV_POSITION;
    float3 normal : NORMAL;
    float2 uv : TEXCOORD0;
    float3 worldPosition : TEXCOORD1;
    float4 color : COLOR0;
    float4 params : PARAMS0;
    float4 bias : BIAS0;
};

static const float PI = 3.14159265;

PixelInput vs(VertexInput input)
{
    float4x4 world = float4x4(input.world0, input.world1, input.world2, input.world3);
    float4x4 normals = float4x4(input.norm0, input.norm1, input.norm2, input.norm3);
    float4 p = mul(float4(input.position, 1.0), world);
    PixelInput output;
    output.position = mul(p, viewProjection);
    output.normal = mul(float4(input.normal, 0.0), normals).xyz;
    output.uv = input.uv;
    output.worldPosition = p.xyz;
    output.color = input.color;
    output.params = input.params;
    output.bias = input.bias;
    return output;
}

void shadowPS(PixelInput input)
{
    float a = artwork.Sample(sampler0, input.uv).a * input.color.a;
    if (a < max(0.5, input.params.w))
        discard;
}

// +X 0, -X 1, +Y 2, -Y 3, +Z 4, -Z 5; ties go to X before Y before Z.
int cubeFace(float3 v)
{
    float3 a = abs(v);
    if (a.x >= a.y && a.x >= a.z)
        return v.x >= 0.0 ? 0 : 1;
    if (a.y >= a.z)
        return v.y >= 0.0 ? 2 : 3;
    return v.z >= 0.0 ? 4 : 5;
}

// A softness of 0 makes both edges equal: a hard step there instead of a division by zero.
float coneFactor(float cosAngle, float edge0, float edge1)
{
    if (edge1 == edge0)
        return cosAngle > edge0 ? 1.0 : 0.0;
    return smoothstep(edge0, edge1, cosAngle);
}

// One percentage-closer tap, its coordinate kept within [lowest, highest].
float shadowTap(float2 uv, float2 offset, float2 lowest, float2 highest, int slice, float z)
{
    return shadowMap.SampleCmpLevelZero(shadowSampler, float3(clamp(uv + offset, lowest, highest), slice), z);
}

float shadowVisibility(Light light, float3 worldPosition, float3 N, float ndl)
{
    int first = (int)light.options.x;
    if (first < 0)
        return 1.0;
    // The normal offset pushes the lookup point off the surface.
    float3 lookup = worldPosition + N * light.shadow.x;
    bool point = (int)light.positionType.w == 2;
    // A point light's face holds the very point looked up, so no lookup falls outside every
    // face: a point chosen by the surface and pushed past its face's edge would count as lit.
    int slice = first + (point ? cubeFace(lookup - light.positionType.xyz) : 0);
    float4 q = mul(float4(lookup, 1.0), shadowMatrices[slice]);
    float3 s = q.xyz / q.w;
    float2 uv = float2(s.x * 0.5 + 0.5, 0.5 - s.y * 0.5);
    float t = 1.0 / countQuality.z;
    // Only rounding can take a point light's lookup past its face's edge.
    if (point)
        uv = saturate(uv);
    if (q.w <= 0.0 || s.z < 0.0 || s.z > 1.0 || uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0)
        return 1.0;
    float z = s.z - max(0.00008, 0.0007 * (1.0 - ndl));
    // Nine comparison taps, one texel apart, written out unrolled. A point light's taps stay
    // half a texel inside its face, where the filter reads no texel of the border, which
    // counts as lit; another light's reach past its map's edge is lit, as outside its view.
    float2 lowest = point ? 0.5 * t : -1.0;
    float2 highest = point ? 1.0 - 0.5 * t : 2.0;
    float sum = shadowTap(uv, float2(-t, -t), lowest, highest, slice, z)
              + shadowTap(uv, float2(0.0, -t), lowest, highest, slice, z)
              + shadowTap(uv, float2(t, -t), lowest, highest, slice, z)
              + shadowTap(uv, float2(-t, 0.0), lowest, highest, slice, z)
              + shadowTap(uv, float2(0.0, 0.0), lowest, highest, slice, z)
              + shadowTap(uv, float2(t, 0.0), lowest, highest, slice, z)
              + shadowTap(uv, float2(-t, t), lowest, highest, slice, z)
              + shadowTap(uv, float2(0.0, t), lowest, highest, slice, z)
              + shadowTap(uv, float2(t, t), lowest, highest, slice, z);
    return lerp(1.0, sum / 9.0, light.options.w);
}

float4 ps(PixelInput input) : SV_TARGET
{
    float4 c = artwork.Sample(sampler0, input.uv) * input.color;
    c.rgb += input.bias.rgb;
    if (c.a <= max(input.params.w, 0.000001))
        discard;
    if (input.params.z > 0.5)
        return float4(c.rgb * c.a, c.a);

    float3 V = normalize(cameraPosition.xyz - input.worldPosition);
    float3 N = normalize(input.normal);
    if (dot(N, V) < 0.0)
        N = -N;  // two-sided: a surface seen from behind is lit as if it faced the camera
    float rough = max(0.045, input.params.y);
    float metal = saturate(input.params.x);
    float a2 = rough * rough * rough * rough;
    float ndv = max(0.001, saturate(dot(N, V)));
    float3 F0 = lerp(float3(0.04, 0.04, 0.04), c.rgb, metal);
    float3 rgb = c.rgb * ambient.rgb;

    int count = (int)countQuality.x;
    [loop] for (int l = 0; l < count; ++l)
    {
        Light light = lights[l];
        int type = (int)light.positionType.w;
        float3 delta = light.positionType.xyz - input.worldPosition;
        float dist = length(delta);
        float3 L = type == 0 ? -normalize(light.directionCone.xyz) : delta / max(0.001, dist);
        float attenuation = 1.0;
        if (type != 0 && light.options.y > 0.0)
        {
            float ratio = dist / light.options.y;
            attenuation = 1.0 / (1.0 + ratio * ratio);
        }
        if (type == 1)
        {
            float cosAngle = dot(-L, normalize(light.directionCone.xyz));
            float edge0 = light.directionCone.w;
            attenuation *= coneFactor(cosAngle, edge0, lerp(edge0, 1.0, light.options.z));
        }
        float ndl = saturate(dot(N, L));
        if (ndl <= 0.0 || attenuation <= 0.0)
            continue;

        float3 H = normalize(L + V);
        float ndh = saturate(dot(N, H));
        float vdh = saturate(dot(V, H));
        float den = ndh * ndh * (a2 - 1.0) + 1.0;
        float D = a2 / (PI * den * den + 0.000001);
        float k = (rough + 1.0) * (rough + 1.0) / 8.0;
        float G = (ndl / (ndl * (1.0 - k) + k)) * (ndv / (ndv * (1.0 - k) + k));
        float m = 1.0 - vdh;
        float3 F = F0 + (1.0 - F0) * (m * m * m * m * m);
        float3 diffuse = (1.0 - F) * (1.0 - metal) * c.rgb / PI;
        float3 specular = F * D * G / (4.0 * ndl * ndv + 0.0001);
        rgb += (diffuse + specular) * ndl * light.colorIntensity.rgb * light.colorIntensity.w * attenuation
             * shadowVisibility(light, input.worldPosition, N, ndl);
    }
    return float4(rgb * c.a, c.a);
}
)hlsl";

}  // namespace qf
