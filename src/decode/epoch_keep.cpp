// Which ended epochs the observation file holds. RINEX epochs rise, the
// "-p" grid counts from the first written epoch, and an epoch whose
// observations no satellite list places has nothing to write.
#include "decode/epoch_keep.h"

#include "decode/Decode_OBS.h"
#include "decode/Decode_func.h"

Epoch_fate epoch_fate(const Written_epochs& w, const Epoch_ms& t, uint32_t interval_ms) {
    if (!on_grid(w.any, w.first.ms, t.ms, interval_ms)) return EPOCH_OFF_GRID;
    if (w.any && !epoch_after(t, w.last)) return EPOCH_NOT_AFTER;
    if (!epoch_list_fits()) return EPOCH_UNLISTED;
    return EPOCH_WRITTEN;
}

void note_written(Written_epochs& w, const Epoch_ms& t) {
    if (!w.any) w.first = t;
    w.last = t;
    w.any = true;
}
