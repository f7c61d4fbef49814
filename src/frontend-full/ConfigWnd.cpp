/*
 * Builds the settings window and carries out what its buttons ask. Two sets of records stand
 * beside the toolkit's widgets: tabs, keyed by page id, and controls, one flat list of the radio
 * groups of every page, tied to a page by tabId alone. A page has to be added before its groups or
 * its option file name, since calls naming an unknown id do nothing. Apply and Cancel run over the
 * whole list, while saving picks out the groups of the page in front.
 */
#include "frontend-full/ConfigWnd.h"

#include <algorithm>
#include <string>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/windowid.h>

#include "core/LogStream.h"
#include "frontend-full/OptionFile.h"
#include "frontend-full/WholeFile.h"
#include "frontend-full/WxText.h"

// Null until palWxInit makes the window and again once palWxQuit starts, so the host's settings
// calls test it before each use.
ConfigWnd* configWnd = nullptr;

// Reserved before the event table below is built from it (same translation unit).
const wxWindowID ConfigWnd::notebookId = wxIdManager::ReserveId();

// No close handler is needed: wxDialog turns the close box and Esc into a press of wxID_CANCEL,
// which ends in onCancel.
wxBEGIN_EVENT_TABLE(ConfigWnd, wxDialog)
    EVT_BUTTON(wxID_OK, ConfigWnd::onOk)
    EVT_BUTTON(wxID_APPLY, ConfigWnd::onApply)
    EVT_BUTTON(wxID_CANCEL, ConfigWnd::onCancel)
    EVT_NOTEBOOK_PAGE_CHANGED(ConfigWnd::notebookId, ConfigWnd::onPageChanged)
wxEND_EVENT_TABLE()

namespace {

// The hot keys, as the Help page lists them: key, a tab, the description.
struct HelpLine {
    const char* key;
    const char* description;
};

const HelpLine commandLines[] = {
    {"Alt-F12", "– окно конфигурации"},
    {"Alt-F11", "– reset"},
    {"Alt-F10", "– закрыть текущее окно"},
    {"Alt-F9", "– выбор платформы"},
    {"Alt-L", "– загрузка файла"},
    {"Alt-W", "– загрузка WAV-файла"},
    {"Alt-F3", "– загрузка файла с запуском"},
    {"Alt-D", "– отладчик"},
    {"Alt-X", "– выход"},
    {"Alt-Q", "– раскладка Querty"},
    {"Alt-J", "– раскладка Йцукен"},
    {"Alt-K", "– «Умная» раскладка"},
    {"Alt-A", "– выбор диска A"},
    {"Alt-B", "– выбор диска B"},
    {"Alt-E", "– выбор электронного диска"},
};

// A null key marks the one line written whole, without a tab.
const HelpLine viewLines[] = {
    {"Alt-1..5", "– пресет: 1x-5x, автоподстройка размера окна, без сглаживания"},
    {nullptr, "Alt-6t– пресет: 2x3, автоподстройка размера окна, без сглаживания"},
    {"Alt-7", "– пресет: 3x5, автоподстройка размера окна, без сглаживания"},
    {"Alt-9", "– пресет: измен. размер окна, растянуть, со сгл"},
    {"Alt-0", "– пресет: измен. размер окна, вписать, со сгл, учит. Aspect Ratio"},
    {"Alt-M", "– то же, что и Alt-0 + максимизировать окно"},
    {"Alt-F", "– оригинальный/альтернативный шрифт"},
    {"Alt-C", "– переключить режим цвета"},
    {"Alt-R", "– переключить учитывание Aspect Ratio"},
    {"Alt-V", "– переключить отображение только видимой области экрана"},
    {"Alt-N", "– переключить формат экрана 4:3 / 16:9"},
    {"Alt-H", "– скриншот экрана"},
    {"Alt-U", "– переключение беззвучного режима"},
    {"Alt-Enter", "– полноэкранный режим"},
    {"End", "– ускоренная работа при нажатой клавише (4x)"},
    {"Pause, Alt-P", "– пауза/возобновление"},
    {"Alt-F1", "– эта подсказка"},
};

// Taking the array by reference lets the compiler deduce n, so a table can gain or lose lines
// without a count to keep in step.
template <size_t n>
std::string helpTable(const HelpLine (&lines)[n])
{
    std::string text;
    for (const HelpLine& line : lines) {
        // The break goes before every line but the first, so the text ends without one and the
        // caller chooses the spacing that follows.
        if (!text.empty())
            text += '\n';
        if (line.key)
            text += std::string(line.key) + '\t';
        text += line.description;
    }
    return text;
}

std::string helpCommandsText()
{
    return "Управление:\n\n" + helpTable(commandLines);
}

std::string helpViewText()
{
    return helpTable(viewLines) + "\n\nВместо клавиши Alt может быть использована Meta (Win)";
}

// The Help texts are a fifth smaller than the window's other text.
void useSmallerFont(wxWindow* window)
{
    wxFont font = window->GetFont();
    // Integer division: 10 points become 10 - 2 = 8, 9 become 9 - 1 = 8, and sizes below 5 stay as
    // they are.
    int points = font.GetPointSize();
    font.SetPointSize(points - points / 5);
    window->SetFont(font);
}

} // namespace

