#include "platform/base/ReplaceQuestion.h"

#include <sys/stat.h>

#include "platform/base/MessageBox.h"
#include "platform/base/StringTable.h"

namespace {
constexpr UINT kIdsReplace = 20154; // "%s already exists.\nDo you want to replace it?"
} // namespace

bool OutputFileExists(const CString& path) {
    struct stat st {};
    return !path.IsEmpty() && ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

bool ConfirmReplaceFiles(const std::vector<CString>& paths) {
    std::vector<CString> existing;
    for (const CString& p : paths)
        if (OutputFileExists(p))
            existing.push_back(p);
    if (existing.empty())
        return true;
    // One name stands in the sentence; several stand one to a line above it.
    CString names;
    if (existing.size() == 1)
        names = existing.front();
    else
        for (const CString& p : existing)
            names += p + "\n";
    CString text;
    text.Format(LoadStringResource(kIdsReplace).GetString(), names.GetString());
    return AfxMessageBox(text, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}
