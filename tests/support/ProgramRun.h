#pragma once
// Runs a program of the build as a user runs it from a console, in its own folder, and
// keeps its exit code and what it printed.
#include <windows.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "assets/FileHandle.h"

namespace qftest {

struct ProgramRun {
    bool ended = false;  // false: still running when the wait ran out, so ended by force
    DWORD exitCode = 0;
    std::string output;  // its standard output and standard error, as they came
};

inline ProgramRun runProgram(const std::filesystem::path& program, const std::vector<std::wstring>& arguments,
                             DWORD timeoutMs) {
    SECURITY_ATTRIBUTES inherited{sizeof(inherited), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0)) throw std::runtime_error("no pipe for the program's output");
    const qf::FileHandle reading(readEnd);
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    std::wstring commandLine = L"\"" + program.wstring() + L"\"";
    for (const std::wstring& argument : arguments) commandLine += L" \"" + argument + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        program.parent_path().c_str(), &startup, &process);
    CloseHandle(writeEnd);  // the program holds the only write end: reading ends when it does
    if (!started) throw std::runtime_error("cannot start " + program.string());
    const qf::FileHandle thread(process.hThread);
    const qf::FileHandle running(process.hProcess);

    ProgramRun run;
    std::thread reader([&] {
        char buffer[4096];
        DWORD read = 0;
        while (ReadFile(readEnd, buffer, sizeof(buffer), &read, nullptr) && read > 0) run.output.append(buffer, read);
    });
    run.ended = WaitForSingleObject(process.hProcess, timeoutMs) == WAIT_OBJECT_0;
    if (!run.ended) {
        TerminateProcess(process.hProcess, 99);
        WaitForSingleObject(process.hProcess, INFINITE);
    }
    reader.join();
    GetExitCodeProcess(process.hProcess, &run.exitCode);
    return run;
}

}  // namespace qftest
