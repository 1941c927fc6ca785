#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/Console.h"
#include "core/Globals.h"
#include "script/Game.h"
#include "script/Script.h"
#include "support/StreamFile.h"
#include "support/TempContent.h"
#include "writer/ScriptRecord.h"

// A game script as g_game, the log in a temporary folder and the shared
// registers and slots cleared: the frame in which action tests run.
class ActionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Console::SetLogPath(temp.path("Console.txt"));
        Script::ResetShared();
        game = std::make_unique<Game>();
        g_game = game.get();
    }
    void TearDown() override {
        game.reset();
        g_game = nullptr;
        Script::SetLevelScript(nullptr);
        Script::ResetShared();
        Console::SetLogPath("");
    }

    // Gives the script the groups of a script record read back from bytes.
    void Load(Script& script, const writer::ScriptRecord& record) {
        auto stream = OpenBytes(record.Build(), "script.bin");
        script.data = std::make_unique<ScriptData>(*stream);
        ASSERT_EQ(stream->Tell(), stream->size);
    }
    // Runs one group of the given records on the script now.
    void Run(Script& script, std::initializer_list<writer::Bytes> records, Script* owner = nullptr) {
        Load(script, {writer::Group("onTest", records)});
        script.RaiseEventFor("onTest", owner ? owner : &script);
    }

    std::string log() const { return temp.exists("Console.txt") ? temp.read(temp.path("Console.txt")) : ""; }
    int count(const std::string& needle) const {
        std::string text = log();
        int n = 0;
        for (size_t p = text.find(needle); p != std::string::npos; p = text.find(needle, p + 1)) ++n;
        return n;
    }
    static std::string slot(int32_t index) { return Script::GetSlot(index); }

    TempContent temp;
    std::unique_ptr<Game> game;
};

// "name=value" of each sub-variable, nested ones in brackets.
inline std::string Describe(const Var& var) {
    std::string s;
    for (auto* n = var.subs.head; n; n = n->next) {
        if (!s.empty()) s += " ";
        s += std::string(n->value->name) + "=" + n->value->value;
        if (n->value->subs.head) s += "[" + Describe(*n->value) + "]";
    }
    return s;
}

inline Var* FindOwn(Script& script, const char* name) {
    for (auto* n = script.vars.head; n; n = n->next)
        if (StrEquals(n->value->name, name)) return n->value;
    return nullptr;
}
