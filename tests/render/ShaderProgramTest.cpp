/*
 * Checks the compiled HLSL program against what the C++ side assumes about it. reflect() runs
 * D3DReflect on each compiled entry point. The first test compares the State constant buffer's
 * size and field offsets with qf::ShaderState, and the second checks each entry point's stage, its
 * colour-target count and the vertex inputs against qf::inputElements(). Two further tests cover
 * how compiler error text is trimmed and what a failed compile throws. initguid.h comes before
 * d3d11shader.h so that IID_ID3D11ShaderReflection is defined in this unit.
 */
#include <initguid.h>
//
#include <d3d11shader.h>
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "render/PipelineDescs.h"
#include "render/ShaderCompiler.h"
#include "render/ShaderState.h"

using Microsoft::WRL::ComPtr;

namespace {

// Finds D3DReflect through GetModuleHandleW, so it only finds the DLL when loadShaderCompiler has
// already loaded it, as each test does first. A failed reflection leaves the returned pointer
// empty, which callers check with ASSERT_NE.
ComPtr<ID3D11ShaderReflection> reflect(ID3DBlob* code) {
    using Reflect = HRESULT(WINAPI*)(const void*, SIZE_T, REFIID, void**);
    // Casting through void* turns the FARPROC into the D3DReflect signature.
    const auto reflectCode = reinterpret_cast<Reflect>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"d3dcompiler_47.dll"), "D3DReflect")));
    EXPECT_NE(reflectCode, nullptr);
    ComPtr<ID3D11ShaderReflection> reflection;
    EXPECT_EQ(reflectCode(code->GetBufferPointer(), code->GetBufferSize(), IID_ID3D11ShaderReflection,
                          reinterpret_cast<void**>(reflection.GetAddressOf())),
              S_OK);
    return reflection;
}

TEST(ShaderProgram, StateConstantBufferOffsets) {
    const pD3DCompile compile = qf::loadShaderCompiler();
    for (const char* entry : {"vs", "ps"}) {
        SCOPED_TRACE(entry);
        // The entry name also picks the profile: "vs" compiles for vs_5_0, anything else for
        // ps_5_0.
        const auto code = qf::compileShader(compile, entry, entry == std::string("vs") ? "vs_5_0" : "ps_5_0");
        const auto reflection = reflect(code.Get());
        ASSERT_NE(reflection, nullptr);
        ID3D11ShaderReflectionConstantBuffer* state = reflection->GetConstantBufferByName("State");
        D3D11_SHADER_BUFFER_DESC buffer{};
        ASSERT_EQ(state->GetDesc(&buffer), S_OK);
        EXPECT_EQ(buffer.Size, sizeof(qf::ShaderState));
        struct Field {
            const char* name;
            UINT offset, size;
        };
        // Offsets follow HLSL packing. The 64-byte matrix ends at 64, and three float4 rows follow
        // at 64, 80 and 96. lights takes 8 × 5 × 16 = 640 bytes, from 112 to 752. shadowMatrices
        // then takes 1024 bytes, which is 16 matrices of 64, ending at 1776.
        for (const Field& f : {Field{"viewProjection", 0, 64}, Field{"cameraPosition", 64, 16},
                               Field{"ambient", 80, 16}, Field{"countQuality", 96, 16}, Field{"lights", 112, 640},
                               Field{"shadowMatrices", 752, 1024}}) {
            D3D11_SHADER_VARIABLE_DESC variable{};
            ASSERT_EQ(state->GetVariableByName(f.name)->GetDesc(&variable), S_OK) << f.name;
            EXPECT_EQ(variable.StartOffset, f.offset) << f.name;
            EXPECT_EQ(variable.Size, f.size) << f.name;
        }
        // One light is five float4 rows in this order, so HLSL packing puts them 16 bytes apart.
        ID3D11ShaderReflectionType* light = state->GetVariableByName("lights")->GetType();
        D3D11_SHADER_TYPE_DESC lightType{};
        ASSERT_EQ(light->GetDesc(&lightType), S_OK);
        // Eight lights; each of the five members below must be a float4 so that it fills one whole
        // row.
        EXPECT_EQ(lightType.Elements, 8u);
        ASSERT_EQ(lightType.Members, 5u);
        const char* rows[] = {"positionType", "directionCone", "colorIntensity", "options", "shadow"};
        for (UINT row = 0; row < 5; ++row) {
            EXPECT_STREQ(light->GetMemberTypeName(row), rows[row]);
            D3D11_SHADER_TYPE_DESC member{};
            ASSERT_EQ(light->GetMemberTypeByIndex(row)->GetDesc(&member), S_OK);
            EXPECT_EQ(member.Class, D3D_SVC_VECTOR);
            EXPECT_EQ(member.Type, D3D_SVT_FLOAT);
            EXPECT_EQ(member.Columns, 4u);
        }
    }
}

