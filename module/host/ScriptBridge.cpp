/*
 * Runs script text through the host's ExecuteScript call, inside an eval wrapper that turns a
 * script exception into a marked result. runScript turns that marked result back into
 * std::runtime_error. jsxPrelude and runAuthoring build script text around this call, and
 * writeFile writes reply files.
 */
#include "host/ScriptBridge.h"

#include <fstream>
#include <stdexcept>

#include "host/AEError.h"
#include "host/HostStrings.h"
#include "host/JsQuote.h"
#include "host/ModuleGlobals.h"
#include "host/SuiteHolder.h"
#include "hostapi/utility_suite.h"

namespace qf {

std::string runScript(const std::string& script) {
    SuiteHolder<AEGP_UtilitySuite13> utility(basicSuite);
    const std::string wrapper = "(function(){try{return eval(" + jsQuote(script) +
                                ");}catch(e){return '" + kScriptErrorMarker +
                                "'+e.toString()+' (line '+e.line+')';}}());";

    AEGP_MemHandle resultHandle = nullptr;
    AEGP_MemHandle errorHandle = nullptr;
    const A_Err err = utility->AEGP_ExecuteScript(pluginId, wrapper.c_str(), false, &resultHandle,
                                                  &errorHandle);
    const auto [result, error] = memHandlesToStrings(resultHandle, errorHandle);

    // When the host gives both error text and a nonzero code, the text is used as the message.
    if (err != A_Err_NONE || !error.empty()) {
        throw std::runtime_error(!error.empty() ? error : "Script error " + std::to_string(err));
    }
    if (const auto message = textAfterMarker(result, kScriptErrorMarker)) throw std::runtime_error(*message);
    return result;
}

std::optional<std::string> textAfterMarker(const std::string& text, std::string_view marker) {
    if (text.compare(0, marker.size(), marker) != 0) return std::nullopt;
    return text.substr(marker.size());
}

std::string jsxPrelude() {
    // The host reads our script text as UTF-8, so the path goes as UTF-8 too.
    const std::u8string path = (pluginFolder / "Quillform.jsx").u8string();
    std::string text(path.begin(), path.end());
    for (char& c : text) {
        // Backslashes become forward slashes so the path inside the script string literal holds no
        // escape sequences.
        if (c == '\\') c = '/';
    }
    return "$.evalFile(new File(\"" + text + "\"));\n";
}

std::string runAuthoring(const std::string& body) {
    // Saves quillformHostUndoOwned, sets it for the body and restores it in finally, so it is
    // restored even when the body throws.
    return runScript(
        "(function(){if($.global.quillformAuthoringDepth)return 'Authoring already active';" +
        jsxPrelude() +
        "var previous=$.global.quillformHostUndoOwned;$.global.quillformHostUndoOwned=true;try{" +
        body + "}finally{$.global.quillformHostUndoOwned=previous;}}());");
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace qf
