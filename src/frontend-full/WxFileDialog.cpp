/*
 * Shows the toolkit's modal chooser and returns its path as UTF-8. When opening, the filter first
 * goes through caseInsensitivePatterns, which walks its items and has each pattern rewritten
 * letter by letter; when saving, the filter is passed on as it is.
 */
#include "frontend-full/WxFileDialog.h"

#include <wx/filedlg.h>
#include <wx/log.h>

#include "frontend-full/WxText.h"

long fileDialogStyle(bool save)
{
    return save ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT | wxFD_CHANGE_DIR
                : wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_CHANGE_DIR;
}

namespace {

// Bytes of a multi-byte UTF-8 character lie outside both ranges, so such characters pass through a
// pattern unchanged.
bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char lowerCase(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char upperCase(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Copies a bracket expression up to its "]" and expands letters only outside it: "*.[ch]x" becomes
// "*.[ch][xX]".
std::string caseInsensitivePattern(const std::string& pattern)
{
    std::string result;
    bool inBracket = false;
    for (char c : pattern) {
        if (inBracket) {
            result += c;
            inBracket = c != ']';
        } else if (c == '[') {
            result += c;
            inBracket = true;
        } else if (isAsciiLetter(c)) {
            result += '[';
            result += lowerCase(c);
            result += upperCase(c);
            result += ']';
        } else {
            result += c;
        }
    }
    return result;
}

} // namespace

std::string caseInsensitivePatterns(const std::string& filter)
{
    std::string result;
    size_t start = 0;
    // Counts items from 0, so odd ones are patterns: in "Tape|*.rk|All|*" items 1 and 3 are
    // converted. An empty filter is one empty item and gives an empty result.
    for (int item = 0;; ++item) {
        size_t end = filter.find('|', start);
        std::string text = filter.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Items alternate: description, pattern, description, pattern...
        result += item % 2 == 1 ? caseInsensitivePattern(text) : text;
        if (end == std::string::npos)
            return result;
        result += '|';
        start = end + 1;
    }
}

std::string wxFileDialogChoose(const std::string& title, const std::string& filter, bool save)
{
    // A failure inside the dialog is answered as a cancel, never with the
    // toolkit's own error box.
    wxLogNull quiet;
    std::string wildcard = save ? filter : caseInsensitivePatterns(filter);
    wxFileDialog dialog(nullptr, toWx(title), wxEmptyString, wxEmptyString, toWx(wildcard), fileDialogStyle(save));
    if (dialog.ShowModal() == wxID_CANCEL)
        return std::string();
    return fromWx(dialog.GetPath());
}
