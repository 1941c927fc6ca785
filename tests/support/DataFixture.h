#pragma once
#include <string>

#include "writer/Bytes.h"
#include "writer/DataFile.h"

// Bytes holding a text as they are: record payloads whose content the data
// file itself never reads.
writer::Bytes Blob(const std::string& text);

// A small data file with an entry in every table, an absent image, sound,
// font and particle, two groups, the three script blocks, two levels (one in
// a sub-folder) and one GUI file. User folder "TestGame", save file "Save.dat".
// Images: 0 present, 1 absent, 2 present. Waves: 0, 1.
writer::DataFile SmallGame();
