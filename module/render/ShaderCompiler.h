#pragma once
#include <d3dcompiler.h>
#include <wrl/client.h>

#include <string>
#include <string_view>

namespace qf {

// D3DCompile from d3dcompiler_47.dll in the system folder. The module is loaded once per
// process and stays loaded; throws "Windows shader compiler d3dcompiler_47.dll is
// unavailable" when it or its entry point is missing.
pD3DCompile loadShaderCompiler();

// The text of the compiler's error blob without the NUL the compiler counts in its size, or
// "Shader compilation failed" when that leaves nothing.
std::string compilerErrorText(std::string_view blob);

// Compiles one entry point of the renderer's shader program. A failure throws the
// compiler's own error text, or "Shader compilation failed" when it gave none.
Microsoft::WRL::ComPtr<ID3DBlob> compileShader(pD3DCompile compile, const char* entry, const char* target);

}  // namespace qf