ConfigWnd::ConfigWnd(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Kadmi Configuration", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_FRAME_STYLE | wxCLIP_CHILDREN, "wxID_ANY")
{
    mainSizer = new wxBoxSizer(wxVERTICAL);
    notebook = new wxNotebook(this, notebookId, wxDefaultPosition, wxDefaultSize, 0, "ID_m_notebook");
    mainSizer->Add(notebook, 1, wxEXPAND, 0);

    auto* bottomPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "wxID_ANY");
    // Created in the order the keyboard focus moves through them.
    auto* okButton = new wxButton(bottomPanel, wxID_OK, "Ok");
    auto* applyButton = new wxButton(bottomPanel, wxID_APPLY, "Apply");
    auto* cancelButton = new wxButton(bottomPanel, wxID_CANCEL, "Cancel");
    saveBox = new wxCheckBox(bottomPanel, 0, "Save");
    // Enter applies and closes wherever the focus is, as in the chooser.
    okButton->SetDefault();

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // No right border here: neighbouring items would otherwise stand 10 pixels apart instead of 5.
    // Only the last button, Cancel, has one, to keep it off the window's edge.
    const int centredBorder = wxLEFT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL;
    row->Add(saveBox, 0, centredBorder, 5);
    // An empty item with proportion 1 takes all the spare width, which keeps the Save box at the
    // left and the buttons at the right.
    row->Add(0, 0, 1, wxALL | wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL, 0);
    row->Add(okButton, 0, centredBorder, 5);
    row->Add(applyButton, 0, centredBorder, 5);
    row->Add(cancelButton, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    bottomPanel->SetSizer(row);
    row->Fit(bottomPanel);
    row->SetSizeHints(bottomPanel);
    mainSizer->Add(bottomPanel, 0, wxEXPAND, 0);
    SetSizer(mainSizer);
    mainSizer->Fit(this);
    mainSizer->SetSizeHints(this);

    // Must come after saveBox is made: a page added to the notebook can raise the page-change
    // event, whose handler uses saveBox. The window was measured without this page, hence the
    // second fit below.
    buildHelpPage();
    mainSizer->Fit(this);
    mainSizer->SetSizeHints(this);
}

// The records go first; the toolkit destroys the widgets with the window.
ConfigWnd::~ConfigWnd() = default;

void ConfigWnd::buildHelpPage()
{
    helpPage = new wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "wxID_ANY");
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    auto* commandsText = new wxStaticText(helpPage, wxID_ANY, toWx(helpCommandsText()), wxDefaultPosition,
                                          wxDefaultSize, 0);
    auto* viewText = new wxStaticText(helpPage, wxID_ANY, toWx(helpViewText()), wxDefaultPosition,
                                      wxDefaultSize, 0);
    useSmallerFont(commandsText);
    useSmallerFont(viewText);
    // Proportions 1 and 2 give the view keys, whose descriptions are longer, twice the share of
    // the width.
    sizer->Add(commandsText, 1, wxALL | wxEXPAND, 12);
    sizer->Add(viewText, 2, wxALL | wxEXPAND, 12);
    helpPage->SetSizer(sizer);
    sizer->Fit(helpPage);
    sizer->SetSizeHints(helpPage);
    notebook->AddPage(helpPage, wxGetTranslation("Help"), false);
}

void ConfigWnd::addTab(int id, const wxString& name)
{
    // Tested before the record is made, because the ConfigWndTab constructor already puts a page
    // into the notebook; emplace would then drop the record of a duplicate id and leave that page
    // behind. The first name given to an id stays.
    if (tabs.count(id))
        return;
    tabs.emplace(id, std::make_unique<ConfigWndTab>(this, notebook, name, id));
}

void ConfigWnd::removeTab(int id)
{
    // Each record holds a bare pointer to a radio box that dies with the page, so the records must
    // be gone before DeletePage; a later refreshAll or Apply would otherwise reach a destroyed
    // widget.
    controls.erase(std::remove_if(controls.begin(), controls.end(),
                                  [id](const std::unique_ptr<ConfigWndControl>& c) { return c->tabId == id; }),
                   controls.end());
    auto found = tabs.find(id);
    if (found == tabs.end())
        return;
    // Copied out because erasing the record frees the only other place the pointer is kept.
    wxPanel* page = found->second->page;
    // The record goes before the page: deleting the current page changes the
    // page, and that event must not find a tab whose page is being destroyed.
    tabs.erase(found);
    // Looked up afresh, since a page's position shifts when an earlier one is removed.
    int index = notebook->FindPage(page);
    if (index != wxNOT_FOUND)
        notebook->DeletePage(index);
}

