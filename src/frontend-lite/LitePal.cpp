// The lite program's half of the host contract: no wxWidgets, so no settings
// window and no chooser; log and error texts go to the standard output, each
// on a line of its own, and files are chosen with the desktop's own dialog.
#include <cstdio>

#include "frontend-lite/LiteDirListing.h"
#include "frontend-lite/LiteFileDialog.h"
#include "host/Pal.h"
#include "host/TerminalText.h"

bool palInit(int&, char**)
{
    return palSdlInit();
}

void palQuit()
{
    palSdlQuit();
}

void palProcessDialogEvents() {}

std::string palVersionText()
{
    return KADMI_VERSION "/lite";
}

std::string palFileDialog(const std::string& title, const std::string& filter, bool save, PalWindow*)
{
    return liteFileDialog(title, filter, save);
}

void palListDir(const std::string& dir, std::list<DirEntry*>& out)
{
    liteListDir(dir, out);
}

void palWriteLog(const std::string& text)
{
    // Messages quote file names and configuration text as they came, escape
    // sequences included: the terminal gets them spelt out.
    std::string safe = terminalSafeText(text);
    // With SIGPIPE ignored a closed reader (kadmi-lite | head) only fails the write.
    std::fwrite(safe.data(), 1, safe.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void palShowError(const std::string& text)
{
    palWriteLog(text);
}

bool palChoosePlatform(const std::vector<PlatformEntry>&, int&, bool&, bool)
{
    return false;
}

bool palShouldReloadPlatform(const std::string&, PalWindow*)
{
    return false;
}

void palGetConfigSymbols(std::list<std::string>& out)
{
    out.push_back("SDL");
}

void palGetPlatformVariables(const std::string&, std::map<std::string, std::string>&) {}
void palSetRunFileName(const std::string&) {}
void palAddConfigTab(int, const std::string&) {}
void palRemoveConfigTab(int) {}
void palSetConfigTabOptFileName(int, const std::string&) {}
void palAddConfigRadioSelector(int, int, const std::string&, const std::string&, const std::string&,
                               const RadioSelectorItem*, int)
{
}
void palShowConfigWindow(int) {}
void palRefreshConfigWindow() {}
