/*
 * Builds a frame with a read-only text above a row of two buttons, and routes its events through a
 * static table. The close box and "Hide" both end in Hide(), so the text control and its contents
 * stay valid for later appendText calls, while "Quit" hands over to the host layer.
 */
#include "frontend-full/LogWnd.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/windowid.h>

#include "host/Pal.h"

// Reserved for the whole run before the event table below is built from them
// (the same translation unit, so the order is certain).
const wxWindowID LogWnd::hideId = wxIdManager::ReserveId();
const wxWindowID LogWnd::quitId = wxIdManager::ReserveId();

// The buttons must be created with these same two ids, since the table finds its handlers by id.
wxBEGIN_EVENT_TABLE(LogWnd, wxFrame)
    EVT_CLOSE(LogWnd::onClose)
    EVT_BUTTON(LogWnd::hideId, LogWnd::onHide)
    EVT_BUTTON(LogWnd::quitId, LogWnd::onQuit)
wxEND_EVENT_TABLE()

LogWnd::LogWnd(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&)
    : wxFrame(parent, id, wxGetTranslation("Kadmi error log"), wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE, "id")
{
    auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    logText = new wxTextCtrl(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                             wxTE_MULTILINE | wxTE_READONLY | wxTE_PROCESS_ENTER, wxDefaultValidator, "ID_TEXTCTRL1");
    // Proportion 1 gives the text all the spare height; the button row, added with 0, keeps its
    // own.
    sizer->Add(logText, 1, wxALL | wxEXPAND, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(panel, hideId, "Hide"), 0, wxALIGN_CENTER_VERTICAL, 0);
    buttons->Add(new wxButton(panel, quitId, "Quit"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxRIGHT | wxBOTTOM, 5);

    panel->SetSizer(sizer);
    sizer->Fit(panel);
    sizer->SetSizeHints(panel);
}

void LogWnd::appendText(const wxString& text)
{
    // The read-only style stops only the user's typing, so appending from code still works.
    logText->AppendText(text);
}

void LogWnd::onClose(wxCloseEvent&)
{
    // Not skipped: the frame must outlive every later message.
    Hide();
}

void LogWnd::onHide(wxCommandEvent&)
{
    Hide();
}

void LogWnd::onQuit(wxCommandEvent&)
{
    palPostQuit();
}
