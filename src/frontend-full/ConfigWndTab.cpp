/*
 * Builds a settings page as a row of three vertical sizers and adds radio groups to them,
 * refitting the page after each.
 */
#include "frontend-full/ConfigWndTab.h"

#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>

ConfigWndTab::ConfigWndTab(ConfigWnd* owner, wxNotebook* notebook, const wxString& name, int id)
    : id(id), owner(owner)
{
    page = new wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "wxID_ANY");
    rowSizer = new wxBoxSizer(wxHORIZONTAL);
    // A reference to the pointer, so that the assignment fills the columns array itself.
    for (wxBoxSizer*& column : columns) {
        column = new wxBoxSizer(wxVERTICAL);
        rowSizer->Add(column, 0, wxALL | wxEXPAND, 0);
    }
    page->SetSizer(rowSizer);
    notebook->AddPage(page, name, false);
}

wxRadioBox* ConfigWndTab::addRadioBox(int column, const wxString& caption, const wxString* labels, int count,
                                      int selected)
{
    // One column at most, so the items stand one under another.
    auto* radio = new wxRadioBox(page, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, count, labels, 1,
                                 wxRA_SPECIFY_COLS, wxDefaultValidator, "ID_RADIOBOX2");
    radio->SetSelection(selected);
    // Columns count from 1 and are not checked here; addRadioSelector turns away others first.
    columns[column - 1]->Add(radio, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    for (wxBoxSizer* each : columns)
        each->Layout();
    rowSizer->Fit(page);
    rowSizer->SetSizeHints(page);
    return radio;
}
