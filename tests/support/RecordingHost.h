#pragma once
// The front-end half of the host contract for tests: every call is recorded,
// and the answers of dialogs come from a script the test sets up.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "host/DirEntry.h"

struct RecordingHost {
    std::vector<std::string> logPieces;       // every palWriteLog piece, in order
    std::vector<std::string> errors;          // every palShowError text
    std::vector<std::string> calls;           // a line per front-end call, e.g. "palAddConfigTab 1 RK-86"
    std::deque<std::string> fileDialogAnswers; // answers of palFileDialog, front first; "" when empty
    std::deque<bool> chooserAnswers;           // answers of palChoosePlatform
    int chooserIndex = 0;                      // the index the chooser answers with
    bool chooserNewWindow = false;
    std::vector<std::string> configSymbols{"SDL"};
    // Answers of calls that are not recorded in calls (palListDir is).
    std::map<std::string, std::vector<DirEntry>> dirListings;  // palListDir by directory; others list nothing
    std::map<std::string, std::string> platformVariables;      // what palGetPlatformVariables adds
    bool reloadAnswer = false;                                 // palShouldReloadPlatform (both programs: false)

    // The log joined into one text.
    std::string log() const;
    // How many file dialogs were asked for since the last clear.
    int fileDialogCalls() const;
    void clear();
};

// The single recorder the contract functions write to.
RecordingHost& recordingHost();
