/*
 * Moves values between one radio group and its object property, with savedSelection as the common
 * reference point for applying, refreshing and cancelling.
 */
#include "frontend-full/ConfigWndControl.h"

#include <wx/radiobox.h>

#include "core/HostEntry.h"
#include "frontend-full/WxText.h"

ConfigWndControl::ConfigWndControl(ConfigWnd* owner, int tabId, wxRadioBox* radio, const wxString& objName,
                                   const wxString& propName, const wxString* values, int count,
                                   int savedSelection)
    : owner(owner), tabId(tabId), radio(radio), objName(objName), propName(propName), count(count),
      values(values, values + count), savedSelection(savedSelection)
{
}

void ConfigWndControl::apply()
{
    int selection = radio->GetSelection();
    // The toolkit reports -1 when nothing is selected, which must not index values.
    if (selection < 0 || selection >= count || selection == savedSelection)
        return;
    savedSelection = selection;
    setObjectProperty(fromWx(objName), fromWx(propName), fromWx(values[selection]));
}

void ConfigWndControl::refresh()
{
    wxString current = toWx(getObjectProperty(fromWx(objName), fromWx(propName)));
    for (int i = 0; i < count; ++i) {
        if (values[i] != current)
            continue;
        // A pending choice survives while the property is unchanged: with item 0 saved and 2
        // picked, reading 0 leaves 2 showing, but reading 1 replaces it.
        if (i != savedSelection) {
            savedSelection = i;
            radio->SetSelection(i);
        }
        return;
    }
}

void ConfigWndControl::restore()
{
    radio->SetSelection(savedSelection);
}
