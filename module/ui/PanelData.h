#pragma once
// What the companion script's panel data says, read from its text: LF-separated lines of
// "|"-separated fields, "S|id|name" for a source composition, "O|id|label" for an object of
// the selected generator, "V|key|value" for one value. Plain text work.
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qf {

// The geometry combo box's items as the script names them, in the box's order.
inline constexpr std::string_view kPanelMeshNames[] = {"cube", "sphere", "plane", "cylinder", "torus"};

struct PanelListEntry {
    int id;
    std::string text;  // UTF-8, decoded
};

struct PanelData {
    std::vector<PanelListEntry> sources;  // in order
    std::vector<PanelListEntry> objects;  // in order
    std::map<int, std::string> editTexts;  // edit box id -> text as it came (UTF-8)
    std::map<int, int> comboSelections;    // combo box id -> item index to select
    int selectedSource = 0;
    int selectedObject = 0;
    std::optional<std::string> status;  // UTF-8, decoded
    // The integer conversion's exception of the line where reading stopped; what came before
    // that line is above, nothing after it.
    std::exception_ptr unreadableNumber;
};

// Reads the answer of Quillform.panelData(). Lines with fewer than three fields, with an
// unknown record letter or with an unknown key are skipped; a later value for the same key
// replaces an earlier one. A number that can't be read stops the reading there.
PanelData readPanelData(std::string_view answer);

// The fields of one line: an empty field between two "|" is kept, a "|" at the end makes
// no final empty field.
std::vector<std::string_view> splitPanelFields(std::string_view line);

// The signed 32-bit decimal number at the start of `text` (after blanks, with a sign); the
// standard conversion's std::invalid_argument when there is none, std::out_of_range when it
// is out of range.
int leadingPanelInteger(std::string_view text);

}  // namespace qf
