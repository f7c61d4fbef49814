#pragma once
// The machine chooser: a modal dialog listing the declared machines, with a
// box to open the choice beside the running machines and one to make it the
// default machine, which writes the run file. One dialog serves one choice.
#include <vector>

#include <wx/dialog.h>

#include "core/PlatformEntry.h"

class wxBoxSizer;
class wxCheckBox;
class wxListBox;

class ChPlatformDlg : public wxDialog {
public:
    ChPlatformDlg(wxWindow* parent, const wxString& title);

    // Shows the dialog modally with entry index preselected (list is never
    // empty). True when the user accepted: index is then the chosen entry and
    // newWindow the state of "Открыть в новом окне". False when cancelled,
    // with both unchanged. runFilePath empty: no default can be set.
    bool execute(const std::vector<PlatformEntry>& list, int& index, bool& newWindow, const wxString& runFilePath,
                 bool setDefault);

    static const wxWindowID listId;

private:
    void onClose(wxCloseEvent& event);
    void onListDClick(wxCommandEvent& event);

    wxListBox* platformList;
    wxBoxSizer* mainSizer;
    wxCheckBox* newWindowBox;
    wxCheckBox* setDefaultBox;

    wxDECLARE_EVENT_TABLE();
};
