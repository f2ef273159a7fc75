/*
 * Parses the .dlg resource text into DialogTemplate values. Parser reads token lines from
 * ResourceLines and keeps the open dialog, a stack of open grids (the body and nested group boxes)
 * with the next free row of each, a button-row flag and the dialog's radio group counter.
 * ParseItem turns one control line into a DlgItem from the Kinds and FlagStyles tables, and Parse
 * decides where it goes. A bad line is reported through ResourceLines and skipped;
 * AllDialogTemplates parses the compiled-in text once for FindDialogTemplate to search.
 */
#include "platform/ui/DialogTemplate.h"

#include <cstdlib>
#include <unordered_map>

#include "platform/ui/ResourceLines.h"

// Generated at configure time from resources/dialogs/*.dlg.
extern const char kDialogText[];

namespace {

// A keyword's window kind and the style bits it starts with.
struct KindInfo {
    WndKind kind;
    DWORD style;
};

const std::unordered_map<std::string, KindInfo>& Kinds() {
    static const std::unordered_map<std::string, KindInfo> kinds = {
        {"static", {WndKind::Static, SS_LEFT}},
        {"icon", {WndKind::Icon, SS_ICON}},
        {"edit", {WndKind::Edit, ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER}},
        {"button", {WndKind::Button, BS_PUSHBUTTON | WS_TABSTOP}},
        {"defbutton", {WndKind::Button, BS_DEFPUSHBUTTON | WS_TABSTOP}},
        {"ownerbutton", {WndKind::Button, BS_OWNERDRAW | WS_TABSTOP}},
        {"check", {WndKind::Button, BS_AUTOCHECKBOX | WS_TABSTOP}},
        {"radio", {WndKind::Button, BS_AUTORADIOBUTTON}},
        {"groupbox", {WndKind::Button, BS_GROUPBOX}},
        {"combo", {WndKind::ComboBox, CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL}},
        {"listbox", {WndKind::ListBox, LBS_NOTIFY | WS_TABSTOP | WS_VSCROLL | WS_BORDER}},
        {"checklist", {WndKind::CheckListBox, LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | WS_TABSTOP | WS_VSCROLL | WS_BORDER}},
        {"listctrl", {WndKind::ListCtrl, LVS_REPORT | LVS_SHOWSELALWAYS | WS_TABSTOP | WS_BORDER}},
        {"tree", {WndKind::TreeCtrl, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_TABSTOP | WS_BORDER}},
        {"tab", {WndKind::TabCtrl, WS_TABSTOP}},
        {"updown", {WndKind::UpDown, UDS_ARROWKEYS}},
        {"progress", {WndKind::Progress, 0}},
        {"slider", {WndKind::Slider, TBS_HORZ | WS_TABSTOP}},
        {"scrollbar", {WndKind::ScrollBar, SBS_HORZ}},
        {"custom", {WndKind::Custom, 0}},
    };
    return kinds;
}

// Flags that add style bits.
const std::unordered_map<std::string, DWORD>& FlagStyles() {
    // A flag's bits are added whatever the control kind; nothing checks that a flag belongs to the
    // kind it follows.
    static const std::unordered_map<std::string, DWORD> flags = {
        {"multiline", ES_MULTILINE | ES_AUTOVSCROLL},
        {"readonly", ES_READONLY},
        {"number", ES_NUMBER},
        {"password", ES_PASSWORD},
        {"wantreturn", ES_WANTRETURN},
        {"right", SS_RIGHT},
        {"center", SS_CENTER},
        {"sunken", SS_SUNKEN},
        {"notify", SS_NOTIFY},
        {"editable", CBS_DROPDOWN},
        {"sort", CBS_SORT},
        {"extended", LBS_EXTENDEDSEL},
        {"multiple", LBS_MULTIPLESEL},
        {"multicolumn", LBS_MULTICOLUMN},
        {"singlesel", LVS_SINGLESEL},
        {"ownerdraw", LVS_OWNERDRAWFIXED},
        {"ownerdata", LVS_OWNERDATA},
        {"nocolumnheader", LVS_NOCOLUMNHEADER},
        {"nosortheader", LVS_NOSORTHEADER},
        {"checkboxes", TVS_CHECKBOXES},
        {"setbuddyint", UDS_SETBUDDYINT},
        {"wrap", UDS_WRAP},
        {"horz", UDS_HORZ},
        {"vertical", PBS_VERTICAL},
        {"vscroll", WS_VSCROLL},
        {"hscroll", WS_HSCROLL},
        {"group", WS_GROUP},
        {"tabstop", WS_TABSTOP},
        {"disabled", WS_DISABLED},
        {"pushlike", BS_PUSHLIKE},
        {"threestate", BS_AUTO3STATE},
    };
    return flags;
}

// Accepts only a whole decimal int: "-1" gives -1, while "", "12x" and values past the int range
// fail and leave out untouched.
bool ToInt(const std::string& s, int& out) {
    if (s.empty() || s.size() > 11)
        return false;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || v < -2147483647L || v > 2147483647L)
        return false;
    out = static_cast<int>(v);
    return true;
}

