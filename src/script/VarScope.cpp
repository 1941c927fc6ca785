// Variable scopes, registers, scratch texts and expression evaluation.
#include <cstring>

#include "core/Console.h"
#include "core/FileStream.h"
#include "core/Globals.h"
#include "platform/Input.h"
#include "script/Game.h"
#include "script/Script.h"

namespace {

// Registers hold handles rather than pointers, so a register does not own its variable and reads
// null once that variable is deleted.
Handle<Var> g_registers[kRegisterCount];
// One set of texts shared by all scripts. Eval may return a pointer straight into it, so such a
// result lasts only until the slot is written again.
char g_slots[kSlotCount][kScratchSize];
Script* g_levelScript = nullptr;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool scopeCharacter(char c) { return c == '#' || c == '$' || c == '%' || c == '&' || c == '@'; }

}  // namespace

void Script::SetLevelScript(Script* level) { g_levelScript = level; }
Script* Script::LevelScript() { return g_levelScript; }

// The first character of a name picks the script that holds the variable: '#' the level script,
// '$' the game, '%' the given script, '&' that script's screen, '@' the owner. A missing holder or
// another character gives null.
List<Var>* Script::ScopeList(char scope, Script* script, Script* owner) {
    Script* holder = nullptr;
    switch (scope) {
        case '#': holder = g_levelScript; break;
        case '$': holder = g_game; break;
        case '%': holder = script; break;
        case '&': holder = script ? script->GetScreen() : nullptr; break;
        case '@': holder = owner; break;
        default: break;
    }
    return holder ? &holder->vars : nullptr;
}

// Only the character after the V counts: "V3" and "V3x" both give 3.
int32_t Script::RegisterIndex(const char* name) {
    if (name && name[0] == 'V' && isDigit(name[1])) return name[1] - '0';
    return -1;
}

Var* Script::GetRegister(int32_t index) {
    if (index < 0 || index >= kRegisterCount) return nullptr;
    return g_registers[index].get();
}

void Script::SetRegister(int32_t index, Var* var) {
    if (index < 0 || index >= kRegisterCount) return;
    g_registers[index] = var ? var->GetHandle() : Handle<Var>();
}

// Looks at two characters at most, so "v12" means slot 1. Eval checks the length itself before it
// asks.
int32_t Script::SlotIndex(const char* name) {
    if (!name || name[0] != 'v') return -1;
    if (name[1] == 's') return kSlotVs;
    if (isDigit(name[1])) return name[1] - '0';
    return -1;
}

const char* Script::GetSlot(int32_t slot) {
    if (slot < 0 || slot >= kSlotCount) return "";
    return g_slots[slot];
}

const char* Script::SetSlotInt(int32_t slot, int32_t value) {
    if (slot < 0 || slot >= kSlotCount) return "";
    return IntToText(value, g_slots[slot], kScratchSize);
}

const char* Script::SetSlotText(int32_t slot, const char* text) {
    if (slot < 0 || slot >= kSlotCount) return "";
    // The text may point into the slot being written, so it goes through a copy; the slot's own
    // start needs no work at all.
    if (text != g_slots[slot]) {
        char copy[kScratchSize];
        StrCopy(copy, text ? text : "");
        std::memcpy(g_slots[slot], copy, kScratchSize);
    }
    return g_slots[slot];
}

void Script::ClearSlots() {
    // Stops before kSlotResult, so that slot and those after it keep their text. ResetShared
    // empties every slot and the registers as well.
    for (int32_t i = 0; i < kSlotResult; ++i) g_slots[i][0] = '\0';
}

void Script::ResetShared() {
    for (auto& r : g_registers) r.reset();
    for (auto& s : g_slots) s[0] = '\0';
}

Var* Script::FindVarInList(const char* name, const List<Var>* list) {
    if (list)
        for (auto* n = list->head; n; n = n->next)
            if (StrEqualsIgnoringFirst(n->value->name, name)) return n->value;
    Console::Print("Can't find var [%s]", name);
    return nullptr;
}

Var* Script::FindVar(const char* name, Script* script, Script* owner) {
    if (!name) return nullptr;
    if (scopeCharacter(name[0])) return FindVarInList(name, ScopeList(name[0], script, owner));
    if (name[0] == 'V') return GetRegister(RegisterIndex(name));
    return nullptr;
}

Var* Script::FindVarPath(const VarPath& names, Script* script, Script* owner) {
    if (names.empty()) return nullptr;
    Var* var = FindVar(names[0].c_str(), script, owner);
    // Later names are evaluated before the lookup, so a path can be indexed by another variable:
    // "%bag" then "V1" looks for the sub-variable named by the text in register 1. The first
    // missing step ends the walk with null.
    for (size_t i = 1; i < names.size() && var; ++i) var = var->FindSub(Eval(names[i].c_str(), script, owner));
    return var;
}

