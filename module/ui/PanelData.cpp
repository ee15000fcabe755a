/*
 * Parses the script's answer to the panel, line by line, into PanelData. Each line is split on
 * bars: S and O records add numbered sources or objects with decoded names, and V records go to
 * readValue. readValue routes each key to an edit-box text, a combo selection, the mesh name, a
 * selected id or the status text. The first number that stoi can't read stops parsing; the
 * exception is kept in unreadableNumber along with everything read before it.
 */
#include "ui/PanelData.h"

#include <climits>
#include <iterator>
#include <stdexcept>

#include "ui/AssetScriptText.h"
#include "ui/PanelState.h"

namespace qf {

namespace {

// The values of these keys are stored as text, without any parsing.
const std::map<std::string_view, int> kEditKeys = {
    {"sx", panel::kSpacingX}, {"sy", panel::kSpacingY},      {"sz", panel::kSpacingZ},
    {"count", panel::kCount}, {"capacity", panel::kCapacity},
};

// Keys whose value is a combo box item counted from 1 (or from 0).
struct ComboKey {
    int id;
    // The script's number for the first item: with 1, "mode|1" selects item 0 (Linear); with 0,
    // "sourceMode|0" selects item 0.
    int firstValue;
};
const std::map<std::string_view, ComboKey> kComboKeys = {
    {"mode", {panel::kLayoutMode, 1}},
    {"quality", {panel::kQuality, 1}},
    {"sourceMode", {panel::kSourceMode, 0}},
    {"sourceOrder", {panel::kSourceOrder, 0}},
};

void readValue(PanelData& data, std::string_view key, std::string_view value) {
    if (const auto edit = kEditKeys.find(key); edit != kEditKeys.end()) {
        data.editTexts[edit->second] = std::string(value);
    } else if (const auto combo = kComboKeys.find(key); combo != kComboKeys.end()) {
        // Out of the list (even below 0) simply selects nothing.
        const long long index = static_cast<long long>(leadingPanelInteger(value)) - combo->second.firstValue;
        // The difference is taken in long long so that INT_MIN minus 1 can't overflow int, and it
        // is clamped at INT_MIN.
        data.comboSelections[combo->second.id] = index < INT_MIN ? INT_MIN : static_cast<int>(index);
    } else if (key == "mesh") {
        // Only an exact name selects a shape; an unknown name leaves the geometry selection as it
        // was.
        for (int i = 0; i < static_cast<int>(std::size(kPanelMeshNames)); ++i) {
            if (value == kPanelMeshNames[i]) data.comboSelections[panel::kGeometry] = i;
        }
    } else if (key == "source" || key == "selected") {
        (key == "source" ? data.selectedSource : data.selectedObject) = leadingPanelInteger(value);
    } else if (key == "name") {
        data.status = decodeAssetField(value);
    }
}

}  // namespace

std::vector<std::string_view> splitPanelFields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    // Empty inner fields are kept ("V||x" gives "V", "", "x"), but a trailing bar adds no empty
    // last field ("a|" gives just "a").
    while (start < line.size()) {
        const size_t bar = line.find('|', start);
        if (bar == std::string_view::npos) {
            fields.push_back(line.substr(start));
            break;
        }
        fields.push_back(line.substr(start, bar - start));
        start = bar + 1;
    }
    return fields;
}

int leadingPanelInteger(std::string_view text) {
    // stoi reads a leading integer and ignores the rest, so "12px" gives 12. Text without digits
    // throws invalid_argument, and a value beyond int throws out_of_range.
    return std::stoi(std::string(text));
}

PanelData readPanelData(std::string_view answer) {
    PanelData data;
    size_t start = 0;
    while (start < answer.size()) {
        size_t end = answer.find('\n', start);
        if (end == std::string_view::npos) end = answer.size();
        const std::vector<std::string_view> fields = splitPanelFields(answer.substr(start, end - start));
        start = end + 1;
        // A line with fewer than three fields, or with a tag longer than one character, is
        // skipped; fields after the third are ignored, as is any other tag.
        if (fields.size() < 3 || fields[0].size() != 1) continue;

        const char record = fields[0][0];
        try {
            if (record == 'S' || record == 'O') {
                auto& list = record == 'S' ? data.sources : data.objects;
                list.push_back({leadingPanelInteger(fields[1]), decodeAssetField(fields[2])});
            } else if (record == 'V') {
                readValue(data, fields[1], fields[2]);
            }
        } catch (const std::logic_error&) {  // std::invalid_argument, std::out_of_range
            data.unreadableNumber = std::current_exception();
            // Parsing stops here, and the sources, objects and values read before the bad line
            // stay in data.
            break;
        }
    }
    return data;
}

}  // namespace qf
