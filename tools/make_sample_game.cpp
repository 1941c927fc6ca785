// Writes the sample game under the given folder: make_sample_game DIR makes
// DIR/Content/ with the data file, its pictures, sounds and logo pictures.
// Run the runtime with DIR as the working directory to play it. The content
// itself is made in tools/writer/SampleGame.cpp.
#include <cstdio>
#include <string>

#include "writer/SampleGame.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string root = argv[1];
    if (!writer::sample::WriteSampleGame(root)) {
        std::fprintf(stderr, "Can't write the sample game under %s\n", root.c_str());
        return 1;
    }
    std::printf("Wrote the sample game under %s/Content\n", root.c_str());
    return 0;
}