// Turns a text into its value without copying: the result is a variable's buffer, a scratch slot
// or the given text itself. A scoped name that isn't found, such as "%hp", comes back as it
// stands. Callers that need the value beyond the next Eval or change must copy or parse it first.
const char* Script::Eval(const char* text, Script* script, Script* owner) {
    if (!text) return "";
    if (Var* var = FindVar(text, script, owner)) return var->value;
    switch (text[0]) {
        case 'V':
            // An empty register reads as -1; "V" and no digit is plain text.
            if (RegisterIndex(text) >= 0) return SetSlotText(kSlotResult, "-1");
            return text;
        case 'm':
            if (text[1] == 'x' || text[1] == 'y') {
                float position = 0;
                if (g_input) position = text[1] == 'x' ? g_input->cursorX : g_input->cursorY;
                // The cast drops the fraction, so a cursor at 12.7 reads as 12; without an input
                // object the answer is 0.
                return SetSlotInt(kSlotResult, static_cast<int32_t>(position));
            }
            return text;
        case 'v':
            // Exactly two characters are required, so a longer word such as "vsync" stays plain
            // text.
            if (text[1] && !text[2]) {
                int32_t slot = SlotIndex(text);
                if (slot >= 0) return g_slots[slot];
            }
            return text;
        default: return text;
    }
}

const char* Script::EvalPath(const VarPath& names, Script* script, Script* owner) {
    if (names.empty()) return "";
    // A single name may be plain text and evaluates to itself, whereas a longer path that leads
    // nowhere gives an empty text.
    if (names.size() == 1) return Eval(names[0].c_str(), script, owner);
    Var* var = FindVarPath(names, script, owner);
    return var ? var->value : "";
}

void Script::SetVar(const char* name, const char* text, Script* script, Script* owner) {
    // A variable is tried first and the scratch slots only when there is none. The text is
    // evaluated too, so setting "%hp" to "V2" copies the value of register 2.
    if (Var* var = FindVar(name, script, owner)) {
        var->SetValue(Eval(text, script, owner));
        return;
    }
    SetSlotVar(name, text, script, owner);
}

void Script::SetSlotVar(const char* name, const char* text, Script* script, Script* owner) {
    int32_t slot = SlotIndex(name);
    if (slot < 0) {
        Console::Print("Can't find var [%s]", name ? name : "");
        return;
    }
    SetSlotText(slot, Eval(text, script, owner));
}

void Script::ApplyVar(const char* name, const char* text, int32_t op, Script* script, Script* owner) {
    if (Var* var = FindVar(name, script, owner)) {
        var->Apply(Eval(text, script, owner), op);
        return;
    }
    ApplySlotVar(name, text, op, script, owner);
}

void Script::ApplySlotVar(const char* name, const char* text, int32_t op, Script* script, Script* owner) {
    int32_t slot = SlotIndex(name);
    if (slot < 0) return;
    const char* operand = Eval(text, script, owner);
    switch (op) {
        case kVarSet: SetSlotText(slot, operand); break;
        case kVarAppend: {
            // The operand may be this same slot, so the join is built aside: appending v1 to a v1
            // of "ab" gives "abab".
            char joined[kScratchSize];
            size_t have = std::strlen(g_slots[slot]);
            std::memcpy(joined, g_slots[slot], have);
            StrCopy(joined + have, sizeof joined - have, operand);
            std::memcpy(g_slots[slot], joined, kScratchSize);
            break;
        }
        case kVarAdd:
        case kVarSubtract:
        case kVarMultiply:
            SetSlotInt(slot, ApplyIntOp(ParseInt(g_slots[slot]), ParseInt(operand), op));
            break;
        default: break;  // the other operations leave a scratch text as it is
    }
}

Var* Script::AddVar(std::unique_ptr<Var> var, Script* script) {
    if (!var) return nullptr;
    char scope = var->name[0];
    // The name's own first character chooses the list. '@' is refused, as no owner is passed here.
    // On a null return the unique_ptr still owns the variable and deletes it.
    List<Var>* list = scope == '@' ? nullptr : ScopeList(scope, script, nullptr);
    if (!list) return nullptr;
    Var* added = var.release();
    list->PushBack(added);
    return added;
}

void Script::RemoveVar(Var* var, Script* script) {
    if (!var) return;
    char scope = var->name[0];
    List<Var>* list = scope == '@' ? nullptr : ScopeList(scope, script, nullptr);
    // The membership check keeps a variable from being deleted through a list that doesn't hold
    // it, such as a sub-variable or one of another script.
    if (list && list->Contains(var)) list->DeleteValue(var);
}
