// The full program's half of the host contract: the toolkit's start-up, its
// per-pass work, the log window, the message box, the chooser and the file
// dialogs and directory listing.
#include "frontend-full/FullPal.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include "core/PlatformEntry.h"
#include "core/RadioSelectorItem.h"
#include "frontend-full/ChPlatformDlg.h"
#include "frontend-full/ConfigWnd.h"
#include "frontend-full/LogWnd.h"
#include "frontend-full/WxDirListing.h"
#include "frontend-full/WxFileDialog.h"
#include "frontend-full/WxText.h"
#include "host/Pal.h"

// A plain application object: the toolkit makes it at start-up; its
// OnInit, which would parse the emulator's command line, is never called.
wxIMPLEMENT_APP_NO_MAIN(wxApp);

namespace {

LogWnd* logWnd = nullptr;
wxString runFilePath;

// The toolkit keeps pointers into the command line it was started with.
std::vector<std::string> wxArguments;
std::vector<char*> wxArgumentPointers;

void writeToStandardError(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

bool haveDisplay()
{
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

void reportStartFailure(const std::string& what)
{
    if (!haveDisplay())
        writeToStandardError("kadmi: no display to open its windows on (DISPLAY is not set)");
    else
        writeToStandardError("kadmi: " + what);
}

} // namespace

bool palWxInit(int argc, char** argv)
{
    wxArguments.assign(argv, argv + argc);
    wxArgumentPointers.clear();
    for (std::string& argument : wxArguments)
        wxArgumentPointers.push_back(argument.data());
    wxArgumentPointers.push_back(nullptr);
    int count = argc;
#if defined(__WXGTK__)
    // The dialogs draw nothing with OpenGL; without this the toolkit loads and
    // sets up the GL driver at start-up to choose its visuals, which on a
    // machine without a GPU costs a tenth of a second before the first frame.
    // A value the user set is kept.
    setenv("GDK_GL", "disable", 0);
#endif
    if (!wxEntryStart(count, wxArgumentPointers.data()))
        return false;
    configWnd = new ConfigWnd(nullptr);
    logWnd = new LogWnd(nullptr, wxID_ANY, wxDefaultPosition, wxDefaultSize);
    return true;
}

void palWxQuit()
{
    // The toolkit destroys its top-level windows itself.
    logWnd = nullptr;
    configWnd = nullptr;
    wxEntryCleanup();
}

bool palInit(int& argc, char** argv)
{
    if (!palSdlInit()) {
        reportStartFailure(std::string("SDL could not start: ") + SDL_GetError());
        return false;
    }
    if (!palWxInit(argc, argv)) {
        reportStartFailure("the dialogs' toolkit could not start");
        palSdlQuit();
        return false;
    }
    return true;
}

void palQuit()
{
    palWxQuit();
    palSdlQuit();
}

void palProcessDialogEvents()
{
    if (!wxTheApp)
        return;
    // One pass that never blocks: the toolkit's events, then the work it
    // queued for later and its idle work (deferred destruction among it).
    wxTheApp->Yield(true);
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
}

std::string palVersionText()
{
    return KADMI_VERSION;
}

std::string palFileDialog(const std::string& title, const std::string& filter, bool save, PalWindow*)
{
    return wxFileDialogChoose(title, filter, save);
}

void palListDir(const std::string& dir, std::list<DirEntry*>& out)
{
    wxListDir(dir, out);
}

void palWriteLog(const std::string& text)
{
    // Before the toolkit starts or after it is gone there is no window to show.
    if (!logWnd) {
        writeToStandardError(text);
        return;
    }
    logWnd->appendText(toWx(text));
    logWnd->Show();
}

void palShowError(const std::string& text)
{
    if (!wxTheApp) {
        writeToStandardError(text);
        return;
    }
    wxMessageDialog box(nullptr, toWx(text), "Kadmi", wxOK | wxICON_ERROR);
    box.ShowModal();
}

bool palChoosePlatform(const std::vector<PlatformEntry>& list, int& index, bool& newWindow, bool setDefault)
{
    if (list.empty())
        return false;
    ChPlatformDlg dialog(nullptr, wxGetTranslation("Choose platform"));
    return dialog.execute(list, index, newWindow, runFilePath, setDefault);
}

bool palShouldReloadPlatform(const std::string&, PalWindow*)
{
    return false;
}

void palGetConfigSymbols(std::list<std::string>& out)
{
    out.push_back("SDL");
    out.push_back("WX");
}

void palGetPlatformVariables(const std::string&, std::map<std::string, std::string>&) {}

void palSetRunFileName(const std::string& fullPath)
{
    runFilePath = toWx(fullPath);
}

// The settings window's calls. Before the toolkit starts and after it is
// gone there is no window to build.
void palShowConfigWindow(int tabId)
{
    if (!configWnd)
        return;
    configWnd->selectTab(tabId);
    configWnd->Show();
    configWnd->Raise();
}

void palAddConfigTab(int tabId, const std::string& name)
{
    if (configWnd)
        configWnd->addTab(tabId, toWx(name));
}

void palRemoveConfigTab(int tabId)
{
    if (configWnd)
        configWnd->removeTab(tabId);
}

void palSetConfigTabOptFileName(int tabId, const std::string& fullPath)
{
    if (configWnd)
        configWnd->setOptFileName(tabId, toWx(fullPath));
}

void palAddConfigRadioSelector(int tabId, int column, const std::string& caption, const std::string& objName,
                               const std::string& propName, const RadioSelectorItem* items, int count)
{
    if (!configWnd)
        return;
    std::vector<wxString> labels, values;
    // Of several items flagged, the last is shown chosen.
    int selected = 0;
    for (int i = 0; i < count; ++i) {
        labels.push_back(toWx(items[i].caption));
        values.push_back(toWx(items[i].value));
        if (items[i].selected)
            selected = i;
    }
    configWnd->addRadioSelector(tabId, column, toWx(caption), toWx(objName), toWx(propName), labels.data(),
                                values.data(), count, selected);
}

void palRefreshConfigWindow()
{
    if (configWnd)
        configWnd->refreshAll();
}
