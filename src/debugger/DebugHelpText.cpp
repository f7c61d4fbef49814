/*
 * Picks the fixed key list of the focused section and appends the keys that depend on the run key,
 * the layout and the processor.
 */
#include "debugger/DebugHelpText.h"

namespace {
// Entries are a key, a dash and a description, separated by single spaces: the help line changes
// colour at each dash and space, so a description must not contain a space.
constexpr const char* codeHelpSwapped =
    "C/D/R/F/B,Tab,Esc-Section A-Addr F4-Here F5-Run F7-Step F8-Over F9-B/p";
constexpr const char* codeHelp =
    "C/D/R/F/B,Tab,Esc-Section A-Addr F4-Here F5-B/p F7-Step F8-Over F9-Run";
constexpr const char* dumpHelp = "C/D/R/F/B,Tab,Esc-Section A-Addr Enter/F2-Edit";
constexpr const char* registersHelp = "C/D/R/F/B,Tab,Esc-Section Enter/F2-Edit";
constexpr const char* flagsHelp = "C/D/R/F/B,Tab,Esc-Section 0/1/Space-Set";
constexpr const char* breakpointsHelp = "C/D/R/F/B,Tab,Esc-Section Enter-Goto";
constexpr const char* inputHelp = "Enter-Enter Esc-Cancel";
} // namespace

std::string debugHelpText(DebugSection section, bool swapF5F9, bool fullLayout, bool isZ80)
{
    std::string text;
    switch (section) {
    case DS_CODE:
        text = swapF5F9 ? codeHelpSwapped : codeHelp;
        if (fullLayout)
            text += " U-Skip";
        if (!isZ80) {
            text += " Z-Mnemo";
            if (fullLayout)
                text += " M-Mini";
        }
        // The code lists already name the run key, so the suffix below must not be added.
        return text;
    case DS_DUMP:
        text = dumpHelp;
        break;
    case DS_REGISTERS:
        text = registersHelp;
        break;
    case DS_FLAGS:
        text = flagsHelp;
        break;
    case DS_BREAKPOINTS:
        text = breakpointsHelp;
        break;
    case DS_INPUT:
        text = inputHelp;
        break;
    case DS_NONE:
        return text;
    }
    text += swapF5F9 ? " F5-Run" : " F9-Run";
    return text;
}
