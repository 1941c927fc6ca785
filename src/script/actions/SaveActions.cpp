/*
 * Saves a variable with all its sub-variables to the save file and loads it back. Saving builds
 * the complete new file content in memory, then replaces the file in one step. Loading reads a
 * record into a separate tree and moves it into the live variable only once all of it has proved
 * readable. Writer and reader must agree on the layout and on the depth limit, both counting the
 * top variable as depth 1.
 */
#include "script/actions/SaveActions.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include "core/Console.h"
#include "core/Data.h"
#include "core/FileStream.h"
#include "core/Globals.h"

namespace {

// A sub-variable takes at least its two length bytes and its count.
constexpr int32_t kMinTreeBytes = 6;

SaveFile::Hook g_beforeRename = nullptr;

// Low byte first on any machine: 258 becomes 02 01 00 00. The unsigned copy keeps the shifts well
// defined for negative values.
void appendInt(std::vector<uint8_t>& out, int32_t value) {
    uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void appendText(std::vector<uint8_t>& out, const char* text) {
    // A copy, because Scramble works in place and the variable's own text must stay readable.
    std::string s(text);
    if (!s.empty()) FileStream::Scramble(&s[0], static_cast<int32_t>(s.size()));
    // The length has a single byte, which is enough because the texts come from the variable's
    // small fixed fields.
    out.push_back(static_cast<uint8_t>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
}

// A stored text into a variable's field: its first 31 bytes, a zero byte
// among them included.
bool readText(FileStream& stream, int32_t limit, char (&field)[Var::kTextSize]) {
    if (limit - stream.Tell() < 1) return false;
    uint8_t n = stream.ReadByte();
    // Checked after the length byte has been consumed: with limit 10 and that byte at 4, the
    // position is now 5, so a length of 5 passes and 6 is refused.
    if (stream.Failed() || n > limit - stream.Tell()) return false;
    // Reads all n bytes even if fewer are kept, so the next field starts at the right place: of 40
    // bytes, 31 are kept and 9 dropped.
    std::vector<uint8_t> bytes = stream.ReadBytes(n);
    if (stream.Failed()) return false;
    size_t keep = bytes.size() < sizeof field - 1 ? bytes.size() : sizeof field - 1;
    if (keep) std::memcpy(field, bytes.data(), keep);
    // The same call that scrambled the text on saving restores it here.
    FileStream::Scramble(field, static_cast<int32_t>(keep));
    field[keep] = '\0';
    return true;
}

std::unique_ptr<Var> readTree(FileStream& stream, int32_t limit, int32_t depth) {
    // Bounds the recursion, so a damaged file cannot exhaust the stack.
    if (depth > Var::kMaxSavedDepth) return nullptr;
    auto var = std::make_unique<Var>();
    if (!readText(stream, limit, var->name) || !readText(stream, limit, var->value)) return nullptr;
    if (limit - stream.Tell() < 4) return nullptr;
    int32_t count = stream.ReadInt();
    // Refuses a count the remaining bytes cannot hold: with 20 bytes left, at most 3
    // sub-variables. Dividing, rather than multiplying the count, cannot overflow.
    if (stream.Failed() || count < 0 || count > (limit - stream.Tell()) / kMinTreeBytes) return nullptr;
    for (int32_t i = 0; i < count; ++i) {
        std::unique_ptr<Var> sub = readTree(stream, limit, depth + 1);
        if (!sub) return nullptr;
        var->AddSub(sub.release());
    }
    return var;
}

// The variable takes the loaded tree's name, value and sub-variables and
// stays itself, so what refers to it still does.
void takeTree(Var& target, Var& loaded) {
    std::memcpy(target.name, loaded.name, sizeof target.name);
    std::memcpy(target.value, loaded.value, sizeof target.value);
    target.subs.DeleteAll();
    while (auto* n = loaded.subs.head) {
        Var* sub = n->value;
        // Unlinked before it joins the target, so the loaded tree no longer lists it when that
        // tree is destroyed. Taking from the head and pushing at the back keeps the order.
        loaded.subs.RemoveNode(n);
        target.subs.PushBack(sub);
    }
}

std::vector<uint8_t> readWholeFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    // A missing file counts as empty, so appending to it simply writes the first record.
    if (!FileExists(path)) return bytes;
    FileStream s(path, "rb");
    return s.ReadBytes(s.size);
}

}  // namespace

namespace {

bool appendTree(std::vector<uint8_t>& out, const Var& var, int32_t depth) {
    if (depth > Var::kMaxSavedDepth) return false;
    appendText(out, var.name);
    appendText(out, var.value);
    appendInt(out, var.subs.count);
    for (auto* n = var.subs.head; n; n = n->next)
        if (!appendTree(out, *n->value, depth + 1)) return false;
    return true;
}

}  // namespace

bool SaveFile::AppendTree(std::vector<uint8_t>& out, const Var& var) { return appendTree(out, var, 1); }

std::unique_ptr<Var> SaveFile::ReadTree(FileStream& stream, int32_t limit) {
    // The record's end comes from the file: kept inside it, the bytes left
    // before the end never overflow, whatever end the record claims.
    if (limit > stream.size) limit = stream.size;
    // A negative end becomes 0, which fails the first length check and gives null.
    if (limit < 0) limit = 0;
    return readTree(stream, limit, 1);
}

bool SaveFile::Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::string fresh = path + ".new";
    FILE* f = std::fopen(fresh.c_str(), "wb");
    if (!f) return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The call stands left of "&& ok" here and below so that it runs even after an earlier
    // failure; otherwise the file might stay open.
    ok = std::fflush(f) == 0 && ok;
    // Must follow the flush, since fsync sees only what has left the stdio buffer, and come before
    // the rename, so the new name never points to data not yet on disk.
    ok = ::fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (ok && g_beforeRename) g_beforeRename();
    if (!ok || std::rename(fresh.c_str(), path.c_str()) != 0) {
        std::remove(fresh.c_str());
        return false;
    }
    return true;
}

