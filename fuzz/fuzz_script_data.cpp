// Script data with the action records of every registered kind: a script data
// record, copied as object types copy theirs, then a merge record read from
// the rest of the same file, as a level merges into the shared level script.
#include <cstdint>

#include "FuzzSupport.h"
#include "core/FileStream.h"
#include "script/ScriptData.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::Initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    fuzz::Setup();
    fuzz::WriteFile("Content/Script.mw", bytes, size);
    fuzz::Guarded([] {
        FileStream stream("Content/Script.mw", "rb");
        ScriptData data(stream);
        ScriptData copy(data);
        copy.Merge(stream);
        for (const auto& group : data.groups) copy.FindGroupJoined(group->name.c_str(), "");
    });
    return 0;
}
