#include "frontend-full/ChPlatformDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/windowid.h>

#include "frontend-full/RunFile.h"
#include "frontend-full/WxText.h"

// Reserved before the event table below is built from it (same translation unit).
const wxWindowID ChPlatformDlg::listId = wxIdManager::ReserveId();

wxBEGIN_EVENT_TABLE(ChPlatformDlg, wxDialog)
    EVT_CLOSE(ChPlatformDlg::onClose)
    EVT_LISTBOX_DCLICK(ChPlatformDlg::listId, ChPlatformDlg::onListDClick)
wxEND_EVENT_TABLE()

ChPlatformDlg::ChPlatformDlg(wxWindow* parent, const wxString& title)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE)
{
    // Created in the order the keyboard focus moves through them.
    auto* okButton = new wxButton(this, wxID_OK, "Ok");
    auto* cancelButton = new wxButton(this, wxID_CANCEL, toWx("Отмена"));
    platformList = new wxListBox(this, listId);
    newWindowBox = new wxCheckBox(this, 0, toWx("Открыть в новом окне"));
    setDefaultBox = new wxCheckBox(this, 0, toWx("Установить по умолчанию"));
    // Enter accepts wherever the focus is, as in the settings window.
    okButton->SetDefault();

    // Machine names are read from across the room: half as large again.
    wxFont font = platformList->GetFont();
    int points = font.GetPointSize();
    font.SetPointSize(points + points / 2);
    platformList->SetFont(font);

    mainSizer = new wxBoxSizer(wxVERTICAL);
    mainSizer->Add(platformList, 1, wxALL | wxEXPAND, 5);
    mainSizer->Add(newWindowBox, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    mainSizer->Add(setDefaultBox, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    buttonRow->Add(okButton, 0, wxALIGN_CENTER_VERTICAL, 0);
    buttonRow->Add(cancelButton, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 5);
    mainSizer->Add(buttonRow, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxALIGN_RIGHT, 5);
    SetSizer(mainSizer);
    mainSizer->Fit(this);
    Centre(wxBOTH);
}

bool ChPlatformDlg::execute(const std::vector<PlatformEntry>& list, int& index, bool& newWindow,
                            const wxString& runFilePath, bool setDefault)
{
    setDefaultBox->SetValue(setDefault);
    if (runFilePath.empty())
        setDefaultBox->Hide();
    newWindowBox->SetValue(false);
    for (const PlatformEntry& entry : list)
        platformList->Append(toWx(entry.caption));
    if (index >= 0 && index < static_cast<int>(list.size()))
        platformList->SetSelection(index);
    else if (!list.empty())
        platformList->SetSelection(0);
    mainSizer->Fit(this);
    mainSizer->SetSizeHints(this);
    platformList->SetFocus();

    if (ShowModal() != wxID_OK)
        return false;
    // A single-selection list can still be left with nothing selected.
    int chosen = platformList->GetSelection();
    if (chosen < 0 || chosen >= static_cast<int>(list.size()))
        return false;
    index = chosen;
    newWindow = newWindowBox->GetValue();
    // A run file that cannot be written leaves the choice in force all the same.
    if (!runFilePath.empty() && setDefaultBox->GetValue())
        writeRunFile(fromWx(runFilePath), list[chosen].objName);
    return true;
}

void ChPlatformDlg::onClose(wxCloseEvent&)
{
    EndModal(wxID_CANCEL);
}

void ChPlatformDlg::onListDClick(wxCommandEvent&)
{
    EndModal(wxID_OK);
}
