/*
 * Turns the render command's words into a RenderArguments. Any word starting with "--" is an
 * option and always consumes the next word as its value. Every other word is positional, in the
 * order SCENE PNG [COMP [SECONDS]]. An unknown option, a bad or missing value, or a wrong number
 * of positionals gives an empty result rather than a partial one. numberedFile then derives each
 * frame's file from PNG once --frames was given.
 */
#include "RenderArguments.h"

#include <cstdio>

#include "simulator/common/TextEncoding.h"

namespace sim {

namespace {

// A whole number of at most six digits, and nothing else.
std::optional<int> count(const std::wstring& text) {
    // The six-digit cap keeps the value at most 999999, so the int cannot overflow. Empty text is
    // rejected rather than read as 0.
    if (text.empty() || text.size() > 6) return std::nullopt;
    int value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') return std::nullopt;
        // Digits accumulate left to right: "305" goes 3, 30, 305, and a leading zero is harmless
        // ("012" gives 12).
        value = value * 10 + (c - L'0');
    }
    return value;
}

// Only these exact spellings match, so "08" or "8bit" give an empty result.
std::optional<AEGP_WorldType> depthOf(const std::wstring& text) {
    if (text == L"8") return AEGP_WorldType_8;
    if (text == L"16") return AEGP_WorldType_16;
    if (text == L"32") return AEGP_WorldType_32;
    return std::nullopt;
}

}  // namespace

std::optional<RenderArguments> parseRenderArguments(const std::vector<std::wstring>& arguments) {
    RenderArguments parsed;
    std::vector<std::wstring> positional;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::wstring& argument = arguments[i];
        // rfind at position 0 is a prefix test, so a word with a single dash, such as "-5", stays
        // positional.
        if (argument.rfind(L"--", 0) != 0) {
            positional.push_back(argument);
            continue;
        }
        // An option as the last word has no value; rejecting it here keeps ++i from reading past
        // the end.
        if (i + 1 == arguments.size()) return std::nullopt;
        const std::wstring& value = arguments[++i];
        if (argument == L"--frames") {
            const std::optional<int> frames = count(value);
            if (!frames || *frames < 1) return std::nullopt;
            parsed.frames = *frames;
            // numbered is set even for --frames 1, so a single frame then goes to "out-0000.png"
            // rather than "out.png".
            parsed.numbered = true;
        } else if (argument == L"--depth") {
            const std::optional<AEGP_WorldType> depth = depthOf(value);
            if (!depth) return std::nullopt;
            parsed.depth = *depth;
        } else {
            return std::nullopt;
        }
    }
    // Fewer than SCENE and PNG, or more than four positionals, do not fit the usage.
    if (positional.size() < 2 || positional.size() > 4) return std::nullopt;
    parsed.scene = positional[0];
    // A relative PNG path is resolved against the working directory at parse time.
    parsed.png = std::filesystem::absolute(positional[1]);
    if (positional.size() > 2) parsed.comp = utf8Of(positional[2]);
    if (positional.size() > 3) {
        const std::optional<CommandTime> start = parseCommandTime(positional[3]);
        if (!start) return std::nullopt;
        parsed.start = *start;
    }
    return parsed;
}

std::filesystem::path numberedFile(const std::filesystem::path& png, int index) {
    wchar_t suffix[16];
    // %04d pads to four digits: index 3 gives "-0003", and 12345 gives "-12345", which still fits
    // the 16-character buffer.
    std::swprintf(suffix, 16, L"-%04d", index);
    return png.parent_path() / (png.stem().wstring() + suffix + png.extension().wstring());
}

}  // namespace sim
