// Which ended epochs the observation file holds: the one rule that the
// observation pass writes by and that the first pass mirrors for the
// header (first and last observation, the 3.05 survey) and the long names.
#pragma once

#include <cstdint>

#include "stores/VLX_objects.h"  // Epoch_ms

// What becomes of an epoch that has ended.
enum Epoch_fate {
    EPOCH_WRITTEN,    // it gets a record
    EPOCH_OFF_GRID,   // not on the "-p" grid: skipped as asked
    EPOCH_NOT_AFTER,  // at or before the last written one (repeated or out of order)
    EPOCH_UNLISTED,   // no satellite list in force that fits it
};

// The epochs written so far by a pass: the first one is the origin of the
// "-p" grid, and each later one must come after the last.
struct Written_epochs {
    bool any;
    Epoch_ms first, last;
};

// The fate of the epoch at `t` that has just ended and been read (its
// messages' arrivals still noted), after the epochs `w`, on the grid of
// `interval_ms` (0: every epoch).
Epoch_fate epoch_fate(const Written_epochs& w, const Epoch_ms& t, uint32_t interval_ms);
// Notes the epoch at `t` as written.
void note_written(Written_epochs& w, const Epoch_ms& t);
