#pragma once
// The game's boot without a screen, shared by both programs: the start-up
// scene on a virtual clock of 60 frames a second, run for the options'
// seconds of real time, then quit (which saves). Prints what it did.

#include "apps/common/Options.h"

namespace app {

int RunHeadless(const Options& options, bool campaign);

}  // namespace app
