#pragma once
// Every text crossing into wxWidgets is UTF-8 on our side. The conversions are
// explicit so that no locale decides what a Cyrillic caption or a file name
// becomes, and so that a log piece with a broken byte still shows.
#include <string>

#include <wx/string.h>

// UTF-8 to the toolkit's string; every byte that starts no valid sequence
// (cut short, overlong, a surrogate, past U+10FFFF) becomes U+FFFD, so a bad
// piece is shown with replacement characters instead of vanishing.
wxString toWx(const std::string& utf8);

// The toolkit's string back to UTF-8.
std::string fromWx(const wxString& text);