struct Parser {
    std::vector<DialogTemplate> dialogs;
    ResourceLines* lines = nullptr;

    void Error(const std::string& what) { lines->Error(what); }

    // Parses a control line into item; false when it is not one.
    bool ParseItem(const ResourceTokens& toks, DlgItem& item, bool& opensBlock,
                   int& nextRow, int& radioGroup) {
        // Each token pairs its text with a flag that is true when it was quoted; a quoted first
        // token is never taken as a kind.
        auto kind = Kinds().find(toks[0].first);
        if (kind == Kinds().end() || toks[0].second) {
            Error("unknown control kind '" + toks[0].first + "'");
            return false;
        }
        item.keyword = toks[0].first;
        item.kind = kind->second.kind;
        item.style = kind->second.style | WS_CHILD | WS_VISIBLE;
        // The id may be negative, such as -1.
        if (toks.size() < 2 || !ToInt(toks[1].first, item.id)) {
            Error("control without an id");
            return false;
        }
        size_t i = 2;
        // Text is taken only right after the id; a quoted token anywhere later is an error below.
        if (i < toks.size() && toks[i].second)
            item.text = CString(toks[i++].first);
        bool placed = false;
        for (; i < toks.size(); ++i) {
            const std::string& t = toks[i].first;
            if (toks[i].second) {
                Error("unexpected text \"" + t + "\"");
                return false;
            }
            // "{" may stand anywhere after the id; Parse decides whether a block is allowed here.
            if (t == "{") {
                opensBlock = true;
                continue;
            }
            if (t == "at") {
                int v[4] = {0, 0, 1, 1};
                int n = 0;
                // Reads up to four following unquoted ints: "at 2 1" sets row 2, column 1 with
                // spans 1 and 1, while "at 2 1 3" reads three numbers and is refused.
                while (n < 4 && i + 1 < toks.size() && !toks[i + 1].second && ToInt(toks[i + 1].first, v[n])) {
                    ++n;
                    ++i;
                }
                if (n != 2 && n != 4) {
                    Error("'at' needs row and column (and optionally both spans)");
                    return false;
                }
                // Rows run 0..200 and columns 0..50; spans are at least 1 and at most 200 rows or
                // 50 columns.
                if (v[0] < 0 || v[1] < 0 || v[2] < 1 || v[3] < 1 || v[0] > 200 || v[1] > 50 ||
                    v[2] > 200 || v[3] > 50) {
                    Error("grid cell out of range");
                    return false;
                }
                item.row = v[0];
                item.col = v[1];
                item.rowSpan = v[2];
                item.colSpan = v[3];
                placed = true;
                continue;
            }
            // Splits at the first '=', so "items=a=b" stores "a=b" under items; a repeated key
            // keeps the last value.
            const size_t eq = t.find('=');
            if (eq != std::string::npos) {
                item.options[t.substr(0, eq)] = t.substr(eq + 1);
                continue;
            }
            if (t == "hidden") {
                item.style &= ~WS_VISIBLE;
                continue;
            }
            if (t == "notabstop") {
                item.style &= ~WS_TABSTOP;
                continue;
            }
            if (t == "noborder") {
                item.style &= ~WS_BORDER;
                continue;
            }
            auto flag = FlagStyles().find(t);
            if (flag == FlagStyles().end()) {
                Error("unknown flag '" + t + "'");
                return false;
            }
            // CBS_DROPDOWNLIST and CBS_DROPDOWN share the low two bits, so OR-ing would leave the
            // list style; the bits are cleared first to make the combo editable.
            if (t == "editable")
                item.style = (item.style & ~0x3u) | CBS_DROPDOWN;
            else
                item.style |= flag->second;
        }
        // An unplaced control goes to the grid's next free row at column 0 with its default spans.
        if (!placed) {
            item.row = nextRow;
            item.col = 0;
        }
        // Placed controls move the next free row as well: "at 1 0 1 3" sets it to 2, so an
        // unplaced control after it lands in row 2.
        nextRow = std::max(nextRow, item.row + item.rowSpan);
        // The first radio of a dialog opens group 1 even without "group"; each later "group" radio
        // opens the next number and the others join the current one. The counter runs per dialog,
        // not per grid.
        if (item.keyword == "radio") {
            if ((item.style & WS_GROUP) || radioGroup == 0)
                ++radioGroup;
            item.radioGroup = radioGroup;
        } else if (item.style & WS_GROUP) {
            // any other control ending a run of radio buttons starts a new group after it
            ++radioGroup;
        }
        return true;
    }

