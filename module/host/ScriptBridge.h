#pragma once
// Running script text in the host's script engine. User-interface thread only.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qf {

// Script text in, the script's result text out; throws what runScript throws.
using ScriptEvaluator = std::function<std::string(const std::string&)>;

// A result beginning with this marker reports a script exception.
inline constexpr char kScriptErrorMarker[] = "__QUILLFORM_ERROR__";
// A reply beginning with this marker reports a failure the user must see.
inline constexpr char kActionErrorMarker[] = "__ACTION_ERROR__";

// The text after `marker` when `text` begins with it; a marker elsewhere is ordinary text.
std::optional<std::string> textAfterMarker(const std::string& text, std::string_view marker);

// Runs `script`; a host error or a script exception throws std::runtime_error with its text.
std::string runScript(const std::string& script);

// The statement that loads the companion script "Quillform.jsx" from the plug-in folder.
std::string jsxPrelude();

// Runs `body` (statements that return the result) inside the authoring guard with the
// companion script loaded; "Authoring already active" when an authoring call is running.
std::string runAuthoring(const std::string& body);

// Writes the bytes to `path`, replacing the file; a file that can't be written is skipped.
void writeFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace qf
