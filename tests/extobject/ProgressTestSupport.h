#pragma once
// The module DLL loaded and started by the simulated host, with the host's main window
// published through one idle call, and the external-object exports called as the host's
// script engine calls them.
#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

#include "hostapi/external_object.h"
#include "simulator/windows/ProgressWindowView.h"
#include "simulator/windows/WindowDriver.h"
#include "support/LoadedModuleFixture.h"

namespace qftest {

inline TaggedData number(double value) {
    TaggedData data{};
    data.doubleValue = value;
    data.type = kTaggedDouble;
    return data;
}

inline TaggedData integer(int32_t value, TaggedType type = kTaggedInteger) {
    TaggedData data{};
    data.intValue = value;
    data.type = type;
    return data;
}

// What a progress export answered. `result` keeps the marker type 99 when it was not written.
struct ExportCall {
    long code;
    TaggedData result;
};

constexpr TaggedType kUnwritten = 99;

class ProgressFixture : public LoadedModuleFixture {
protected:
    static constexpr std::chrono::seconds kWindowWait{5};

    void SetUp() override {
        start();
        simulator.idle();  // publishes the main window and loads the stand-in script
    }

    ExportCall call(const char* name, std::vector<TaggedData> arguments) {
        const auto function = reinterpret_cast<ESFunction>(
            reinterpret_cast<void*>(simulator.module().findExport(name)));
        if (function == nullptr) throw std::runtime_error(std::string("no export ") + name);
        ExportCall call{};
        call.result.type = kUnwritten;
        call.code = function(arguments.data(), static_cast<long>(arguments.size()), &call.result);
        return call;
    }
    ExportCall begin(double current, double total) {
        return call("progressBegin", {number(current), number(total)});
    }
    ExportCall update(double current, double total) {
        return call("progressUpdate", {number(current), number(total)});
    }
    ExportCall end() { return call("progressEnd", {}); }

    // The shown window; fails the test when none appears.
    sim::ProgressWindowView shownWindow() {
        const HWND window = sim::waitForProgressWindow(kWindowWait);
        if (window == nullptr) {
            ADD_FAILURE() << "no progress window";
            return {};
        }
        return sim::readProgressWindow(window);
    }

    // The window once its label reads `label` (it updates on its own thread).
    sim::ProgressWindowView windowShowing(const std::wstring& label) {
        sim::ProgressWindowView view = shownWindow();
        sim::waitUntil([&] { return (view = sim::readProgressWindow(view.window)).label == label; },
                       kWindowWait);
        return view;
    }
};

// A boolean result as the module writes it: type 2, the value in the first four bytes,
// the filler 0.
MATCHER_P(BooleanResult, value, "") {
    return arg.type == kTaggedBoolean && arg.intValue == (value ? 1 : 0) && arg.filler == 0;
}

}  // namespace qftest
