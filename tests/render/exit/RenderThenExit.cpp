// Loads the rendering library, draws a frame on each driver and ends the process without
// unloading the library, as a host does when it quits.
#include <windows.h>

#include <cstdio>

int main() {
    HMODULE library = LoadLibraryW(L"render_exit_library.dll");
    if (!library) return 10;
    using Render = int (*)(int);
    const auto render = reinterpret_cast<Render>(reinterpret_cast<void*>(GetProcAddress(library, "renderOneFrame")));
    if (!render) return 11;
    if (render(0) != 0 || render(1) != 0) return 12;
    std::puts("rendered");
    return 0;
}
