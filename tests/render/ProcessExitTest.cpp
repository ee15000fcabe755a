// The renderer's objects outlive every frame and go with the module. When the host quits
// without unloading the module first, that happens while the process ends, and releasing
// Direct3D objects then can hang the process for good.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

std::filesystem::path programFolder() {
    std::vector<wchar_t> name(32768);
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    return std::filesystem::path(std::wstring(name.data(), length)).parent_path();
}

TEST(ProcessExit, AProgramThatRenderedThroughALibraryEnds) {
    const std::filesystem::path program = programFolder() / "render_then_exit.exe";
    std::wstring commandLine = L"\"" + program.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               programFolder().c_str(), &startup, &process));
    CloseHandle(process.hThread);
    // It draws and ends within a few seconds; a hang at exit never ends.
    const DWORD waited = WaitForSingleObject(process.hProcess, 60'000);
    if (waited != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 99);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hProcess);
    EXPECT_EQ(waited, static_cast<DWORD>(WAIT_OBJECT_0)) << "still running a minute after it started";
    EXPECT_EQ(exitCode, 0u);
}

}  // namespace
