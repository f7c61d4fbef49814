/*
 * Plays the host's front end without a user: calls that are recorded go as text into one shared
 * recorder, and dialogs take their answers from queues the test fills beforehand. Start-up and
 * shutdown are recorded too, but then go on to the SDL layer, which a static initializer has
 * pointed at dummy drivers. The recorder lives as long as the process, so calls and unused answers
 * carry over until it is cleared.
 */
#include "RecordingHost.h"

#include <cstdlib>

#include "host/Pal.h"

namespace {
// Tests run headless: SDL's dummy drivers unless the caller chose others.
// Every test program links this file, so this runs before any test starts.
const bool headlessDrivers = [] {
    // The last argument, 0, leaves a variable that is already set alone; 1 would override the
    // caller's choice.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();
} // namespace

RecordingHost& recordingHost()
{
    // Built on first use, so it is ready even for a call made during another file's static
    // initialization.
    static RecordingHost host;
    return host;
}

std::string RecordingHost::log() const
{
    std::string text;
    for (const std::string& piece : logPieces)
        text += piece;
    return text;
}

int RecordingHost::fileDialogCalls() const
{
    int count = 0;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test; each match adds 1.
    for (const std::string& call : calls)
        count += call.rfind("palFileDialog ", 0) == 0;
    return count;
}

// Assigning a fresh object also restores the defaults, such as the "SDL" config symbol, rather
// than just emptying the lists.
void RecordingHost::clear()
{
    *this = RecordingHost();
}

namespace {
void record(const std::string& call)
{
    recordingHost().calls.push_back(call);
}
} // namespace

bool palInit(int&, char**)
{
    record("palInit");
    return palSdlInit();
}

void palQuit()
{
    record("palQuit");
    palSdlQuit();
}

void palProcessDialogEvents() {}

std::string palVersionText()
{
    return KADMI_VERSION;
}

std::string palFileDialog(const std::string& title, const std::string& filter, bool save, PalWindow*)
{
    // Recorded before the answers are looked at, so a dialog without a scripted answer still
    // counts in fileDialogCalls().
    record("palFileDialog " + title + " " + filter + (save ? " save" : " open"));
    RecordingHost& host = recordingHost();
    if (host.fileDialogAnswers.empty())
        return std::string();
    std::string answer = host.fileDialogAnswers.front();
    host.fileDialogAnswers.pop_front();
    return answer;
}

void palListDir(const std::string& dir, std::list<DirEntry*>& out)
{
    record("palListDir " + dir);
    auto listing = recordingHost().dirListings.find(dir);
    if (listing == recordingHost().dirListings.end())
        return; // an unreadable directory appends nothing
    // The list gets heap copies, which are not freed here; the script keeps its own entries, so a
    // directory can be listed repeatedly.
    for (const DirEntry& entry : listing->second)
        out.push_back(new DirEntry(entry));
}

void palWriteLog(const std::string& text)
{
    recordingHost().logPieces.push_back(text);
}

void palShowError(const std::string& text)
{
    recordingHost().errors.push_back(text);
}

bool palChoosePlatform(const std::vector<PlatformEntry>&, int& index, bool& newWindow, bool setDefault)
{
    RecordingHost& host = recordingHost();
    // Here index is still the caller's, so the record shows the entry passed in, not the one
    // chosen.
    record(std::string("palChoosePlatform ") + std::to_string(index) + (setDefault ? " default" : ""));
    if (host.chooserAnswers.empty())
        return false;
    bool answer = host.chooserAnswers.front();
    host.chooserAnswers.pop_front();
    // After a false answer, index and newWindow keep the caller's values.
    if (answer) {
        index = host.chooserIndex;
        newWindow = host.chooserNewWindow;
    }
    return answer;
}

bool palShouldReloadPlatform(const std::string&, PalWindow*)
{
    return recordingHost().reloadAnswer;
}

void palGetConfigSymbols(std::list<std::string>& out)
{
    for (const std::string& symbol : recordingHost().configSymbols)
        out.push_back(symbol);
}

void palGetPlatformVariables(const std::string&, std::map<std::string, std::string>& vars)
{
    // Replaces variables of the same name and leaves the others in place.
    for (const auto& [name, value] : recordingHost().platformVariables)
        vars[name] = value;
}

void palSetRunFileName(const std::string& fullPath)
{
    record("palSetRunFileName " + fullPath);
}

void palAddConfigTab(int tabId, const std::string& name)
{
    record("palAddConfigTab " + std::to_string(tabId) + " " + name);
}

void palRemoveConfigTab(int tabId)
{
    record("palRemoveConfigTab " + std::to_string(tabId));
}

void palSetConfigTabOptFileName(int tabId, const std::string& fullPath)
{
    record("palSetConfigTabOptFileName " + std::to_string(tabId) + " " + fullPath);
}

void palAddConfigRadioSelector(int tabId, int column, const std::string& caption, const std::string& objName,
                               const std::string& propName, const RadioSelectorItem*, int count)
{
    record("palAddConfigRadioSelector " + std::to_string(tabId) + " " + std::to_string(column) + " " + caption + " " +
           objName + " " + propName + " " + std::to_string(count));
}

void palShowConfigWindow(int tabId)
{
    record("palShowConfigWindow " + std::to_string(tabId));
}

void palRefreshConfigWindow()
{
    record("palRefreshConfigWindow");
}
