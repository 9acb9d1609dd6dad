// Raw message records: one fixed byte array per message identifier, holding
// the body of the last message of that identifier as the reader stored it.
// The decoders read their fields in place (little-endian). A record keeps
// its contents for the whole run; nothing clears it between epochs (which
// of them the epoch being read gave is noted apart, below).
#pragma once

#include <cstdint>

// Item lists of 16-bit values (capacity 368: 180 items, checksum and
// separator at 360/361, item count at 364 where the record has one).
extern unsigned char zero_d[368], one_d[368], two_d[368], three_d[368], five_d[368], l_d[368];
extern unsigned char one_r[368], two_r[368], three_r[368], five_r[368], l_r[368];
extern unsigned char c1[368], c2[368], c3[368];
extern unsigned char c5[368], cc[368], cl[368], cr[368];  // no count
extern unsigned char TC[362];                             // no count

// Item lists of 32-bit values (capacity 728: 180 items, checksum and
// separator at 720/721, count at 724).
extern unsigned char rx[728], rc[728], cp[728], one_p[728], two_p[728], three_p[728], five_p[728],
    l_p[728], DC[728], DX[728];

// Item lists of 8-bit values (capacity 188: 180 items, checksum and
// separator at 180/181, count at 184); "EL" has no count.
extern unsigned char CE[188], one_E[188], two_E[188], three_E[188], five_E[188], l_E[188], SI[188];
extern unsigned char EL[182];
extern unsigned char NN[32];  // 24 slot bytes, checksum/separator at 24/25, count at 28

// Satellite list: system code of entry i at i, satellite number at 180+i,
// checksum/separator at 360/361, entry count at 364.
extern unsigned char SX[368];

// Signal-flag lists: item i in the low two bytes of the 4-byte slot at 4i
// (360 slots), checksum/separator at 1440/1441.
extern unsigned char FC[1444], F1[1444], F2[1444], F3[1444], F5[1444], Fl[1444];

// Whole bodies (body with checksum, then the separator).
extern unsigned char RT[6];  // "~~": receiver time of day, ms, in bytes 0-3
extern unsigned char AI[108], CA[300], CU[25], CI[40], DP[19], DO[18], EN[150], EA[300], EU[41];
extern unsigned char IA[300], UO[25], IO[40], II[40], IE[425], IU[25], NA[300], NU[28], PV[47];
extern unsigned char QU[25], QI[40], RD[7], ST[7], TO[18], WA[300];

// Other layouts.
extern unsigned char JP[87], TD[300], MF[16], PM[4108], EV[107], SS[183], SE[7];

// Fixed-layout ephemeris and time messages; the stored length L sits inside
// the record (GE/QE at 180, CN at 164, NE at 104, WE at 76, WU at 36).
extern unsigned char GE[184], QE[184], CN[168], NE[108], WE[80], WU[40];

// The observation messages of the epoch being read: which of them arrived
// since the epoch opened, and how many whole items each carried (for "TO",
// bytes). A record whose message has not arrived in the epoch still holds
// an earlier epoch's body, and so do its items beyond the count: no value
// of the epoch may come from them. The reader notes every arrival; each
// pass starts the notes afresh where an epoch opens and after it ends.
enum Epoch_message : uint8_t {
    EM_SX, EM_NN, EM_TO,
    EM_FC, EM_F1, EM_F2, EM_F3, EM_F5, EM_Fl,
    EM_rc, EM_rx, EM_1r, EM_2r, EM_3r, EM_5r, EM_lr,
    EM_DX, EM_DC, EM_0d, EM_1d, EM_2d, EM_3d, EM_5d, EM_ld,
    EM_cp, EM_1p, EM_2p, EM_3p, EM_5p, EM_lp,
    EM_CE, EM_1E, EM_2E, EM_3E, EM_5E, EM_lE,
    EPOCH_MESSAGES
};
static_assert(EPOCH_MESSAGES <= 64, "one bit per message");
extern uint64_t Epoch_arrived;                     // bit m: message m arrived in the epoch
extern uint16_t Epoch_items[EPOCH_MESSAGES];       // what it carried; read only while its bit is set
// The satellite list and the GLONASS slots in force. A receiver may send
// "SX" and "NN" only when they change: each list holds from its arrival
// until the next one of the same pass, over the epochs without one. Its
// body stays in the raw record (only another message of its identifier
// overwrites it); its whole entries are kept here, as the record's count
// also names entries of a message cut short. Each pass starts without
// any (the records still hold the other pass's last lists).
struct List_in_force {
    bool given;        // one has arrived in this pass
    uint16_t entries;  // its whole entries ("NN": slot bytes)
};
extern List_in_force SX_in_force, NN_in_force;
inline void clear_lists_in_force() { SX_in_force = NN_in_force = List_in_force{}; }

inline void note_arrival(int m, uint32_t items) {
    Epoch_arrived |= uint64_t{1} << m;
    Epoch_items[m] = static_cast<uint16_t>(items > 0xFFFF ? 0xFFFF : items);
    if (m == EM_SX) SX_in_force = {true, Epoch_items[m]};
    if (m == EM_NN) NN_in_force = {true, Epoch_items[m]};
}
inline bool arrived(int m) { return (Epoch_arrived >> m) & 1; }
// The items message m carried in the epoch, 0 when it did not arrive.
inline uint32_t arrived_items(int m) { return arrived(m) ? Epoch_items[m] : 0; }
inline void clear_arrivals() { Epoch_arrived = 0; }

// Scratch buffer for bodies that are skipped or overflow their record.
constexpr int SCRATCH_SIZE = 10000;
extern unsigned char buf[SCRATCH_SIZE];

// Receiver time of day (ms) of the last "~~" message read in either pass.
extern uint32_t time_tag;
// Number of "PM" messages read; reset at the start of the second pass.
extern uint32_t count_PM;

// Every record, "~~" time and "PM" count as at start-up (part of
// reset_stores).
void reset_message_records();
