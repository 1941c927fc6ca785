/*
 * Keeps script variables as fixed-size text with owned sub-variable trees, and does the integer
 * arithmetic on them. Numbers are parsed from the text for every operation and written back as
 * text, so Apply goes from GetInt through ApplyIntOp to SetInt. Save and Load mirror each other:
 * name, value, count, then the sub-variables in the same form, with Load recursing through the
 * stream constructor. The field order in the two must change together.
 */
#include "script/Var.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "core/FileStream.h"

namespace {

// A sub-variable count must leave at least two length bytes and a count per
// entry in the file.
constexpr int32_t kMinSavedVarBytes = 6;
// Trees are read recursively; a file nesting deeper than the save limit is
// corrupt rather than a stack overflow.
int32_t g_loadDepth = 0;

bool divisionDefined(int32_t a, int32_t b) { return b != 0 && !(a == INT32_MIN && b == -1); }

// Signed overflow is undefined in C++, so the sum is taken unsigned and wraps: INT32_MAX + 1 gives
// INT32_MIN.
int32_t wrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t wrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
int32_t wrapMul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

}  // namespace

int32_t ApplyIntOp(int32_t a, int32_t b, int32_t op) {
    switch (op) {
        case kVarAdd: return wrapAdd(a, b);
        case kVarSubtract: return wrapSub(a, b);
        case kVarMultiply: return wrapMul(a, b);
        case kVarTruncate:
            if (!divisionDefined(a, b)) return a;
            // Integer division drops the fraction towards zero: 7 and 3 give 6, -7 and 3 give -6.
            return wrapMul(a / b, b);
        case kVarNextMultiple:
            if (!divisionDefined(a, b)) return a;
            // An exact multiple still moves on by one step: 7 and 3 give 9, and so do 6 and 3.
            return wrapAdd(wrapMul(a / b, b), b);
        default: return a;
    }
}

Var::Var() = default;

Var::Var(const char* newName, const char* newValue) {
    StrCopy(name, newName);
    StrCopy(value, newValue);
}

Var::Var(FileStream& stream) { Load(stream); }

Var::~Var() {
    life_.cut();
    subs.DeleteAll();
}

int32_t Var::GetInt() const { return ParseInt(value); }

void Var::SetName(const char* text) { StrCopy(name, text); }

void Var::SetValue(const char* text) {
    if (text == value) return;
    // The text may be a part of this value; copy through a buffer.
    char copy[kTextSize];
    StrCopy(copy, text);
    std::memcpy(value, copy, sizeof value);
}

void Var::SetInt(int32_t number) { IntToText(number, value, sizeof value); }

void Var::Apply(const char* text, int32_t op) {
    if (op == kVarSet) return SetValue(text);
    if (op == kVarAppend) {
        char joined[kTextSize];
        size_t have = std::strlen(value);
        std::memcpy(joined, value, have);
        // The text may be this very value, so the result is built aside. With 30 characters
        // present, two bytes remain: one more character and the terminator.
        StrCopy(joined + have, sizeof joined - have, text);
        std::memcpy(value, joined, sizeof value);
        return;
    }
    SetInt(ApplyIntOp(GetInt(), ParseInt(text), op));
}

Var* Var::FindSub(const char* subName) const {
    for (auto* n = subs.head; n; n = n->next)
        if (StrEquals(n->value->name, subName)) return n->value;
    return nullptr;
}

void Var::RemoveSub(const char* subName) {
    for (auto* n = subs.head; n; n = n->next)
        if (StrEquals(n->value->name, subName)) {
            // Only the first match goes, and the return keeps the loop from stepping on from an
            // erased node.
            subs.EraseNode(n);
            return;
        }
}

void Var::CopySubsFrom(const Var* source) {
    if (!source) return;
    std::vector<const Var*> originals;
    originals.reserve(static_cast<size_t>(source->subs.count));
    for (auto* n = source->subs.head; n; n = n->next) originals.push_back(n->value);
    for (const Var* s : originals) {
        Var* copy = new Var(s->name, s->value);
        // The copy is filled before it joins the list, so the recursion does not walk into it.
        copy->CopySubsFrom(s);
        subs.PushBack(copy);
    }
}

void Var::SortSubs() {
    for (auto* n = subs.head; n;) {
        auto* next = n->next;
        // Insertion sort: each node moves towards the head past smaller values, which is why its
        // successor is remembered first. 1, 3, 2 becomes 3, 1, 2 and then 3, 2, 1; the strict
        // comparison stops at equals.
        int32_t own = n->value->GetInt();
        while (n->prev && n->prev->value->GetInt() < own) subs.SwapWithPrev(n);
        n = next;
    }
}

void Var::Save(FileStream& stream) const {
    stream.WriteScrambledString(name);
    stream.WriteScrambledString(value);
    stream.WriteInt(subs.count);
    for (auto* n = subs.head; n; n = n->next) n->value->Save(stream);
}

void Var::Load(FileStream& stream) {
    NestedRead nested(stream, g_loadDepth, Var::kMaxSavedDepth);
    stream.ReadScrambledStringInto(name);
    stream.ReadScrambledStringInto(value);
    // Loading into a variable already in use replaces its sub-variables instead of adding to them.
    subs.DeleteAll();
    int32_t n = stream.ReadCount(kMinSavedVarBytes);
    for (int32_t i = 0; i < n; ++i) subs.PushBack(new Var(stream));
    stream.Require(true);
}

void VarInventory::DropDeleted() {
    items.erase(std::remove_if(items.begin(), items.end(), [](const Handle<Script>& item) { return !item; }),
                items.end());
}
