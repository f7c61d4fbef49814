#pragma once
// The two screen layouts of the debugger: the mini one (80 x 40 cells, 640 x 480
// pixels, for the 8080 only) and the full one (96 x 48 cells, 768 x 576 pixels,
// with the device panel). Every panel is a rectangle of cells inside the double
// frame; the last row is the help line, outside the frame.

struct PanelRect {
    int x, y, width, height; // cells
};

struct DebugLayout {
    int cols, rows;
    PanelRect code;
    PanelRect registers;
    PanelRect flags;
    PanelRect stack;
    PanelRect breakpoints;
    PanelRect regBytes;
    PanelRect regChars;
    PanelRect dump;
    PanelRect helpLine;
    PanelRect deviceInfo; // width 0: the layout has no device panel

    constexpr bool hasDeviceInfo() const { return deviceInfo.width != 0; }
};

inline constexpr DebugLayout miniDebugLayout = {
    80, 40,
    {1, 1, 34, 21},   // code
    {36, 1, 11, 6},   // registers
    {48, 1, 7, 6},    // flags
    {56, 1, 15, 6},   // stack
    {72, 1, 7, 6},    // breakpoints
    {36, 8, 43, 7},   // regBytes
    {36, 16, 43, 6},  // regChars
    {1, 23, 78, 15},  // dump
    {0, 39, 80, 1},   // helpLine
    {0, 0, 0, 0},     // deviceInfo
};

inline constexpr DebugLayout fullDebugLayout = {
    96, 48,
    {1, 1, 37, 28},   // code
    {39, 1, 23, 8},   // registers
    {63, 1, 8, 8},    // flags
    {72, 1, 15, 8},   // stack
    {88, 1, 7, 8},    // breakpoints
    {39, 10, 57, 9},  // regBytes
    {39, 20, 42, 9},  // regChars
    {1, 30, 80, 16},  // dump
    {0, 47, 96, 1},   // helpLine
    {82, 20, 13, 26}, // deviceInfo
};

// The largest layout: the cell array is sized for it.
inline constexpr int debugMaxCols = 96;
inline constexpr int debugMaxRows = 48;
// The code panel's height in the full layout: the number of listing lines kept.
inline constexpr int debugMaxCodeLines = 28;
