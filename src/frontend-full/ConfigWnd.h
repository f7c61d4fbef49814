#pragma once
// The settings window: a modeless dialog created hidden at start-up, without
// a parent, that lives until the toolkit shuts down. Its pages and radio
// groups come from the settings model through the host's settings calls.
#include <wx/dialog.h>

class ConfigWnd : public wxDialog {
public:
    explicit ConfigWnd(wxWindow* parent);
};

// The one settings window of the program, made by palWxInit.
extern ConfigWnd* configWnd;
