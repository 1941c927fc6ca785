// The registry against the kind table: every kind number reads its own record
// class, and the two numbers without a kind read nothing.
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>

#include "script/Action.h"
#include "support/StreamFile.h"
#include "support/TempContent.h"
#include "writer/Bytes.h"

namespace {

// One kind number and the ending shared by its two classes: "Wait" stands for both ActionDataWait,
// the record, and ActionWait, the action made from it.
struct KindRow {
    int32_t kind;
    const char* name;  // the runtime class without its "Action" prefix
};

// The whole table, in kind order; 108 and 112 are missing on purpose.
constexpr KindRow kTable[] = {
        {0, "UpdateMove"},
        {1, "UpdateCollideWorld"},
        {2, "UpdateCharacter"},
        {3, "GetVar"},
        {4, "UpdateCollideObject"},
        {5, "Wait"},
        {6, "Execute"},
        {7, "SetCollision"},
        {8, "ForeachSubVar"},
        {9, "UpdateBehaviour"},
        {10, "LogInfo"},
        {11, "SetCamera"},
        {12, "Remove"},
        {13, "UpdateFly"},
        {14, "SaveVar"},
        {15, "SetViewState"},
        {16, "RemoveSubVar"},
        {17, "RemoveUpdate"},
        {18, "SetAction"},
        {19, "Jump"},
        {20, "MoveTo"},
        {21, "Patrol"},
        {22, "FlyTo"},
        {23, "ShowParticle"},
        {24, "GuiShowParticle"},
        {25, "Flicker"},
        {26, "Fade"},
        {27, "SetProcess"},
        {28, "GuiGet"},
        {29, "GuiMouseDown"},
        {30, "Log"},
        {31, "AddVar"},
        {32, "SetVar"},
        {33, "IfVar"},
        {34, "GuiScale"},
        {35, "GuiRotate"},
        {36, "LogObject"},
        {37, "Timer"},
        {38, "FlyInArea"},
        {39, "SetViewFiller"},
        {40, "AddInventory"},
        {41, "Fly"},
        {42, "Return"},
        {43, "LoadVar"},
        {44, "SetCharacter"},
        {45, "GuiSet"},
        {46, "MultiplyMove"},
        {47, "Process"},
        {48, "Clear"},
        {49, "ShowParticleLayer"},
        {50, "Move"},
        {51, "PlaySound"},
        {52, "SetState"},
        {53, "UpdateAI"},
        {54, "Turn"},
        {55, "CollideInPlace"},
        {56, "LogGlobal"},
        {57, "SetCursor"},
        {58, "GenUnique"},
        {59, "Group"},
        {60, "GetDistance"},
        {61, "WaitVar"},
        {62, "PlaySoundObject"},
        {63, "GuiLogos"},
        {64, "Schedule"},
        {65, "GetSubVar"},
        {66, "GetSubVarCount"},
        {67, "ClearObject"},
        {68, "WaitEndAnim"},
        {69, "UpdateFollow"},
        {70, "GetSubVarAt"},
        {71, "GuiSetParticle"},
        {72, "AnyKeyDown"},
        {73, "AddSubVar"},
        {74, "UpdateBoring"},
        {75, "SetAudio"},
        {76, "SetWindow"},
        {77, "ControlInput"},
        {78, "LogSet"},
        {79, "ControlJump"},
        {80, "ControlMove"},
        {81, "ControlLadder"},
        {82, "ControlCreeper"},
        {83, "ControlPush"},
        {84, "RemoveVar"},
        {85, "GuiMove"},
        {86, "GuiExecute"},
        {87, "SetSoundObject"},
        {88, "PlayMusic"},
        {89, "ControlUseObject"},
        {90, "ControlUseItem"},
        {91, "Input"},
        {92, "AddSubVars"},
        {93, "LoadingData"},
        {94, "SetParticle"},
        {95, "LogVar"},
        {96, "WaitFrame"},
        {97, "Create"},
        {98, "Exit"},
        {99, "GuiFade"},
        {100, "GuiFlicker"},
        {101, "CopyVar"},
        {102, "SortVar"},
        {103, "SetGame"},
        {104, "Get"},
        {105, "GetLoadingData"},
        {106, "UpdateMoving"},
        {107, "Fire"},
        {109, "Random"},
        {110, "Stopper"},
        {111, "ControlLookAround"},
        {113, "Attach"},
        {114, "Dettach"},
        {115, "Set"},
};

// Turns a runtime type into its readable class name, falling back to the raw name if demangling
// fails. The expected names carry no namespace, so a class moved into one would no longer match.
std::string Demangled(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string result = status == 0 && name ? name : type.name();
    // __cxa_demangle returns memory from malloc that the caller must free. The text has been
    // copied into result by now, and freeing null after a failure does nothing.
    std::free(name);
    return result;
}

// The set drops repeated numbers, so a kind typed twice in place of another lowers the count.
// Numbers 0 to 115 are 116 values, less the two gaps makes 114.
TEST(ActionKindTable, HasAllOneHundredAndFourteenKinds) {
    std::set<int32_t> kinds;
    for (const KindRow& row : kTable) kinds.insert(row.kind);
    EXPECT_EQ(kinds.size(), 114u);
    EXPECT_EQ(kinds.count(108), 0u);
    EXPECT_EQ(kinds.count(112), 0u);
}

// Takes each row through the whole chain: find the reader, read a record, clone it, create its
// action. The class name is compared at every step, so a reader registered under the wrong number
// is caught even if it reads without trouble. A null result ends the test at that row, because the
// next step would dereference it.
TEST(ActionKindTable, EveryKindReadsItsOwnRecordClass) {
    TempContent temp;
    ActionRegistry& registry = ActionRegistry::Get();
    for (const KindRow& row : kTable) {
        SCOPED_TRACE(row.name);
        ActionRegistry::Reader reader = registry.Find(row.kind);
        ASSERT_NE(reader, nullptr) << "kind " << row.kind << " has no reader";
        // Zeros read as empty texts, empty lists and zero numbers: a record
        // every kind accepts.
        writer::Bytes zeros;
        // 64 zeros are 256 bytes, which has to be enough for the longest record made of empty
        // fields. A kind that reads more would need a larger count here.
        for (int i = 0; i < 64; ++i) zeros.i32(0);
        auto stream = OpenBytes(zeros);
        std::unique_ptr<ActionData> record = reader(*stream);
        ASSERT_NE(record, nullptr);
        // typeid on the dereferenced pointer names the class of the actual object, not the
        // ActionData type that the pointer is declared with.
        EXPECT_EQ(Demangled(typeid(*record)), std::string("ActionData") + row.name) << "kind " << row.kind;
        // A record class that inherited Clone from another record would return its parent's type;
        // comparing the copy with the original shows that.
        std::unique_ptr<ActionData> copy = record->Clone();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(Demangled(typeid(*copy)), Demangled(typeid(*record)));
        // Created without an argument object and never run: only the class of the action is of
        // interest. The record is declared earlier, so it outlives the action.
        std::unique_ptr<Action> action = record->CreateAction(nullptr);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(Demangled(typeid(*action)), std::string("Action") + row.name) << "kind " << row.kind;
    }
    // The two gaps, the first number past the table and a negative one must all be unknown, so a
    // new kind added at the end without a row here makes this fail.
    for (int32_t kind : {108, 112, 116, -1}) EXPECT_FALSE(registry.Has(kind)) << kind;
}

}  // namespace
