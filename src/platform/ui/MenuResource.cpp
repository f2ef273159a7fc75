/*
 * Turns the menu, accelerator and toolbar resource text into a UiResources value and looks its
 * entries up by id. ParseUiResources is a line-driven state machine: the In value says which kind
 * of block is open, and a menu keeps a stack of item vectors, one per open popup. Bad lines are
 * reported through ResourceLines and skipped, so one mistake never stops the rest from loading.
 * The text is parsed once, on the first lookup, and every lookup after that searches the same
 * static result.
 */
#include "platform/ui/MenuResource.h"

#include <cstdlib>
#include <memory>

#include "platform/ui/Messages.h"
#include "platform/ui/ResourceLines.h"

// Generated at configure time from resources/menus/*.menu.
extern const char kMenuText[];

namespace {

// Only plain decimal is taken: more than ten characters is refused, and the end check rejects
// trailing text, so "12a" fails at the 'a'. The upper bound matters where unsigned long is wider
// than UINT.
bool ToId(const std::string& s, UINT& out) {
    if (s.empty() || s.size() > 10)
        return false;
    char* end = nullptr;
    const unsigned long v = std::strtoul(s.c_str(), &end, 10);
    if (*end != '\0' || v > 0xFFFFFFFFul)
        return false;
    out = static_cast<UINT>(v);
    return true;
}

// A quote inside a bare word ('&Style"') is a text whose quotes went astray.
bool HasStrayQuote(const ResourceTokens& toks) {
    for (const auto& [text, quoted] : toks)
        if (!quoted && text.find('"') != std::string::npos)
            return true;
    return false;
}

bool IsBare(const ResourceTokens& toks, size_t i, const char* word) {
    return i < toks.size() && !toks[i].second && toks[i].first == word;
}

} // namespace

// Every piece before the last '+' must be a modifier, and the rest is the key. For
// "Ctrl+Shift+F5", the flags FCONTROL and FSHIFT are set and the key is "F5", giving VK_F1 + 4.
// For "Ctrl++", the second '+' is the last character, so the key is "+". On false, accel may still
// hold modifier flags already set.
bool ParseAcceleratorKey(const std::string& name, ACCEL& accel) {
    accel = ACCEL{};
    size_t start = 0;
    std::string key;
    while (true) {
        const size_t plus = name.find('+', start);
        // A trailing "+" is the plus key itself ("Ctrl++").
        if (plus == std::string::npos || plus + 1 == name.size()) {
            key = name.substr(start);
            break;
        }
        const std::string mod = name.substr(start, plus - start);
        if (mod == "Ctrl")
            accel.fVirt |= FCONTROL;
        else if (mod == "Shift")
            accel.fVirt |= FSHIFT;
        else if (mod == "Alt")
            accel.fVirt |= FALT;
        else
            return false;
        start = plus + 1;
    }
    // A single uppercase letter or digit is its own virtual-key code; lowercase letters are
    // refused.
    if (key.size() == 1 && ((key[0] >= 'A' && key[0] <= 'Z') || (key[0] >= '0' && key[0] <= '9'))) {
        accel.key = static_cast<WORD>(key[0]);
        return true;
    }
    if (key.size() >= 2 && key[0] == 'F') {
        const int n = std::atoi(key.c_str() + 1);
        if (n >= 1 && n <= 12 && key.size() <= 3) {
            accel.key = static_cast<WORD>(VK_F1 + n - 1);
            return true;
        }
    }
    // "Num0".."Num9": the keypad's digits.
    if (key.size() == 4 && key.compare(0, 3, "Num") == 0 && key[3] >= '0' && key[3] <= '9') {
        accel.key = static_cast<WORD>(VK_NUMPAD0 + (key[3] - '0'));
        return true;
    }
    static const std::pair<const char*, UINT> names[] = {
        {"Del", VK_DELETE}, {"Delete", VK_DELETE}, {"Ins", VK_INSERT}, {"Insert", VK_INSERT},
        {"Home", VK_HOME}, {"End", VK_END}, {"PgUp", VK_PRIOR}, {"PgDn", VK_NEXT},
        {"Left", VK_LEFT}, {"Right", VK_RIGHT}, {"Up", VK_UP}, {"Down", VK_DOWN},
        {"Esc", VK_ESCAPE}, {"Enter", VK_RETURN}, {"Tab", VK_TAB}, {"Space", VK_SPACE},
        {"Back", VK_BACK}, {"+", VK_OEM_PLUS}, {"-", VK_OEM_MINUS}, {"Num+", VK_ADD}, {"Num-", VK_SUBTRACT},
    };
    for (const auto& [n, vk] : names) {
        if (key == n) {
            accel.key = static_cast<WORD>(vk);
            return true;
        }
    }
    return false;
}