void SaveFile::SetBeforeRenameHook(Hook hook) { g_beforeRename = hook; }

// SaveVar

ActionDataSaveVar::ActionDataSaveVar(FileStream& stream) {
    name = stream.ReadString();
    append = stream.ReadInt();
}

std::unique_ptr<Action> ActionDataSaveVar::CreateAction(Script* owner) const {
    return std::make_unique<ActionSaveVar>(this, owner);
}

ActionResult ActionSaveVar::Execute(Script* script) {
    Var* var = Script::FindVar(data->name.c_str(), script, Owner());
    if (!var || !g_data) return ActionResult::Done;
    const std::string& path = g_data->savePath;
    std::vector<uint8_t> bytes;
    // Write replaces the whole file, so the earlier records have to be carried along in the
    // buffer.
    if (data->append) bytes = readWholeFile(path);
    size_t start = bytes.size();
    // Holds the place of the end offset, known only after the tree is written. The offset counts
    // from the start of the file: after 100 old bytes, a variable "hp" with value "5" and no
    // sub-variables takes 4 + 3 + 2 + 4 bytes, so 113 is stored.
    appendInt(bytes, 0);
    // Data that could not be read back would be lost: the old file stays.
    if (!SaveFile::AppendTree(bytes, *var)) {
        Console::Print("Can't save var [%s]: nested deeper than %d", var->name, Var::kMaxSavedDepth);
        return ActionResult::Done;
    }
    // The cast may cut a huge size, but the size check below keeps such a buffer from being
    // written.
    uint32_t end = static_cast<uint32_t>(bytes.size());
    for (int i = 0; i < 4; ++i) bytes[start + static_cast<size_t>(i)] = static_cast<uint8_t>(end >> (8 * i));
    // A save that cannot be written loses this save only; the game goes on.
    if (bytes.size() > INT32_MAX || !SaveFile::Write(path, bytes))
        Console::Warn("Can't write save file [%s]", path.c_str());
    return ActionResult::Done;
}

// LoadVar

ActionDataLoadVar::ActionDataLoadVar(FileStream& stream) { name = stream.ReadString(); }

std::unique_ptr<Action> ActionDataLoadVar::CreateAction(Script* owner) const {
    return std::make_unique<ActionLoadVar>(this, owner);
}

ActionResult ActionLoadVar::Execute(Script* script) {
    Var* var = Script::FindVar(data->name.c_str(), script, Owner());
    if (!var) return ActionResult::Done;
    int32_t end = 0;
    std::unique_ptr<FileStream> stream = g_data ? g_data->OpenSaveRecord(data->name, &end) : nullptr;
    std::unique_ptr<Var> loaded = stream ? SaveFile::ReadTree(*stream, end) : nullptr;
    if (!loaded) {
        Script::SetSlotText(kSlotVs, "Failed");
        return ActionResult::Done;
    }
    takeTree(*var, *loaded);
    Script::SetSlotText(kSlotVs, "Ok");
    return ActionResult::Done;
}

// Ties each kind to its record class only; the record's CreateAction then chooses the runtime
// class.
void RegisterSaveActions(ActionRegistry& registry) {
    registry.Add<ActionDataSaveVar>(ActionKind::SaveVar);
    registry.Add<ActionDataLoadVar>(ActionKind::LoadVar);
}
