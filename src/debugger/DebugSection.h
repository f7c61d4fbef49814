#pragma once
// The panel of the debugger that has the keyboard focus.
enum DebugSection {
    DS_NONE = 0, // no section (returnSection: nothing to apply)
    DS_CODE = 1,
    DS_DUMP = 2,
    DS_REGISTERS = 3,
    DS_FLAGS = 4,
    DS_BREAKPOINTS = 5,
    DS_INPUT = 6, // the input line, opened by another section; every key goes to it
};
