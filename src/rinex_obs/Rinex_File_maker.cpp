// The observation pass: the second pass over the log. It frames the
// epochs, has each one decoded into the satellite tables, and writes one
// record per epoch that the file holds (epoch_fate: on the requested
// grid from the first written epoch, after the last written one, and
// placed by a satellite list that fits it), the header just before the
// first record. A GLONASS satellite without a known slot gets no line
// (nor the code-division entries of its slot).
// The pass ends with one line that counts what it left out.
#include "rinex_obs/Rinex_File_maker.h"

#include <cstdint>
#include <iostream>
#include <string>

#include "decode/Decode_OBS.h"
#include "decode/Decode_func.h"
#include "decode/VLX_decode.h"
#include "decode/VLX_reader.h"
#include "decode/le_read.h"
#include "rinex_obs/Rin_ODF_Data_record.h"
#include "rinex_obs/Rin_hwriter.h"
#include "rinex_obs/Sat_type.h"
#include "stores/Sat_type.h"
#include "stores/VLX_msgs.h"
#include "stores/VLX_objects.h"

namespace {

// The fold of the code-division signals into the GLONASS tables, run on
// every decoded epoch before it is sorted. (The GLONASS code completion is
// decode_OBS's: every header and record follows a decoded epoch.)
void fold_glonass() {
    if (Enable_GLCDMA) add_GLCDMAtoGLO();
}

// The decoders of an epoch that ends: the GLONASS slots of its satellite
// list, every observation decoder and the receiver clock offset.
void decode_epoch() {
    decode_NN();
    decode_OBS();
    decode_TO();
}

// What the pass left out of the file, by cause.
struct Left_out {
    long unlisted;   // epochs without a satellite list in force that fits them
    long glonass;    // GLONASS satellite lines without a known slot
    long not_after;  // epochs at or before the last written (repeated or out of order)
    long cdma;       // code-division entries without a GLONASS entry of their slot
};

// One line at the end of the pass when anything was left out.
void report_left_out(const Left_out& n) {
    if (n.unlisted == 0 && n.glonass == 0 && n.not_after == 0 && n.cdma == 0) return;
    std::cout << "Left out of the observation file: epochs without a satellite list that fits them (\"SX\") "
              << n.unlisted << ", GLONASS satellite lines without a known slot (\"NN\") " << n.glonass
              << ", epochs not after the last written " << n.not_after
              << ", GLONASS code-division entries without a frequency-division entry of their slot " << n.cdma
              << std::endl;
}

}  // namespace

