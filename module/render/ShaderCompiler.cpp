/*
 * Loads the system shader compiler once per process and compiles the renderer's HLSL source
 * through it, turning a failed compilation into an exception that carries the compiler's own
 * message. compileShader takes the entry point that loadShaderCompiler returns, so that lookup
 * must come first, and it passes any error blob through compilerErrorText.
 */
#include "render/ShaderCompiler.h"

#include <stdexcept>
#include <string>

#include "render/ShaderSource.h"

namespace qf {

namespace {

HMODULE compilerModule() {
    // The function-local static is initialised once; a failed load leaves it null for the whole
    // process, so every later call throws.
    static const HMODULE module = LoadLibraryExW(L"d3dcompiler_47.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return module;
}

}  // namespace

pD3DCompile loadShaderCompiler() {
    const HMODULE module = compilerModule();
    FARPROC entry = module ? GetProcAddress(module, "D3DCompile") : nullptr;
    if (!entry) throw std::runtime_error("Windows shader compiler d3dcompiler_47.dll is unavailable");
    return reinterpret_cast<pD3DCompile>(reinterpret_cast<void*>(entry));
}

Microsoft::WRL::ComPtr<ID3DBlob> compileShader(pD3DCompile compile, const char* entry, const char* target) {
    Microsoft::WRL::ComPtr<ID3DBlob> code;
    Microsoft::WRL::ComPtr<ID3DBlob> errors;
    const HRESULT hr = compile(shaderSource.data(), shaderSource.size(), "Quillform", nullptr, nullptr, entry,
                               target, D3DCOMPILE_ENABLE_STRICTNESS | D3DCOMPILE_OPTIMIZATION_LEVEL3, 0, &code,
                               &errors);
    // A success that still produced no blob is treated as a failure, so callers get either code or
    // an exception.
    if (SUCCEEDED(hr) && code) return code;
    throw std::runtime_error(compilerErrorText(
        errors ? std::string_view(static_cast<const char*>(errors->GetBufferPointer()), errors->GetBufferSize())
               : std::string_view()));
}

std::string compilerErrorText(std::string_view blob) {
    // The compiler counts its terminating NUL in the buffer size.
    while (!blob.empty() && blob.back() == '\0') blob.remove_suffix(1);
    return blob.empty() ? "Shader compilation failed" : std::string(blob);
}

}  // namespace qf
