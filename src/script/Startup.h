#pragma once

// Creates the singletons, runs the start-up chain and the main loop, and
// releases everything in the shutdown order. Returns the exit code.
int RunMurkwell();
