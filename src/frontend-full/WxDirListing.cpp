#include "frontend-full/WxDirListing.h"

#include <cstdint>

#include <wx/datetime.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "frontend-full/WxText.h"

namespace {

uint32_t entrySize(const wxFileName& path)
{
    wxULongLong size = path.GetSize();
    if (size == wxInvalidSize)
        return 0;
    // The entry's field is 32 bits: a larger file must not pass for a small one.
    return size > wxULongLong(UINT32_MAX) ? UINT32_MAX : static_cast<uint32_t>(size.GetValue());
}

void setModificationTime(const wxFileName& path, DirEntry& entry)
{
    wxDateTime modified = path.GetModificationTime();
    if (!modified.IsValid())
        return;
    wxDateTime::Tm local = modified.GetTm(wxDateTime::Local);
    entry.second = local.sec;
    entry.minute = local.min;
    entry.hour = local.hour;
    entry.day = local.mday;
    entry.month = local.mon - wxDateTime::Jan + 1;
    entry.year = local.year;
}

// One pass over the directory: its sub-directories or its files.
void appendEntries(wxDir& directory, const wxString& dirName, bool directories, std::list<DirEntry*>& out)
{
    wxString name;
    int flags = directories ? wxDIR_DIRS : wxDIR_FILES;
    for (bool more = directory.GetFirst(&name, wxEmptyString, flags); more; more = directory.GetNext(&name)) {
        wxFileName path(dirName, name);
        auto* entry = new DirEntry;
        entry->name = fromWx(name);
        entry->isDir = directories;
        entry->size = directories ? 0 : entrySize(path);
        setModificationTime(path, *entry);
        out.push_back(entry);
    }
}

} // namespace

void wxListDir(const std::string& dir, std::list<DirEntry*>& out)
{
    // An empty name would otherwise list the current directory by accident.
    if (dir.empty())
        return;
    // A directory that cannot be read lists nothing, without the toolkit's box.
    wxLogNull quiet;
    wxString dirName = toWx(dir);
    if (!wxDir::Exists(dirName))
        return;
    wxDir directory(dirName);
    if (!directory.IsOpened())
        return;
    appendEntries(directory, dirName, true, out);
    appendEntries(directory, dirName, false, out);
}
