// Ordering of the satellite tables and satellite lists for output, and the
// fold of the GLONASS code-division signals into the GLONASS tables.
#include "rinex_obs/Sat_type.h"

#include <cstdint>
#include <utility>

#include "stores/VLX_objects.h"

void sortSatelliteBlock(SV_data* table, int count, bool bySlot) {
    auto key = [bySlot](const SV_data& r) {
        return static_cast<int32_t>(bySlot ? r.glo_slot : r.SV_num);
    };
    // An empty record (key 0) never moves, so it splits the table into runs
    // that are each ordered by key, equal keys keeping their order (what a
    // bubble sort of adjacent non-empty records gives). Insertion by
    // adjacent swaps gives that same order and takes one comparison per
    // record when a run is ordered already, as it usually is.
    uint64_t* written = written_marks_of(table);
    for (int i = 1; i < count; ++i)
        for (int j = i; j > 0; --j) {
            const int32_t a = key(table[j - 1]);
            const int32_t b = key(table[j]);
            if (a == 0 || b == 0 || a <= b) break;
            std::swap(table[j - 1], table[j]);
            if (written != nullptr && j < 64) *written |= uint64_t{3} << (j - 1);
        }
}

void sort_SV_arr() {
    for (const Sat_system& s : SAT_SYSTEM) sortSatelliteBlock(s.table, s.records, s.by_slot);
}

namespace {

// Ordering of the first m entries of a satellite-number row; zero entries
// stay where they are.
// Same order as the satellite tables: runs between zeros, by insertion.
void sort_row(uint32_t* row, int m) {
    for (int i = 1; i < m; ++i)
        for (int j = i; j > 0; --j) {
            const int32_t a = static_cast<int32_t>(row[j - 1]);
            const int32_t b = static_cast<int32_t>(row[j]);
            if (a == 0 || b == 0 || a <= b) break;
            std::swap(row[j - 1], row[j]);
        }
}

}  // namespace

void sort_SV_num() {
    for (const Sat_system& s : SAT_SYSTEM)
        if (s.band_sorted)
            for (int r = 0; r < 6; ++r) sort_row(s.bands + r * s.band_stride, s.band_used);
}

namespace {

// Which code-division signal group lands in which GLONASS group; the
// slots of SV_data follow the same numbering. L3 is the one signal that
// both kinds of entry carry (band 5 of each): for a satellite whose
// code-division entry carries it in the file, the fold is its only source.
struct GloCdmaFold {
    int glo_group;
    int cdma_group;
    bool l3;
};
constexpr GloCdmaFold GLO_CDMA_FOLD[3] = {{GLO_L3_SLOT, GLO_L3_SLOT, true}, {5, 0, false}, {7, 3, false}};

// A code-division group holds something when the signal inventory gave it
// a code, that is when some code-division satellite has the signal.
bool cdma_group_holds(int g) {
    for (int e = 0; e < 5; ++e)
        if (!GLCDMA_OBS_Arr[5 * g + e].empty()) return true;
    return false;
}

// The slots that a GLONASS record with the epoch's own slot stands for.
void slots_of_glonass_records(bool (&slotted)[GLO_CDMA_SLOTS]) {
    for (bool& b : slotted) b = false;
    for (const SV_data& g : GLO_SVs)
        if (g.slot_given && g.glo_slot < GLO_CDMA_SLOTS) slotted[g.glo_slot] = true;
}

// The slot that a code-division record is numbered by: the low byte of its
// satellite number read as a signed 8-bit value; -1 for a negative one,
// which no slot equals.
int slot_of_cdma_record(const SV_data& c) {
    const uint32_t b = c.SV_num & 0xFF;
    return b < GLO_CDMA_SLOTS ? static_cast<int>(b) : -1;
}

}  // namespace

