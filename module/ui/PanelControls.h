#pragma once
// The panel's child controls: building them, the status line, and reading numbers from its
// edit boxes. User-interface thread.
#include <windows.h>

#include <string>
#include <vector>

#include "ui/PanelState.h"

namespace qf {

// Creates one control in the container with the panel's font and theme, records where it
// lies in the content and, for a nonzero id, enters it under that id.
HWND createPanelControl(PanelState& state, const wchar_t* className, const wchar_t* text,
                        int id, int x, int y, int width, int height, DWORD extraStyle);

// A drop-down list filled with `items`, showing the first.
HWND createPanelCombo(PanelState& state, int id, int x, int y, int width,
                      const std::vector<const wchar_t*>& items);

// Every control of the panel, in tab order.
void createPanelControls(PanelState& state);

// The control with this id, or null.
HWND panelControl(const PanelState& state, int id);

// Puts UTF-8 text on the status line.
void setPanelStatus(PanelState& state, const std::string& text);

// The number in edit box `id`, written with six decimals ("10.000000"). Throws
// std::runtime_error "Enter a finite number." unless the whole text is one finite number.
std::string readPanelNumber(const PanelState& state, int id);

// A window's whole text as UTF-8.
std::string windowTextUtf8(HWND window);

}  // namespace qf