// What the pipeline relies on in each entry point: the vertex shader reads exactly the
// input layout's elements, the lit pixel shader writes one colour target and the shadow
// pixel shader none (depth only).
TEST(ShaderProgram, EntryPointsMatchHowThePipelineBindsThem) {
    // The program type in the upper half of a reflected version: 0 pixel, 1 vertex.
    constexpr UINT pixelStage = 0, vertexStage = 1;
    const pD3DCompile compile = qf::loadShaderCompiler();
    struct Case {
        const char* entry;
        const char* target;
        UINT stage;
        UINT colourTargets;
    };
    for (const Case& c : {Case{"vs", "vs_5_0", vertexStage, 0}, Case{"ps", "ps_5_0", pixelStage, 1},
                          Case{"shadowPS", "ps_5_0", pixelStage, 0}}) {
        SCOPED_TRACE(c.entry);
        const auto reflection = reflect(qf::compileShader(compile, c.entry, c.target).Get());
        ASSERT_NE(reflection, nullptr);
        D3D11_SHADER_DESC desc{};
        ASSERT_EQ(reflection->GetDesc(&desc), S_OK);
        // The upper 16 bits of Version hold the program type, so the shift leaves 0 or 1.
        EXPECT_EQ(desc.Version >> 16, c.stage);
        UINT colourTargets = 0;
        for (UINT i = 0; i < desc.OutputParameters; ++i) {
            D3D11_SIGNATURE_PARAMETER_DESC output{};
            ASSERT_EQ(reflection->GetOutputParameterDesc(i, &output), S_OK);
            // The comparison gives a bool, so each SV_Target output adds exactly one.
            colourTargets += output.SystemValueType == D3D_NAME_TARGET;
        }
        EXPECT_EQ(colourTargets, c.colourTargets);
        // Only the vertex shader has an input signature bound to the input layout.
        if (c.stage != vertexStage) continue;
        // Sets of (semantic name, index) pairs make the comparison ignore order, so any element
        // present on one side only fails the equality.
        std::set<std::pair<std::string, UINT>> inputs, layout;
        for (UINT i = 0; i < desc.InputParameters; ++i) {
            D3D11_SIGNATURE_PARAMETER_DESC input{};
            ASSERT_EQ(reflection->GetInputParameterDesc(i, &input), S_OK);
            inputs.emplace(input.SemanticName, input.SemanticIndex);
        }
        for (const D3D11_INPUT_ELEMENT_DESC& element : qf::inputElements()) {
            layout.emplace(element.SemanticName, element.SemanticIndex);
        }
        EXPECT_EQ(inputs, layout);
    }
}

// The compiler's blob counts its terminating NUL, so one trailing NUL is dropped. Text without one
// is kept whole. A text that is empty, or only a NUL, becomes the generic message.
TEST(ShaderProgram, CompilerErrorTextLosesTheCountedNul) {
    using namespace std::string_view_literals;
    EXPECT_EQ(qf::compilerErrorText("Quillform(3,1): error X3000: syntax error\n\0"sv),
              "Quillform(3,1): error X3000: syntax error\n");
    EXPECT_EQ(qf::compilerErrorText("no terminator"sv), "no terminator");
    EXPECT_EQ(qf::compilerErrorText("\0"sv), "Shader compilation failed");
    EXPECT_EQ(qf::compilerErrorText(""sv), "Shader compilation failed");
}

// A missing entry point must throw a runtime_error that carries the compiler's text, which names
// the entry, and no "HRESULT=" part.
TEST(ShaderProgram, CompileFailureCarriesTheCompilersText) {
    try {
        qf::compileShader(qf::loadShaderCompiler(), "missingEntry", "ps_5_0");
        // Reached only when compileShader returned instead of throwing.
        FAIL();
    } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        SCOPED_TRACE(message);
        EXPECT_NE(message.find("missingEntry"), std::string::npos);
        // Not a device failure: never retried on WARP.
        EXPECT_EQ(message.find("HRESULT="), std::string::npos);
    }
}

}  // namespace
