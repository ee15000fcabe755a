/*
 * Translates between the panel's controls and the companion script. refreshPanel evaluates
 * Quillform.panelData(), parses it with readPanelData and rebuilds both lists, keeping sourceIds
 * and objectIds parallel to the list items so that a selected index maps back to a script id.
 * onPanelCommand sends Refresh and the file buttons to their own routines. Every other button
 * becomes one Quillform.panelAction(verb, arguments) call whose arguments are JavaScript
 * object-literal text built from the controls; then the panel is refreshed and the script's answer
 * becomes the status.
 */
#include "ui/PanelScript.h"

#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>

#include "host/HostStrings.h"
#include "ui/AssetScriptText.h"
#include "ui/PanelAssetRoads.h"
#include "ui/PanelControls.h"
#include "ui/PanelData.h"
#include "ui/PanelRegistration.h"

namespace qf {

namespace {

int selectionOf(const PanelState& state, int comboId) {
    // CB_GETCURSEL answers -1 when nothing is selected; the callers below add 1 to this value or
    // compare it with 1.
    return static_cast<int>(SendMessageW(panelControl(state, comboId), CB_GETCURSEL, 0, 0));
}

// The id of the object selected in the list, or 0 when none is.
int selectedObject(const PanelState& state) {
    const auto index = static_cast<int>(
        SendMessageW(panelControl(state, panel::kObjects), LB_GETCURSEL, 0, 0));
    // LB_GETCURSEL gives -1 with no selection, and an index past objectIds is treated as no
    // selection too.
    const bool listed = index >= 0 && static_cast<size_t>(index) < state.objectIds.size();
    return listed ? state.objectIds[static_cast<size_t>(index)] : 0;
}

std::string sourceArguments(const PanelState& state) {
    const int index = selectionOf(state, panel::kSource);
    // Example: with sourceIds {7, 9}, item 1 selected, mode item 1 and order item 0, the text
    // names id 9, mode "children" and selection "sequential".
    if (index < 0 || static_cast<size_t>(index) >= state.sourceIds.size()) {
        throw std::runtime_error("Choose a source composition.");
    }
    // Only item 1 picks children or random; item 0 and no selection (-1) both give whole and
    // sequential.
    const bool children = selectionOf(state, panel::kSourceMode) == 1;
    const bool random = selectionOf(state, panel::kSourceOrder) == 1;
    return "{id:" + std::to_string(state.sourceIds[static_cast<size_t>(index)]) +
           ",mode:" + jsStringLiteral(children ? "children" : "whole") +
           ",selection:" + jsStringLiteral(random ? "random" : "sequential") + "}";
}

std::string layoutArguments(const PanelState& state) {
    // The mode is the combo index plus 1, so the first item sends 1 and no selection sends 0; the
    // numbers are inserted as readPanelNumber's text.
    return "{mode:" + std::to_string(selectionOf(state, panel::kLayoutMode) + 1) +
           ",count:" + readPanelNumber(state, panel::kCount) +
           ",capacity:" + readPanelNumber(state, panel::kCapacity) +
           ",spacing:[" + readPanelNumber(state, panel::kSpacingX) + "," +
           readPanelNumber(state, panel::kSpacingY) + "," +
           readPanelNumber(state, panel::kSpacingZ) + "]}";
}

struct PanelAction {
    // Points at a string literal, so it stays valid for as long as the action is kept.
    const char* verb;
    std::string arguments;
};

// The panel action of a button, its arguments read from the controls (which may refuse);
// nothing for an id that is not such a button.
std::optional<PanelAction> panelAction(const PanelState& state, int id) {
    using namespace panel;
    // Evaluated only for the object buttons; with no object selected the id sent is 0.
    const auto objectArguments = [&] { return "{id:" + std::to_string(selectedObject(state)) + "}"; };
    switch (id) {
        case kNewRepeat: return PanelAction{"cloner", "{count:" + readPanelNumber(state, kCount) + "}"};
        case kNewArrange: return PanelAction{"fracture", "{count:" + readPanelNumber(state, kCount) + "}"};
        case kApplyLayout: return PanelAction{"layout", layoutArguments(state)};
        case kAssignSource: return PanelAction{"source", sourceArguments(state)};
        case kSetGeometry: {
            const int mesh = selectionOf(state, kGeometry);
            // No selection (-1), or an index past the five mesh names, makes no script call at
            // all.
            if (mesh < 0 || mesh >= static_cast<int>(std::size(kPanelMeshNames))) return std::nullopt;
            return PanelAction{"mesh", "{mesh:" + jsStringLiteral(kPanelMeshNames[mesh]) + "}"};
        }
        case kMakeUnique: return PanelAction{"unique", "{}"};
        case kTransformModifier:
        case kVariationModifier:
        case kSequenceModifier:
            // The type is the offset from the group's first id plus 1: 118 gives 1, 119 gives 2
            // and 120 gives 3.
            return PanelAction{"effector", "{type:" + std::to_string(id - kTransformModifier + 1) + "}"};
        case kLinearZone:
        case kRadialSweepZone:
        case kBoxZone:
        case kSphericalZone:
            // Likewise ids 121 to 124 give zone types 1 to 4.
            return PanelAction{"field", "{type:" + std::to_string(id - kLinearZone + 1) + "}"};
        case kControls: return PanelAction{"controls", objectArguments()};
        case kSelect: return PanelAction{"select", objectArguments()};
        case kMoveUp: return PanelAction{"up", objectArguments()};
        case kMoveDown: return PanelAction{"down", objectArguments()};
        case kRemove: return PanelAction{"remove", objectArguments()};
        case kSetQuality:
            // The quality item index plus 1; no selection sends 0.
            return PanelAction{"quality", "{quality:" + std::to_string(selectionOf(state, kQuality) + 1) + "}"};
        default: return std::nullopt;
    }
}

void fillList(HWND control, UINT addMessage, const std::vector<PanelListEntry>& entries,
              std::vector<int>& ids) {
    for (const PanelListEntry& entry : entries) {
        // The id is pushed in the same order the items are added, so ids[i] belongs to the i-th
        // entry added.
        ids.push_back(entry.id);
        // The UTF-16 temporary lives to the end of the full expression, so its pointer is valid
        // for the whole SendMessageW call.
        SendMessageW(control, addMessage, 0, reinterpret_cast<LPARAM>(utf8ToUtf16(entry.text).c_str()));
    }
}

// The index of the first entry with the id, or -1.
int indexOf(const std::vector<int>& ids, int id) {
    for (size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] == id) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

void refreshPanel(PanelState& state) {
    // The script is called before any control is touched, so a throwing script call leaves the
    // lists as they were.
    const PanelData data = readPanelData(panelEvaluator("Quillform.panelData();"));

    const HWND sources = panelControl(state, panel::kSource);
    const HWND objects = panelControl(state, panel::kObjects);
    // Ids and items are cleared together so that they stay parallel.
    state.sourceIds.clear();
    state.objectIds.clear();
    SendMessageW(sources, CB_RESETCONTENT, 0, 0);
    SendMessageW(objects, LB_RESETCONTENT, 0, 0);
    fillList(sources, CB_ADDSTRING, data.sources, state.sourceIds);
    fillList(objects, LB_ADDSTRING, data.objects, state.objectIds);

    for (const auto& [id, text] : data.editTexts) {
        SetWindowTextW(panelControl(state, id), utf8ToUtf16(text).c_str());
    }
    for (const auto& [id, index] : data.comboSelections) {
        // The script's index goes straight to CB_SETCURSEL, where -1 clears the box's selection.
        SendMessageW(panelControl(state, id), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
    // The status is set before the rethrow, so the script's message is shown even when reading
    // stopped.
    if (data.status) setPanelStatus(state, *data.status);

    // What came before an unreadable number stays in the controls; the selections are not made.
    if (data.unreadableNumber) std::rethrow_exception(data.unreadableNumber);

    if (!state.sourceIds.empty()) {
        const int source = indexOf(state.sourceIds, data.selectedSource);
        // An empty combo box gets no selection; a selected source the list does not hold falls
        // back to the first item.
        SendMessageW(sources, CB_SETCURSEL, source < 0 ? 0 : source, 0);
    }
    const int object = indexOf(state.objectIds, data.selectedObject);
    // An id not in the list leaves the list with no selection, since LB_RESETCONTENT cleared it.
    if (object >= 0) SendMessageW(objects, LB_SETCURSEL, object, 0);
}

void onPanelCommand(PanelState& state, int controlId) {
    switch (controlId) {
        // Refresh and the file buttons return at once; every other id goes through panelAction.
        case panel::kRefresh: refreshPanel(state); return;
        case panel::kImportModel: assignModelFromFile(state, false); return;
        case panel::kRelink: assignModelFromFile(state, true); return;
        case panel::kTexture: assignTextureFromFile(state); return;
        case panel::kCollect: collectProjectFromPanel(state); return;
        default: break;
    }
    const std::optional<PanelAction> action = panelAction(state, controlId);
    if (!action) return;
    // Example: Move Up with object 42 selected evaluates Quillform.panelAction with the literal of
    // "up" and {id:42}.
    const std::string answer = panelEvaluator("Quillform.panelAction(" +
                                              jsStringLiteral(action->verb) + "," +
                                              action->arguments + ");");
    // The refresh comes before the status, so a status carried in the panel data cannot overwrite
    // the script's answer.
    refreshPanel(state);
    setPanelStatus(state, answer);
}

}  // namespace qf
