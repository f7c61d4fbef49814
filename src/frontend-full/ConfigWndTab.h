#pragma once
// One settings page of the settings window: a notebook page with three
// columns in which radio groups stack top-down in the order they come.
#include <wx/string.h>

class ConfigWnd;
class wxBoxSizer;
class wxNotebook;
class wxPanel;
class wxRadioBox;

struct ConfigWndTab {
    static constexpr int columnCount = 3;

    // Appends the page, labelled name, to the notebook without selecting it.
    ConfigWndTab(ConfigWnd* owner, wxNotebook* notebook, const wxString& name, int id);

    // A group of count items (count > 0) with item selected chosen, at the
    // foot of column 1, 2 or 3; the page is laid out again to show it.
    wxRadioBox* addRadioBox(int column, const wxString& caption, const wxString* labels, int count, int selected);

    int id;
    ConfigWnd* owner;
    wxPanel* page; // the toolkit's, destroyed with the notebook page
    wxBoxSizer* rowSizer;
    wxBoxSizer* columns[columnCount];
    wxString optFileName; // empty: the page cannot be saved
};