    // Walks the lines once; grids and nextRows grow and shrink together, and their last entries
    // are the grid that receives the next control.
    void Parse() {
        DialogTemplate* dlg = nullptr;
        // The open blocks: grids (dialog body, group boxes) or the button row.
        std::vector<DlgGrid*> grids;
        std::vector<int> nextRows;
        bool inButtons = false;
        int radioGroup = 0;
        ResourceTokens toks;
        while (lines->Next(toks)) {
            const std::string& head = toks[0].first;
            // Outside a dialog only a "dialog" line is accepted; every other line is reported on
            // its own.
            if (!dlg) {
                if (head != "dialog") {
                    Error("expected 'dialog'");
                    continue;
                }
                int id = 0;
                if (toks.size() < 2 || !ToInt(toks[1].first, id) || id <= 0) {
                    Error("dialog without a valid id");
                    continue;
                }
                dialogs.emplace_back();
                dlg = &dialogs.back();
                dlg->id = static_cast<UINT>(id);
                size_t i = 2;
                if (i < toks.size() && toks[i].second)
                    dlg->caption = CString(toks[i++].first);
                for (; i < toks.size(); ++i) {
                    const size_t eq = toks[i].first.find('=');
                    if (eq != std::string::npos)
                        dlg->options[toks[i].first.substr(0, eq)] = toks[i].first.substr(eq + 1);
                }
                // Each dialog starts with its body as the only open grid, row 0 and no radio
                // group.
                grids = {&dlg->grid};
                nextRows = {0};
                inButtons = false;
                radioGroup = 0;
                continue;
            }
            // 'end' closes the dialog even with blocks still open; they are reported and the items
            // read so far are kept.
            if (head == "end" && !toks[0].second) {
                if (grids.size() > 1 || inButtons)
                    Error("block not closed before 'end'");
                dlg = nullptr;
                continue;
            }
            // The button row closes first, since a group box cannot open inside it and it cannot
            // open inside a group box.
            if (head == "}" && !toks[0].second) {
                if (inButtons)
                    inButtons = false;
                else if (grids.size() > 1) {
                    grids.pop_back();
                    nextRows.pop_back();
                } else
                    Error("'}' without a block");
                continue;
            }
            // "right" may stand anywhere on the line; any other token, such as "{", is not
            // checked.
            if (head == "buttons" && !toks[0].second) {
                if (inButtons || grids.size() > 1) {
                    Error("'buttons' inside a block");
                    continue;
                }
                inButtons = true;
                for (size_t i = 1; i < toks.size(); ++i)
                    if (toks[i].first == "right")
                        dlg->buttonsRight = true;
                continue;
            }
            if ((head == "colstretch" || head == "rowstretch") && !toks[0].second) {
                int which = 0, factor = 0;
                // Column or row 0..200 and factor 0..100; the factor goes to the innermost open
                // grid, and a repeated index keeps the last one.
                if (toks.size() != 3 || !ToInt(toks[1].first, which) || !ToInt(toks[2].first, factor) ||
                    which < 0 || which > 200 || factor < 0 || factor > 100) {
                    Error("bad " + head);
                    continue;
                }
                (head == "colstretch" ? grids.back()->colStretch : grids.back()->rowStretch)[which] = factor;
                continue;
            }
            DlgItem item;
            bool opensBlock = false;
            // nextRows.back() is passed by reference so that ParseItem advances the free row of
            // the grid being filled.
            if (!ParseItem(toks, item, opensBlock, nextRows.back(), radioGroup))
                continue;
            if (item.keyword == "defbutton")
                dlg->defaultButton = item.id;
            if (inButtons) {
                if (opensBlock) {
                    Error("a block inside 'buttons'");
                    continue;
                }
                dlg->buttons.push_back(std::move(item));
                continue;
            }
            if (opensBlock && item.keyword != "groupbox") {
                Error("only a group box opens a block");
                continue;
            }
            // grids holds the body plus one entry per open group box, so at most eight group boxes
            // nest.
            if (opensBlock && grids.size() > 8) {
                Error("group boxes nested too deeply");
                continue;
            }
            grids.back()->items.push_back(std::move(item));
            if (opensBlock) {
                DlgItem& box = grids.back()->items.back();
                // The child grid lives on the heap, so the pointer pushed onto grids stays valid
                // when the parent's items vector later reallocates.
                box.children = std::make_shared<DlgGrid>();
                grids.push_back(box.children.get());
                nextRows.push_back(0);
            }
        }
        // A dialog cut off by the end of the text is reported but stays in dialogs.
        if (dlg)
            Error("dialog " + std::to_string(dlg->id) + " has no 'end'");
    }
};

} // namespace

// ResourceLines splits text into token lines and collects the errors into errors, which may be
// null.
std::vector<DialogTemplate> ParseDialogTemplates(const std::string& text,
                                                 std::vector<std::string>* errors) {
    ResourceLines lines(text, errors);
    Parser p;
    p.lines = &lines;
    p.Parse();
    return std::move(p.dialogs);
}

const std::vector<DialogTemplate>& AllDialogTemplates() {
    // Parsed once on first use, under C++'s thread-safe static initialisation; parse errors are
    // discarded.
    static const std::vector<DialogTemplate> all = ParseDialogTemplates(kDialogText, nullptr);
    return all;
}

const DialogTemplate* FindDialogTemplate(UINT id) {
    // A linear search; with duplicate ids the first template in resource order is returned.
    for (const DialogTemplate& t : AllDialogTemplates())
        if (t.id == id)
            return &t;
    return nullptr;
}
