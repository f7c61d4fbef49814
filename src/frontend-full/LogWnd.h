#pragma once
// The error log window: every piece written to the log stream is appended to
// one read-only text for the whole run, and the window comes up with it. It is
// created hidden at start-up and never destroyed before the toolkit shuts
// down: its close box and "Hide" only hide it, "Quit" ends the program as the
// quit command does.
#include <wx/frame.h>

class wxTextCtrl;

class LogWnd : public wxFrame {
public:
    // pos and size are not used: the frame takes the default position and size.
    LogWnd(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

    // The text goes at the end unchanged: writers end their own lines.
    void appendText(const wxString& text);

    static const wxWindowID hideId;
    static const wxWindowID quitId;

private:
    void onClose(wxCloseEvent& event);
    void onHide(wxCommandEvent& event);
    void onQuit(wxCommandEvent& event);

    wxTextCtrl* logText;

    wxDECLARE_EVENT_TABLE();
};