int ObservationFileMaker(std::ofstream& obs, FILE* log) {
    const uint32_t interval_ms = requested_interval_ms(INTERVAL_Requested);

    count_PM = 0;
    wr_u32(RT, 0, 0);
    clear_arrivals();
    clear_lists_in_force();

    // The receiver time of the epoch being collected, from the day that the
    // first pass found for the log's first epoch (the first epochs of a log
    // may come before its first receiver date).
    const Epoch_ms first_day = {Epoch_log_first.day, 0, Epoch_log_first.dated};
    Pass_clock clock = {first_day, first_day, false, false, 0};
    const Epoch_ms& epoch_time = clock.epoch;
    // A "TD" before the first "~~" ends the records read so far as any
    // epoch end does: they are decoded and sorted; as they stand in no
    // epoch, nothing of them is placed, and they are emptied.
    Epoch_frame frame = {true, false, false, false, false, false};
    Written_epochs written = {};
    Left_out left = {};
    // The first epoch to be written, ended by its "TD", waits in the tables
    // for the header until the next "~~" (or the end of the log): the
    // messages up to there still give the header its values.
    bool held = false;
    Epoch_ms held_time = {};

    // The record of an epoch, the header first when none is written yet.
    auto write_epoch = [&](const Epoch_ms& t) {
        epoch_fields(t, RCV_date);  // also the header's first observation time
        if (!END_flag) {
            float header_interval = file_interval();
            Add_OBS_File_heading(obs, header_interval);
        }
        left.glonass += unslotted_glonass_lines();
        left.cdma += glcdma_entries_without_glonass_entry();
        Add_data_record(obs, Epoch_flag);
        note_written(written, t);
    };
    // An epoch that has ended, decoded and sorted: written, held for the
    // header (`header_now`: not at a "~~"), or left out; then its tables
    // are emptied unless held.
    auto epoch_ended = [&](const Epoch_ms& t, bool header_now) {
        switch (epoch_fate(written, t, interval_ms)) {
            case EPOCH_WRITTEN:
                if (!END_flag && !header_now) {
                    held = true;
                    held_time = t;
                    return;
                }
                write_epoch(t);
                break;
            case EPOCH_UNLISTED: ++left.unlisted; break;
            case EPOCH_NOT_AFTER: ++left.not_after; break;
            case EPOCH_OFF_GRID: break;
        }
        clear_satellite_tables(CLEAR_EPOCH);
    };
    auto write_held = [&]() {
        write_epoch(held_time);
        held = false;
        clear_satellite_tables(CLEAR_EPOCH);
    };

    // The code-division fold depends only on the tables, and applying it
    // twice in a row changes nothing (it writes fields that it does not
    // read). So it runs again only after something may have changed the
    // tables: a decoder, an epoch close, a sort, a clear or the header.
    // Most messages do none of that.
    bool fold_due = true;

    while (!std::feof(log) && !std::ferror(log)) {  // a read error ends the pass too
        std::string id = VLXFileReader(log);
        const Epoch_step step = frame_epoch(frame, id);
        // A date held for the epoch being read: before this message ends it.
        if (step.settled && !step.opened) pass_clock_settle(clock);
        // An epoch is decoded once, where it ends. A repeated "TD" ends
        // nothing new: its epoch is decoded already (and sorted, or written
        // and cleared), and decoding it again into sorted records would
        // hand items to the wrong satellites.
        if (step.closed) {
            decode_epoch();
            fold_due = true;
        }

        // An epoch held for the header must not be emptied by a
        // receiver-name message.
        Epoch_held = held;
        if (decode_vlx(id)) fold_due = true;
        Epoch_held = false;
        if (step.dated || step.held) decode_RD();
        if (step.dated) pass_clock_date(clock);
        if (step.held) pass_clock_hold(clock);

        // The time of the epoch that ends at this message: a "~~" ends the
        // epoch opened by the previous "~~", a "TD" the current one.
        const Epoch_ms ended_epoch_time = epoch_time;
        if (step.opened) {
            pass_clock_tick(clock, rd_u32(RT, 0));
            // A date sent before the epoch's time dates the epoch it opens.
            if (step.settled) pass_clock_settle(clock);
        }

        if (obs.is_open()) {
            if (fold_due) {
                fold_glonass();
                fold_due = false;
            }
            if (step.closed) sort_SV_arr();
            const bool header_now = held && step.opened;  // a held epoch is closed: no "~~" closes another
            if (step.closed || header_now) fold_due = true;  // tables reordered or cleared
            if (header_now)
                write_held();
            else if (step.closed && frame.started)
                epoch_ended(ended_epoch_time, step.opened);
            else if (step.closed)  // before the first "~~": no epoch, nothing to keep
                clear_satellite_tables(CLEAR_EPOCH);
        }
        // A new epoch starts with nothing arrived; so does the time after
        // an epoch's end, and before the first epoch, which belong to none.
        if (step.opened || step.end || !frame.started) clear_arrivals();
    }

    // The end of the log ends the epoch still open (the last epoch of a log
    // without a closing "TD"), as a "~~" would, and brings the header of an
    // epoch held for it.
    const bool ended_at_log_end = frame_log_end(frame);
    if (!obs.is_open() || !frame.started) return 1;  // no epoch: no header either
    if (held) {
        // Ended by "TD", decoded and sorted there; the fold runs once more
        // on the sorted tables, as at a next "~~".
        if (fold_due) fold_glonass();
        write_held();
    } else if (ended_at_log_end) {
        decode_epoch();
        fold_glonass();
        sort_SV_arr();
        epoch_ended(epoch_time, true);
    }
    report_left_out(left);
    return 1;
}
