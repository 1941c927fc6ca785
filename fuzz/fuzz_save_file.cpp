// The save file, read by the load action: records of {end offset, tree of
// scrambled names and values with sub-variables}. A script loads three
// variables from it, saves one back (appending to the file) and loads it
// again. Input: the save file.
#include <cstdint>
#include <memory>

#include "FuzzSupport.h"
#include "core/Data.h"
#include "core/FileStream.h"
#include "script/Script.h"
#include "script/ScriptData.h"
#include "writer/DataFile.h"
#include "writer/SaveFile.h"
#include "writer/ScriptRecord.h"
#include "writer/VarActions.h"

namespace {

const char* const kScript = "Content/Loader.mw";

void writeContent() {
    writer::DataFile file;
    file.SetUserFolder("FuzzGame").SetSaveFileName("Save.dat");
    fuzz::WriteFile(Data::kUnpackedPath, file.BuildUnpacked().data);
    using namespace writer;
    ScriptRecord loader{Group(
        "onLoad", {var::AddVar("%a", "0"), var::AddVar("%b", "0"), var::AddVar("%c", "0"), save::LoadVar("%a"),
                   save::LoadVar("%b"), save::LoadVar("%c"), save::SaveVar("%a", true), save::LoadVar("%a")})};
    fuzz::WriteFile(kScript, loader.Build().data);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::Initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (fuzz::Setup()) writeContent();
    fuzz::Guarded([&] {
        fuzz::CurrentData current;
        if (!current.data.Init()) return;
        fuzz::WriteFile(current.data.savePath, bytes, size);
        Script script;
        {
            FileStream stream(kScript, "rb");
            script.data = std::make_unique<ScriptData>(stream);
        }
        script.RaiseEvent("onLoad");
    });
    return 0;
}