UiResources ParseUiResources(const std::string& text, std::vector<std::string>* errors) {
    UiResources res;
    ResourceLines lines(text, errors);
    enum class In { Nothing, Menu, Accel, ToolBar } in = In::Nothing;
    std::vector<std::vector<MenuItemRes>*> stack;
    // The items of a popup whose own line was refused: kept apart, so that its closing brace
    // still closes it and nothing of it loads.
    std::vector<std::unique_ptr<std::vector<MenuItemRes>>> refused;
    ResourceTokens toks;
    // Reports the line. If it opened a popup, its later lines go into an empty vector that is
    // discarded, so the matching "}" pops it instead of closing an outer popup.
    auto refuse = [&](const std::string& what) {
        lines.Error(what);
        if (IsBare(toks, toks.size() - 1, "{")) {
            refused.push_back(std::make_unique<std::vector<MenuItemRes>>());
            stack.push_back(refused.back().get());
        }
    };
    while (lines.Next(toks)) {
        const std::string& head = toks[0].first;
        UINT id = 0;
        if (in == In::Nothing) {
            if ((head == "menu" || head == "accelerators" || head == "toolbar") && toks.size() >= 2 &&
                ToId(toks[1].first, id)) {
                if (head == "menu") {
                    res.menus.push_back({id, {}});
                    // A stack of size one means no popup is open. Only the top vector ever grows,
                    // so the pointers below it into parents' children stay valid.
                    stack = {&res.menus.back().items};
                    in = In::Menu;
                } else if (head == "accelerators") {
                    res.accelerators.push_back({id, {}});
                    in = In::Accel;
                } else {
                    res.toolBars.push_back({id, {}});
                    in = In::ToolBar;
                }
            } else {
                lines.Error("expected menu, accelerators or toolbar with an id");
            }
            continue;
        }
        if (in == In::Menu) {
            // Every line has its exact shape; anything else is refused whole.
            if (HasStrayQuote(toks)) {
                refuse("stray quote");
            } else if (IsBare(toks, 0, "endmenu") && toks.size() == 1) {
                // The menu ends even when popups are still open; their items are kept.
                if (stack.size() != 1)
                    lines.Error("popup not closed");
                in = In::Nothing;
            } else if (IsBare(toks, 0, "}") && toks.size() == 1) {
                if (stack.size() > 1)
                    stack.pop_back();
                else
                    lines.Error("'}' without a popup");
            } else if (IsBare(toks, 0, "separator") && toks.size() == 1) {
                MenuItemRes item;
                item.separator = true;
                stack.back()->push_back(item);
            } else if (IsBare(toks, 0, "popup") && toks.size() == 3 && toks[1].second && IsBare(toks, 2, "{")) {
                // A size of nine means eight popups are already open, so a ninth nested level is
                // refused together with all of its contents.
                if (stack.size() > 8) {
                    refuse("popups nested too deeply");
                    continue;
                }
                MenuItemRes item;
                item.popup = true;
                item.text = CString(toks[1].first);
                stack.back()->push_back(item);
                stack.push_back(&stack.back()->back().children);
            } else if (IsBare(toks, 0, "item") && toks.size() >= 3 && ToId(toks[1].first, id) && toks[2].second) {
                MenuItemRes item;
                item.id = id;
                item.text = CString(toks[2].first);
                bool ok = true;
                for (size_t i = 3; i < toks.size(); ++i) {
                    if (IsBare(toks, i, "grayed")) {
                        item.grayed = true;
                    } else if (IsBare(toks, i, "checked")) {
                        item.checked = true;
                    } else {
                        lines.Error("unknown flag '" + toks[i].first + "'");
                        ok = false;
                    }
                }
                if (ok)
                    stack.back()->push_back(item);
            } else {
                refuse("bad menu line");
            }
            continue;
        }
        if (in == In::Accel) {
            if (head == "endaccelerators") {
                in = In::Nothing;
                continue;
            }
            ACCEL a;
            // A line is exactly a quoted key name and an id, such as "Ctrl+S" 100. The id must fit
            // the WORD command field.
            if (toks.size() != 2 || !toks[0].second || !ParseAcceleratorKey(toks[0].first, a) ||
                !ToId(toks[1].first, id) || id > 0xFFFF) {
                lines.Error("bad accelerator line");
                continue;
            }
            a.cmd = static_cast<WORD>(id);
            res.accelerators.back().entries.push_back(a);
            continue;
        }
        if (head == "endtoolbar") {
            in = In::Nothing;
        } else if (head == "separator") {
            // A separator is a default-constructed button.
            res.toolBars.back().buttons.push_back({});
        } else if (head == "button" && toks.size() >= 2 && ToId(toks[1].first, id) && id != 0) {
            ToolBarButtonRes b;
            b.id = id;
            for (size_t i = 2; i < toks.size(); ++i) {
                if (toks[i].second)
                    b.text = CString(toks[i].first);
                else if (toks[i].first == "dropdown")
                    b.dropDown = true;
                else if (toks[i].first.rfind("icon=", 0) == 0)
                    b.icon = toks[i].first.substr(5);
                else
                    lines.Error("unknown flag '" + toks[i].first + "'");
            }
            res.toolBars.back().buttons.push_back(b);
        } else {
            lines.Error("bad toolbar line");
        }
    }
    // Whatever was parsed before the end is still returned.
    if (in != In::Nothing)
        lines.Error("resource not closed at the end");
    return res;
}

namespace {
const UiResources& All() {
    // Parsed once, on first use, without an error list; the static lives for the rest of the
    // program, so the pointers returned below stay valid.
    static const UiResources res = ParseUiResources(kMenuText, nullptr);
    return res;
}
} // namespace

// A linear search; with duplicate ids, the first menu in the text wins.
const MenuRes* FindMenuResource(UINT id) {
    for (const MenuRes& m : All().menus)
        if (m.id == id)
            return &m;
    return nullptr;
}

// The same first-match search over the accelerator tables; nullptr when no table has the id.
const AcceleratorRes* FindAcceleratorResource(UINT id) {
    for (const AcceleratorRes& a : All().accelerators)
        if (a.id == id)
            return &a;
    return nullptr;
}

// The same first-match search over the toolbars; nullptr when no toolbar has the id.
const ToolBarRes* FindToolBarResource(UINT id) {
    for (const ToolBarRes& t : All().toolBars)
        if (t.id == id)
            return &t;
    return nullptr;
}
