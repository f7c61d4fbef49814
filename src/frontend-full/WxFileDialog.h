#pragma once
// The full program's file dialog: the toolkit's modal chooser, with no parent.
#include <string>

// wxFD_SAVE | wxFD_OVERWRITE_PROMPT | wxFD_CHANGE_DIR when saving, else
// wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_CHANGE_DIR.
long fileDialogStyle(bool save);

// The filter ("description|pattern|description|pattern...") with every
// ASCII letter of its patterns matched in either case ("*.rk" becomes
// "*.[rR][kK]"): the toolkit's patterns are case-sensitive, and files of these
// machines come in capitals as often as not. Descriptions and bracket
// expressions already in a pattern stay as written.
std::string caseInsensitivePatterns(const std::string& filter);

// The chosen path in UTF-8, or "" when cancelled. Opening matches the
// patterns in either case; saving keeps them as given, since the toolkit
// takes the extension of a saved name from the pattern.
std::string wxFileDialogChoose(const std::string& title, const std::string& filter, bool save);
