// Writes a small generated game under the given folder: make_sample_game DIR
// makes DIR/Content/Data.mwx. A stand-in until the sample game exists.
#include <cstdio>
#include <string>

#include "writer/Bytes.h"
#include "writer/DataFile.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string root = argv[1];

    writer::DataFile data;
    data.SetUserFolder("MurkwellSample").SetSaveFileName("Save.dat");
    data.AddGroup("Player").AddGroup("Enemies").AddGroup("Items");
    // Levels and screens are empty files for now: nothing reads them yet.
    data.AddLevel("Level1.mw", writer::Bytes());
    data.AddGui("Menu.mw", writer::Bytes());
    data.AddGui("Interface.mw", writer::Bytes());

    if (!data.WritePacked(root)) {
        std::fprintf(stderr, "Can't write %s/%s\n", root.c_str(), writer::kPackedDataPath);
        return 1;
    }
    std::printf("Wrote %s/%s\n", root.c_str(), writer::kPackedDataPath);
    return 0;
}
