#pragma once

// Creates the singletons, runs the start-up chain and the main loop, and
// releases everything in the shutdown order. Returns the exit code: 0 after a
// normal end, 1 when a start-up step failed.
int RunMurkwell();

// Told the name of each singleton ("Cursor", ..., "Random") right after it
// has been released and its reference cleared; null stops telling.
using ReleaseObserver = void (*)(const char* name);
void SetReleaseObserver(ReleaseObserver observer);
