/*
 * Runs RunMurkwell and returns its result as the exit code.
 */
#include "script/Startup.h"

int main() { return RunMurkwell(); }
