#pragma once
// The settings window: a modeless dialog created hidden at start-up, without
// a parent, that lives until the toolkit shuts down. Its notebook opens with
// a Help page of the hot keys; the settings pages follow, each made by the
// settings model through the host's settings calls, with up to three columns
// of radio groups bound to object properties.
//
// Apply sets every group that shows another item than it last applied or
// read back, then, with "Save" ticked, writes the current page's option file;
// Ok does the same and hides the window; Cancel (and the close box) puts every
// group back and hides it, setting and writing nothing.
#include <map>
#include <memory>
#include <vector>

#include <wx/dialog.h>

#include "frontend-full/ConfigWndControl.h"
#include "frontend-full/ConfigWndTab.h"

class wxBookCtrlEvent;
class wxBoxSizer;
class wxCheckBox;
class wxNotebook;
class wxPanel;

class ConfigWnd : public wxDialog {
public:
    explicit ConfigWnd(wxWindow* parent);
    ~ConfigWnd() override;

    void addTab(int id, const wxString& name);
    void removeTab(int id);
    void setOptFileName(int id, const wxString& path);
    // labels and values hold count texts each; the window keeps copies of
    // the values only. A group without items is left out altogether.
    void addRadioSelector(int tabId, int column, const wxString& caption, const wxString& objName,
                          const wxString& propName, const wxString* labels, const wxString* values, int count,
                          int selected);
    // -2 the Help page; -1 and 0 no page (the current one stays).
    void selectTab(int id);
    void refreshAll();

    static constexpr int helpTabId = -2;
    static const wxWindowID notebookId;

private:
    void buildHelpPage();
    void fitToPages();
    ConfigWndTab* currentTab() const;
    void updateSaveBox();
    void saveCurrentTab();

    void onOk(wxCommandEvent& event);
    void onApply(wxCommandEvent& event);
    void onCancel(wxCommandEvent& event);
    void onPageChanged(wxBookCtrlEvent& event);

    wxNotebook* notebook;
    wxBoxSizer* mainSizer;
    wxPanel* helpPage = nullptr;
    wxCheckBox* saveBox;
    std::map<int, std::unique_ptr<ConfigWndTab>> tabs;
    std::vector<std::unique_ptr<ConfigWndControl>> controls; // in the order added, all pages mixed

    wxDECLARE_EVENT_TABLE();
};

// The one settings window of the program, made by palWxInit.
extern ConfigWnd* configWnd;
