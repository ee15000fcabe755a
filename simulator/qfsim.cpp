// qfsim: the host simulator's command-line program.
//
//   qfsim startup             load Quillform.aex from beside this program, start it, and print
//                             what it registered and what it left behind; non-zero on a fault.
//   qfsim check-asset FILE    import a model (.obj, .glb) or decode a texture (.png, .jpg)
//                             through the module's code and print what it found or the error;
//                             non-zero when the file is refused.
//   qfsim progress-window [PNG]
//                             show the allocation-progress window as the companion script
//                             drives it (begin, update, end), print what it showed, and save
//                             a screenshot of it into PNG; non-zero when a step fails.
//   qfsim scene FILE [COMP [SECONDS]]
//                             read a scene file and print the layer contexts the host hands
//                             the renderer for the composition at that time.
//   qfsim render SCENE PNG [COMP [SECONDS]] [--frames N] [--depth 8|16|32]
//                             have the module render one frame (or N frames, written as
//                             PNG's name with -0000, -0001, ...) of the scene's composition
//                             into a world of that depth, write it to PNG and print the
//                             render call's timings; non-zero, with what the user would be
//                             shown, when a frame fails. SECONDS is a decimal ("1.5") or
//                             a fraction ("1/24"); both commands read it alike.
//   qfsim panel [PNG] [--docked]
//                             register the workspace panel, open it from the Window menu
//                             (floating, or docked in the main window), print what it shows
//                             from the stand-in script's panel data, and save a screenshot
//                             of it into PNG; non-zero when it does not open or paint.
//   qfsim strips FOLDER [WIDTH]
//                             draw the three effects' title strips, print what each drew and
//                             paint them into PNG files in FOLDER.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

#include "CheckAssetCommand.h"
#include "PanelWindowCommand.h"
#include "ProgressWindowCommand.h"
#include "RenderCommand.h"
#include "SceneCommand.h"
#include "StripsCommand.h"
#include "simulator/facade/Simulator.h"
#include <vector>

namespace {

const char* entryName(bool present) { return present ? "set" : "null"; }

int startupCommand() {
    sim::Simulator simulator;
    simulator.load();
    const A_Err result = simulator.startUp();
    std::cout << "EntryPointFunc returned " << result << "\n";

    sim::HostState& host = simulator.host();
    for (const sim::ArtisanRegistration& artisan : host.artisans) {
        const PR_ArtisanEntryPoints& e = artisan.entries;
        std::cout << "renderer \"" << artisan.matchName << "\" shown as \"" << artisan.displayName
                  << "\", interface " << artisan.apiVersion.major << "." << artisan.apiVersion.minor
                  << ", version " << artisan.artisanVersion.major << "."
                  << artisan.artisanVersion.minor << "\n"
                  << "  global set-up " << entryName(e.global_setup_func0) << ", instance set-up "
                  << entryName(e.setup_instance_func0) << ", set-down "
                  << entryName(e.setdown_instance_func0) << ", flatten "
                  << entryName(e.flatten_instance_func0) << ", frame set-up "
                  << entryName(e.frame_setup_func0) << ", render " << entryName(e.render_func)
                  << "\n";
    }
    for (const sim::CommandHookRegistration& hook : host.commandHooks) {
        std::cout << "command hook for "
                  << (hook.command == AEGP_Command_ALL ? std::string("all commands")
                                                       : "command " + std::to_string(hook.command))
                  << (hook.priority == AEGP_HP_BeforeAE ? ", before the host" : ", after the host")
                  << "\n";
    }
    for (size_t i = 0; i < host.idleHooks.size(); ++i) std::cout << "idle hook\n";
    for (const auto& event : host.suites.events()) {
        std::cout << (event.acquire ? "acquired " : "released ") << event.name << " v"
                  << event.version << (event.result == 0 ? "" : " (refused)") << "\n";
    }
    const auto problems = simulator.hygieneProblems();
    for (const std::string& problem : problems) std::cout << "FAULT: " << problem << "\n";
    return result == A_Err_NONE && problems.empty() ? 0 : 1;
}

std::vector<std::wstring> commandLine() {
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::wstring> arguments(words + (count > 0 ? 1 : 0), words + count);
    LocalFree(words);
    return arguments;
}

}  // namespace

int main() {
    std::vector<std::wstring> arguments = commandLine();
    const std::wstring command = arguments.empty() ? L"startup" : arguments.front();
    if (!arguments.empty()) arguments.erase(arguments.begin());
    try {
        if (command == L"startup") return startupCommand();
        if (command == L"check-asset") return qf::checkAssetCommand(arguments, std::cout);
        if (command == L"progress-window") return sim::progressWindowCommand(arguments, std::cout);
        if (command == L"scene") return sim::sceneCommand(arguments, std::cout);
        if (command == L"render") return sim::renderCommand(arguments, std::cout);
        if (command == L"panel") return sim::panelWindowCommand(arguments, std::cout);
        if (command == L"strips") return sim::stripsCommand(arguments, std::cout);
        std::cerr << "usage: qfsim startup | qfsim check-asset FILE | qfsim progress-window [PNG]"
                     " | qfsim scene FILE [COMP [SECONDS]]"
                     " | qfsim render SCENE PNG [COMP [SECONDS]] [--frames N] [--depth 8|16|32]"
                     " | qfsim panel [PNG] [--docked] | qfsim strips FOLDER [WIDTH]\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "qfsim: " << e.what() << "\n";
        return 1;
    }
}