void ConfigWnd::setOptFileName(int id, const wxString& path)
{
    auto found = tabs.find(id);
    if (found == tabs.end())
        return;
    found->second->optFileName = path;
    // Any other page gets its Save box through onPageChanged when it comes to the front.
    if (currentTab() == found->second.get())
        updateSaveBox();
}

void ConfigWnd::addRadioSelector(int tabId, int column, const wxString& caption, const wxString& objName,
                                 const wxString& propName, const wxString* labels, const wxString* values,
                                 int count, int selected)
{
    auto found = tabs.find(tabId);
    // A group whose items came after it was placed has nothing to show, set
    // or save.
    if (found == tabs.end() || count <= 0 || column < 1 || column > ConfigWndTab::columnCount)
        return;
    // Keeps savedSelection a valid index from the start; restore and savedValue use it unchecked.
    // With 3 items, a selected of 3 or -1 becomes 0.
    if (selected < 0 || selected >= count)
        selected = 0;
    wxRadioBox* radio = found->second->addRadioBox(column, caption, labels, count, selected);
    fitToPages();
    controls.push_back(
        std::make_unique<ConfigWndControl>(this, tabId, radio, objName, propName, values, count, selected));
}

// The window grows to show every group of every page.
void ConfigWnd::fitToPages()
{
    // The notebook is sized first, as the window is then fitted around it.
    notebook->Fit();
    mainSizer->Fit(this);
    mainSizer->SetSizeHints(this);
}

void ConfigWnd::selectTab(int id)
{
    int index = wxNOT_FOUND;
    if (id == helpTabId) {
        index = notebook->FindPage(helpPage);
    } else if (auto found = tabs.find(id); found != tabs.end()) {
        index = notebook->FindPage(found->second->page);
    }
    // The ordinary selection, so that the page-change event sets the Save box.
    if (index != wxNOT_FOUND && index != notebook->GetSelection())
        notebook->SetSelection(index);
}

void ConfigWnd::refreshAll()
{
    for (const auto& control : controls)
        control->refresh();
}

// Finds the record by comparing positions in the notebook. Null means no page is selected or the
// Help page is, which has no record, so callers must test the result.
ConfigWndTab* ConfigWnd::currentTab() const
{
    int current = notebook->GetSelection();
    if (current == wxNOT_FOUND)
        return nullptr;
    for (const auto& [id, tab] : tabs)
        if (notebook->FindPage(tab->page) == current)
            return tab.get();
    return nullptr;
}

void ConfigWnd::updateSaveBox()
{
    ConfigWndTab* tab = currentTab();
    if (!tab || tab->optFileName.empty()) {
        // Hiding leaves the tick as it was, so it is still set when a page that can be saved comes
        // back.
        saveBox->Hide();
        return;
    }
    wxString name, extension;
    wxFileName::SplitPath(tab->optFileName, nullptr, &name, &extension);
    wxString label = "Save " + name;
    if (!extension.empty())
        label += "." + extension;
    // An ampersand in a label marks a shortcut key, so one in the file name is doubled to show as
    // itself: "a&b.opt" gives "Save a&&b.opt".
    saveBox->SetLabel(wxControl::EscapeMnemonics(label));
    saveBox->Show();
    // The new label may need another width, so the row is laid out again.
    saveBox->GetParent()->Layout();
}

void ConfigWnd::saveCurrentTab()
{
    ConfigWndTab* tab = currentTab();
    if (!tab || tab->optFileName.empty())
        return;
    std::string text;
    for (const auto& control : controls) {
        if (control->tabId != tab->id)
            continue;
        std::string line;
        // What is written is the value last applied or read back, not a choice still pending. A
        // group whose value is refused is logged and left out, and the others are still written.
        if (optionFileLine(fromWx(control->objName), fromWx(control->propName), fromWx(control->savedValue()),
                           line))
            text += line;
        else
            logStream << "Warning: option " + fromWx(control->objName) + "." + fromWx(control->propName) +
                             " has not been saved: its value cannot be written to an option file\n";
    }
    if (!writeWholeFile(fromWx(tab->optFileName), text))
        logStream << "Warning: file " + fromWx(tab->optFileName) + " has not been written\n";
}

void ConfigWnd::onApply(wxCommandEvent&)
{
    // Applies the groups of all pages, not just the one in front, and must precede the save, which
    // records the savedSelection that apply updates.
    for (const auto& control : controls)
        control->apply();
    // The tick can be set while the box is hidden; saveCurrentTab then finds no file name and
    // returns.
    if (saveBox->GetValue())
        saveCurrentTab();
    Raise();
}

void ConfigWnd::onOk(wxCommandEvent& event)
{
    onApply(event);
    Hide();
}

void ConfigWnd::onCancel(wxCommandEvent&)
{
    // Goes back to the last applied state, not to the one at opening: after Apply has moved a
    // group from item 0 to 2, a later pick of 1 returns to 2.
    for (const auto& control : controls)
        control->restore();
    Hide();
}

void ConfigWnd::onPageChanged(wxBookCtrlEvent&)
{
    updateSaveBox();
}
