#pragma once
#include <cstdint>
#include <vector>

#include "core/List.h"
#include "script/Handle.h"

class FileStream;
class Script;

// The operation of Var::Apply.
enum VarOp : int32_t {
    kVarSet = 0,
    kVarAdd = 1,
    kVarSubtract = 2,
    kVarAppend = 3,
    kVarMultiply = 4,
    kVarTruncate = 5,    // (a / b) * b
    kVarNextMultiple = 6 // (a / b) * b + b
    // any other number rewrites the value as its integer
};

// A script variable: a name, a text value and ordered sub-variables that it
// owns. Numbers are held as decimal text.
class Var {
public:
    static constexpr int kTextSize = 32;  // 31 characters and the terminator
    // How deep a saved tree may nest, the variable itself being level 1: a
    // save refuses what a load could not read back.
    static constexpr int32_t kMaxSavedDepth = 256;

    Var();
    Var(const char* name, const char* value);
    explicit Var(FileStream& stream);
    virtual ~Var();
    Var(const Var&) = delete;
    Var& operator=(const Var&) = delete;

    const char* GetName() const { return name; }
    const char* GetValue() const { return value; }
    int32_t GetInt() const;
    void SetName(const char* text);
    void SetValue(const char* text);
    void SetInt(int32_t number);
    void Apply(const char* text, int32_t op);

    Var* FindSub(const char* subName) const;
    void RemoveSub(const char* subName);
    void AddSub(Var* sub) { subs.PushBack(sub); }
    // Appends deep copies of the source's sub-variables as they are when the
    // call starts, so copying from itself (or a relative) ends.
    void CopySubsFrom(const Var* source);
    // Largest integer first; equal integers keep their order.
    void SortSubs();

    void Save(FileStream& stream) const;
    // Reads in place: the variable keeps its identity and handles.
    void Load(FileStream& stream);

    Handle<Var> GetHandle() const { return life_.handle(); }

    char name[kTextSize] = {};
    char value[kTextSize] = {};
    List<Var> subs;

private:
    Lifeline<Var> life_{this};
};

// A variable that also lists world items, oldest first. They belong to the
// level and may be deleted while listed: each is held by handle, so one
// deleted since reads null and is never reached.
class VarInventory : public Var {
public:
    explicit VarInventory(const char* name) : Var(name, "") {}
    ~VarInventory() override = default;

    // Lets go of the items deleted since, keeping the order of the rest.
    void DropDeleted();

    std::vector<Handle<Script>> items;
};

// The integer arithmetic of Var::Apply, shared with the scratch slots.
// Division by zero and INT_MIN / -1 keep a.
int32_t ApplyIntOp(int32_t a, int32_t b, int32_t op);
