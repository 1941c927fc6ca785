#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "script/Script.h"

// The save file carries chosen variable trees from one run to the next: a
// sequence of records, each an i32 offset of the record's end and then the
// tree (scrambled name and value, i32 sub-variable count, the subs).

class ActionDataSaveVar : public ActionDataOf<ActionDataSaveVar> {
public:
    explicit ActionDataSaveVar(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string name;  // literal
    int32_t append = 0;
};

// Writes the variable's tree as a record: the only one of the file, or
// after the records already there.
class ActionSaveVar : public ActionForOwner<ActionDataSaveVar> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

class ActionDataLoadVar : public ActionDataOf<ActionDataLoadVar> {
public:
    explicit ActionDataLoadVar(FileStream& stream);
    std::unique_ptr<Action> CreateAction(Script* owner) const override;

    std::string name;  // literal; also the stored name looked for
};

// Reads the first record of that name back into the variable and answers
// "Ok" in "vs"; no file, no record or a damaged one answers "Failed" and
// leaves the variable as it was.
class ActionLoadVar : public ActionForOwner<ActionDataLoadVar> {
public:
    using ActionForOwner::ActionForOwner;
    ActionResult Execute(Script* script) override;
};

namespace SaveFile {

// The variable's tree as it is stored; false, with out partly written, when
// it nests deeper than Var::kMaxSavedDepth (a load would refuse it).
bool AppendTree(std::vector<uint8_t>& out, const Var& var);
// A tree read from the stream, which must lie before limit; null when the
// bytes are damaged. Texts keep their first 31 bytes.
std::unique_ptr<Var> ReadTree(FileStream& stream, int32_t limit);
// Writes a new file beside the old one and renames it over, so a save that
// fails or is cut short leaves what was saved before. False when it could
// not be written.
bool Write(const std::string& path, const std::vector<uint8_t>& bytes);

// Runs between writing the new file and renaming it over the old (tests
// stop the program there).
using Hook = void (*)();
void SetBeforeRenameHook(Hook hook);

}  // namespace SaveFile

void RegisterSaveActions(ActionRegistry& registry);
