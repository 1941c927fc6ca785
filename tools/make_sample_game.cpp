// Writes a small generated game under the given folder: make_sample_game DIR
// makes DIR/Content/Data.mwx. A stand-in until the sample game exists: a
// window titled "Murkwell Sample" that closes itself after ten seconds (or
// with its close box).
#include <cstdio>
#include <string>

#include "writer/Bytes.h"
#include "writer/DataFile.h"
#include "writer/FlowActions.h"
#include "writer/InputBlock.h"
#include "writer/ScriptRecord.h"
#include "writer/SystemActions.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string root = argv[1];

    using writer::Group;
    namespace flow = writer::flow;
    namespace system = writer::system;
    writer::ScriptRecord game{
        Group("onInit",
              {system::SetWindow(system::kTitle, {"Murkwell Sample"}), system::SetWindow(system::kFullscreen, {"0"})}),
        Group("onCreate", {flow::Execute("t", "t", false, "10000", "onQuit")}),
        Group("onQuit", {flow::Exit()}),
    };

    writer::DataFile data;
    data.SetUserFolder("MurkwellSample").SetSaveFileName("Save.dat");
    data.AddGroup("Player").AddGroup("Enemies").AddGroup("Items");
    data.SetInputBlock(writer::InputBlock().Build());
    data.SetGameScript(game.Build());
    data.SetLevelScript(writer::ScriptRecord().Build());

    if (!data.WritePacked(root)) {
        std::fprintf(stderr, "Can't write %s/%s\n", root.c_str(), writer::kPackedDataPath);
        return 1;
    }
    std::printf("Wrote %s/%s\n", root.c_str(), writer::kPackedDataPath);
    return 0;
}
