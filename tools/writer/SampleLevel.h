#pragma once
#include <string>
#include <vector>

#include "writer/Bytes.h"
#include "writer/DataFile.h"
#include "writer/InputBlock.h"

// The sample's level: what WriteSampleGame adds for it. The level's entries
// follow the menus' in every table (SampleShared.h lists the indices).
namespace writer::sample {

// Pictures, sounds, types, object groups, the level file and its interface
// screen. The parallax layers go into the graphics pack; the sheet and the
// sounds are written under root. False when a file could not be written.
bool AddSampleLevel(DataFile& data, Pack& graphics, const std::string& root);

// The bindings the level's controls read.
void AddLevelBindings(InputBlock& bindings);

// What the menu's Start runs: the menu goes and the level comes.
std::vector<Bytes> StartLevel();

}  // namespace writer::sample
