// Ordering of the satellite tables and satellite lists for output, and the
// fold of the GLONASS code-division signals into the GLONASS tables.
#pragma once

#include "stores/Sat_type.h"

// Orders the records of every satellite table that the epoch record reads
// (`records` of the systems table) by satellite key: the satellite number,
// for GLONASS the slot. The epoch record counts the satellites
// (countSatelliteBlock of Rin_ODF_Data_record).
void sort_SV_arr();
void sortSatelliteBlock(SV_data* table, int count, bool bySlot);
// Orders the used entries of band-list rows 0..5 of the systems whose
// lists are ordered.
void sort_SV_num();
// The GLONASS code-division codes, satellite lists and observations
// folded into the GLONASS tables.
void add_GLCDMAtoGLO();
// Its observations alone: each code-division record's groups that hold
// data, copied into the GLONASS record of the same slot; the L3 of a
// satellite noted in GLO_L3_FROM_CDMA is its code-division entry's or
// blank.
void fold_GLCDMA_observations();
// First pass, for an epoch that the file keeps (its signal flags decoded):
// notes the slots whose code-division entry carries L3 and has a GLONASS
// entry with the epoch's own slot to be folded into.
void note_glonass_l3_sources();
// The code-division entries of the epoch that hold data to fold but have
// no GLONASS entry with the epoch's own slot to fold it into (0 while
// GLONASS or its code division is left out).
int glcdma_entries_without_glonass_entry();
