#include "frontend-full/ConfigWnd.h"

ConfigWnd* configWnd = nullptr;

ConfigWnd::ConfigWnd(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Kadmi Configuration", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_FRAME_STYLE | wxCLIP_CHILDREN)
{
}