void fold_GLCDMA_observations() {
    // A code-division record belongs to the GLONASS record whose slot is
    // its slot_of_cdma_record (a record without a known slot has none);
    // when several match, the last one wins. So the last record of each
    // slot is all that is needed (this runs on every message of the pass).
    int last_of_slot[GLO_CDMA_SLOTS];
    for (int& j : last_of_slot) j = -1;
    for (int j = 0; j < GLCDMA_FOLDED_RECORDS; ++j) {
        const int b = slot_of_cdma_record(GLCDMA_SVs[j]);
        if (b >= 0) last_of_slot[b] = j;
    }
    for (int i = 0; i < GLO_SV_MAX; ++i) {
        SV_data& g = GLO_SVs[i];
        if (!g.slot_given || g.glo_slot >= GLO_CDMA_SLOTS) continue;
        const int j = last_of_slot[g.glo_slot];
        for (const GloCdmaFold& f : GLO_CDMA_FOLD) {
            const int t = f.glo_group, s = f.cdma_group;
            const bool holds = j >= 0 && slot_holds_data(GLCDMA_SVs[j], s);
            if (f.l3 && GLO_L3_FROM_CDMA[g.glo_slot]) {
                // The code-division entry alone: in an epoch without its
                // L3 the satellite's own band-5 values, from another
                // tracking channel, would be a jump in the series.
                if (!holds) {
                    mark_written(SV_written[SYS_GLO], i);
                    clear_slot(g, t);
                    continue;
                }
            } else if (!holds) {
                // Only a group that the code-division record holds data
                // in: an empty one would erase the satellite's
                // frequency-division values of that group.
                continue;
            }
            const SV_data& c = GLCDMA_SVs[j];
            mark_written(SV_written[SYS_GLO], i);
            copy_slot_values(g, t, c, s);
            constexpr uint32_t carried = SLOT_HAS_DATA | SLOT_VALUES;
            g.flags[t] = (g.flags[t] & ~carried) | (c.flags[s] & carried);
        }
    }
}

void note_glonass_l3_sources() {
    // The first pass clears the written marks after each epoch: a log
    // without code-division entries never gets past this test.
    if (!Enable_GLCDMA || SV_written[SYS_GLCDMA] == 0) return;
    bool slotted[GLO_CDMA_SLOTS];
    slots_of_glonass_records(slotted);
    for (int j = 0; j < GLCDMA_FOLDED_RECORDS; ++j) {
        const SV_data& c = GLCDMA_SVs[j];
        const int b = slot_of_cdma_record(c);
        if (b >= 0 && slotted[b] && (c.flags[GLO_L3_SLOT] & SLOT_HAS_DATA)) GLO_L3_FROM_CDMA[b] = true;
    }
}

int glcdma_entries_without_glonass_entry() {
    if (!Enable_GLCDMA || !Enable_GLO || SV_written[SYS_GLCDMA] == 0) return 0;
    bool slotted[GLO_CDMA_SLOTS];
    slots_of_glonass_records(slotted);
    int n = 0;
    for (int j = 0; j < GLCDMA_FOLDED_RECORDS; ++j) {
        const SV_data& c = GLCDMA_SVs[j];
        if (c.SV_num == 0) continue;
        bool holds = false;
        for (const GloCdmaFold& f : GLO_CDMA_FOLD) holds = holds || slot_holds_data(c, f.cdma_group);
        const int b = slot_of_cdma_record(c);
        if (holds && (b < 0 || !slotted[b])) ++n;
    }
    return n;
}

void add_GLCDMAtoGLO() {
    // Only the groups that hold something are folded: an empty one would
    // erase the frequency-division codes and satellites that the GLONASS
    // group holds (band 5 shares its group).
    for (const GloCdmaFold& f : GLO_CDMA_FOLD) {
        if (!cdma_group_holds(f.cdma_group)) continue;
        for (int e = 0; e < 5; ++e) GLO_OBS_Arr[5 * f.glo_group + e] = GLCDMA_OBS_Arr[5 * f.cdma_group + e];
        for (int k = 0; k < 32; ++k) GLO_SAT_NUM_SYS[f.glo_group][k] = GLCDMA_SAT_NUM_SYS[f.cdma_group][k];
    }
    fold_GLCDMA_observations();
    int n = 0;
    for (int e = 0; e < OBS_TYPES; ++e)
        if (!GLO_OBS_Arr[e].empty()) ++n;
    SYS_OBS_NUM[SYS_GLO] = n;
}
