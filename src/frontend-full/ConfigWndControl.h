#pragma once
// One radio group of the settings window, bound to one property of one named
// object. savedSelection is the item last applied or read back: Apply sets
// the property only when the group shows another item, Cancel returns the
// group to it, and the option file records its value.
#include <vector>

#include <wx/string.h>

class ConfigWnd;
class wxRadioBox;

struct ConfigWndControl {
    ConfigWndControl(ConfigWnd* owner, int tabId, wxRadioBox* radio, const wxString& objName,
                     const wxString& propName, const wxString* values, int count, int savedSelection);

    // Sets the property when the user chose another item. The answer is not
    // looked at: a refused value stays chosen.
    void apply();
    // Shows the property's current value when it is one of the items; any
    // other value leaves the group as it is.
    void refresh();
    // Shows savedSelection again (Cancel).
    void restore();
    const wxString& savedValue() const { return values[savedSelection]; }

    ConfigWnd* owner;
    int tabId;
    wxRadioBox* radio; // the toolkit's, destroyed with the page
    wxString objName;
    wxString propName;
    int count;
    std::vector<wxString> values; // the property value of each item, in item order
    int savedSelection;
};
