#pragma once
// The game without a screen, shared by both programs, on a virtual clock of
// 60 frames a second and as fast as the machine allows.

#include "apps/common/Options.h"

namespace app {

// Boots from the start-up scene, runs the options' seconds of real time,
// then quits (which saves). Prints what it did.
int RunHeadless(const Options& options, bool campaign);

// Stages a save at mission options.level, boots, goes into that mission at
// options.difficulty and plays it until it is won, failed or the options'
// seconds have passed; then quits and prints the outcome, ending with one
// JSON object on its own line. Without --data-dir the save is staged in a
// fresh temporary folder, so the player's own progress is never touched.
int PlayHeadless(const Options& options);

}  // namespace app
