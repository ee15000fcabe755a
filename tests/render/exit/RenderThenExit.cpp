// Loads the rendering library, draws a frame on each driver and returns from main without
// unloading the library, as a host does when the user quits: the library is detached while
// the process ends. Exit code 0 when both frames were drawn.
#include <windows.h>

int main() {
    HMODULE library = LoadLibraryW(L"render_exit_library.dll");
    if (!library) return 10;
    using RenderOneFrame = int (*)(int);
    const auto render =
        reinterpret_cast<RenderOneFrame>(reinterpret_cast<void*>(GetProcAddress(library, "renderOneFrame")));
    if (!render) return 11;
    return render(0) == 0 && render(1) == 0 ? 0 : 12;
}
