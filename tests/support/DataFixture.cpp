/*
 * Builds in-memory data for tests: plain text turned into record payloads, and one data file
 * filled table by table from such payloads.
 */
#include "support/DataFixture.h"

writer::Bytes Blob(const std::string& text) {
    writer::Bytes b;
    b.raw(text.data(), text.size());
    return b;
}

// Absent entries are added in turn with the present ones, so "image2" and "sound1" are named for
// their zero-based place with the gaps counted.
writer::DataFile SmallGame() {
    writer::DataFile d;
    d.SetUserFolder("TestGame").SetSaveFileName("Save.dat");
    d.AddGroup("Player").AddGroup("Enemies");
    d.AddImage(Blob("image0"));
    d.AddAbsent(writer::Table::Image);
    d.AddImage(Blob("image2"));
    d.AddWave(Blob("wave0"));
    // A present wave with no bytes, distinct from an absent entry.
    d.AddWave(Blob(""));
    d.AddAbsent(writer::Table::Sound);
    d.AddSound(Blob("sound1"));
    d.AddFont(Blob("font0"));
    d.AddAbsent(writer::Table::Font);
    d.AddCursor(Blob("cursor0"));
    d.AddTile(Blob("tile0"));
    d.AddObject(Blob("object0"));
    d.AddCollision(Blob("collision0"));
    d.AddParticle(Blob("particle0"));
    d.AddAbsent(writer::Table::Particle);
    d.SetInputBlock(Blob("input"));
    d.SetGameScript(Blob("game script"));
    d.SetLevelScript(Blob("level script"));
    d.AddLevel("Level1.mw", Blob("level one"));
    d.AddLevel("World\\Level2.mw", Blob("level two"));
    d.AddGui("Menu.mw", Blob("menu"));
    return d;
}
