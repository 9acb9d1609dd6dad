// Observation files of simulator logs from which messages were taken out,
// as a receiver that logs some messages at a lower rate, or loses one now
// and then, writes them: every value of every epoch is the value of the
// whole log or blank, and blank exactly where the epoch's own message (or
// the "rx" or "DX" that the value builds on) was missing. The satellite
// list ("SX") and the GLONASS slots ("NN") hold until the next ones: an
// epoch without its own list is written by the list before when that is
// the same, and left out (and counted) when there is none before it; so is
// a GLONASS line without its slot list (nor its code-division entry). An epoch without its own clock
// offset shows 0. A log cut inside its last epoch writes that epoch with
// what arrived. A log that sends its lists only when they change gives the
// file of one that sends them in every epoch; the epochs before its first
// list are left out, and the file starts at the first written one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/converter_run.h"
#include "support/files.h"
#include "support/log_walk.h"
#include "support/rinex_text.h"
#include "support/run_command.h"
#include "vlxlog/vlx_builder.h"

#ifndef VLXSIM_BIN
#define VLXSIM_BIN ""
#endif

namespace {

constexpr int EPOCHS = 20;

// A simulator log of every system, one epoch a second.
std::string simulated_log(const std::string& systems) {
    return convrun::simulated_log(
        {"--epochs", std::to_string(EPOCHS), "--systems", systems, "--seed", "7", "--start", "2024-03-15 10:00:00"});
}

struct Converted {
    rnxtext::ObsFile obs;
    std::string out;  // standard output
};

// The converter on a log, in a directory of its own.
Converted convert(const std::string& log) {
    const std::string dir = testfiles::temp_dir();
    const runcmd::Result r = convrun::convert_in(dir, log, {}, "log.vlx");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    Converted run;
    run.out = r.out;
    run.obs = rnxtext::read_obs(convrun::obs_file_in(dir));
    EXPECT_EQ(run.obs.error, "");
    return run;
}

// The log less the messages `id` of the epochs for which `missing` holds.
std::string without(const std::string& log, const std::string& id, const std::function<bool(int)>& missing) {
    return logwalk::without(log, [&](int epoch, const logwalk::Msg& m) { return m.id == id && missing(epoch); });
}

// The signal band (the band index of the messages that carry it, 0 C/A to
// 5 band l) of an observation type: its letter and attribute per system.
// The GLONASS code-division signals come from the code-division entries'
// bands 0 (4X) and 3 (6X); 3X is band 5 of either kind.
int band_of(char sys, const std::string& type) {
    struct Row {
        char sys;
        const char* codes[6];
    };
    static const Row rows[] = {
        {'G', {"1C", "1W", "2W", "2X", "5X", "1X"}},
        {'R', {"1C 4X", "1P", "2P", "2C 6X", "3X", ""}},
        {'E', {"1X", "8X", "7X", "6X", "5X", ""}},
        {'J', {"1C", "1W", "6Z", "2X", "5X", "1X"}},
        {'C', {"2I", "8X", "7I 7D 7Z", "6I", "5X", "1X"}},
        {'I', {"9A", "", "", "", "5A", "1X"}},
        {'S', {"1C", "", "", "", "5I 5X", ""}},
    };
    const std::string code = type.substr(1);
    for (const Row& r : rows)
        if (r.sys == sys)
            for (int b = 0; b < 6; ++b)
                if (std::string(r.codes[b]).find(code) != std::string::npos) return b;
    return -1;
}

// Whether an observation (band, kind C, L, D or S) needs the message `id`
// of its epoch, and is blank without it.
bool needs(const std::string& id, int band, char kind) {
    if (id == "rx") return kind == 'L' || (kind == 'C' && band > 0);  // the C/A range is "rc"'s then
    if (id == "DX") return kind == 'D' && band > 0;                   // the C/A Doppler is "DC"'s then
    struct Gives {
        const char* id;
        int band;
        char kind;  // '*': a signal flag, which every value of its band needs
    };
    static const Gives gives[] = {{"FC", 0, '*'}, {"CE", 0, 'S'}, {"1d", 1, 'D'}, {"2p", 2, 'L'},
                                  {"3E", 3, 'S'}, {"5r", 4, 'C'}};
    for (const Gives& g : gives)
        if (id == g.id) return band == g.band && (g.kind == '*' || kind == g.kind);
    return false;
}

struct Instant_less {
    bool operator()(const rnxtext::Instant& a, const rnxtext::Instant& b) const {
        return a.sec != b.sec ? a.sec < b.sec : a.frac < b.frac;
    }
};

std::map<rnxtext::Instant, const rnxtext::ObsEpoch*, Instant_less> by_time(const rnxtext::ObsFile& f) {
    std::map<rnxtext::Instant, const rnxtext::ObsEpoch*, Instant_less> m;
    for (const rnxtext::ObsEpoch& e : f.epochs) m[e.time] = &e;
    return m;
}

bool same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }
// The same satellites with the same values (blanks alike).
bool same_epoch(const rnxtext::ObsEpoch& a, const rnxtext::ObsEpoch& b) {
    if (a.values.size() != b.values.size() || !same(a.clock, b.clock)) return false;
    for (const auto& [sat, values] : a.values) {
        const auto it = b.values.find(sat);
        if (it == b.values.end() || it->second.size() != values.size()) return false;
        for (size_t j = 0; j < values.size(); ++j)
            if (!same(values[j], it->second[j])) return false;
    }
    return true;
}

// The line that counts what the run left out, "" when it wrote none.
std::string left_out_line(const std::string& out) {
    for (const std::string& l : testfiles::lines_of(out))
        if (l.rfind("Left out of the observation file: ", 0) == 0) return l;
    return "";
}
std::string left_out(long epochs, long glonass, long cdma = 0) {
    return "Left out of the observation file: epochs without a satellite list that fits them (\"SX\") " +
           std::to_string(epochs) + ", GLONASS satellite lines without a known slot (\"NN\") " +
           std::to_string(glonass) + ", epochs not after the last written 0" +
           ", GLONASS code-division entries without a frequency-division entry of their slot " + std::to_string(cdma);
}

// The GLONASS lines of an epoch that hold code-division signals of their
// own (L1OC 4X, L2OC 6X): the satellites with a code-division entry.
long code_division_lines(const rnxtext::ObsFile& f, const rnxtext::ObsEpoch& e) {
    const auto types = f.types.find('R');
    if (types == f.types.end()) return 0;
    long n = 0;
    for (const auto& [sat, values] : e.values) {
        if (sat[0] != 'R') continue;
        bool cdma = false;
        for (size_t j = 0; j < values.size() && j < types->second.size(); ++j) {
            const std::string attr = types->second[j].substr(1);
            cdma = cdma || ((attr == "4X" || attr == "6X") && !std::isnan(values[j]));
        }
        n += cdma ? 1 : 0;
    }
    return n;
}

// The body of the message `id` of each epoch ("" where the epoch has none).
std::vector<std::string> bodies_by_epoch(const std::string& log, const std::string& id) {
    std::vector<logwalk::Msg> msgs;
    std::string err;
    EXPECT_TRUE(logwalk::walk(log, &msgs, &err)) << err;
    std::vector<std::string> bodies;
    for (const logwalk::Msg& m : msgs) {
        if (m.id == "~~") bodies.emplace_back();
        if (m.id == id && !bodies.empty()) bodies.back() = m.body;
    }
    return bodies;
}

}  // namespace

TEST(ObsMissingMessages, EveryValueTheWholeLogsOrBlankWhereItsMessageWasMissing) {
    if (std::string(VLXSIM_BIN).empty()) GTEST_SKIP() << "simulator not built";
    const std::string log = simulated_log("GREJCIS");
    const Converted whole = convert(log);
    ASSERT_EQ(whole.obs.epochs.size(), static_cast<size_t>(EPOCHS));
    EXPECT_EQ(left_out_line(whole.out), "");
    // With "DX" missing the C/A Doppler is that of "DC", as in a log
    // without any "0d".
    const Converted without_0d = convert(without(log, "0d", [](int) { return true; }));

    struct Case {
        const char* id;
        int single;  // the one epoch without the message; -1: all but every fifth
    };
    const Case cases[] = {
        {"CE", -1}, {"1d", -1}, {"rx", -1}, {"2p", -1}, {"DX", -1}, {"FC", -1}, {"5r", -1}, {"SX", -1},
        {"NN", -1}, {"TO", -1}, {"rx", 7},  {"CE", 12}, {"3E", 0},  {"SX", 9},  {"NN", 4},  {"TO", 19},
        {"SX", 0},  {"NN", 0},
    };
    for (const Case& c : cases) {
        const std::string id = c.id;
        SCOPED_TRACE(id + (c.single < 0 ? " in every fifth epoch only" : " missing in epoch " +
                                                                             std::to_string(c.single)));
        auto missing = [&c](int epoch) { return c.single < 0 ? epoch % 5 != 0 : epoch == c.single; };
        // A list taken out is lost where the list before it differs, or
        // where none came before it. (Where the one before has as many
        // entries, its loss could not be told: such a log tests nothing.)
        std::vector<bool> lost(whole.obs.epochs.size(), false);
        if (id == "SX" || id == "NN") {
            const std::vector<std::string> own = bodies_by_epoch(log, id);
            ASSERT_EQ(own.size(), lost.size());
            const std::string* in_force = nullptr;
            for (size_t k = 0; k < own.size(); ++k) {
                if (!missing(static_cast<int>(k))) {
                    in_force = &own[k];
                    continue;
                }
                lost[k] = in_force == nullptr || *in_force != own[k];
                ASSERT_TRUE(in_force == nullptr || in_force->size() != own[k].size() || *in_force == own[k])
                    << "epoch " << k;
            }
        }
        const Converted thinned = convert(without(log, id, missing));
        EXPECT_EQ(thinned.obs.types, whole.obs.types);  // the header's types are those the log shows
        const Converted& reference = id == "DX" ? without_0d : whole;
        const auto thinned_at = by_time(thinned.obs);
        const auto reference_at = by_time(reference.obs);
        long epochs_left = 0, glonass_left = 0, cdma_left = 0;
        size_t written = 0;
        for (size_t k = 0; k < whole.obs.epochs.size(); ++k) {
            const rnxtext::ObsEpoch& w = whole.obs.epochs[k];
            const bool gone = missing(static_cast<int>(k));
            const auto t_it = thinned_at.find(w.time);
            if (id == "SX" && lost[k]) {
                EXPECT_EQ(t_it, thinned_at.end()) << "epoch " << k;
                ++epochs_left;
                continue;
            }
            ASSERT_NE(t_it, thinned_at.end()) << "epoch " << k;
            ++written;
            const rnxtext::ObsEpoch& t = *t_it->second;
            const rnxtext::ObsEpoch& r = gone ? *reference_at.at(w.time) : w;
            EXPECT_TRUE(same(t.clock, id == "TO" && gone ? 0.0 : w.clock)) << "epoch " << k;
            for (const auto& [sat, values] : t.values) {
                EXPECT_TRUE(w.values.count(sat)) << sat << " in epoch " << k;
                bool any = false;
                for (double v : values) any = any || !std::isnan(v);
                EXPECT_TRUE(any) << sat << " has a line of blanks in epoch " << k;
            }
            // Without the epoch's slots, the code-division entries have
            // no GLONASS line to go to either.
            if (id == "NN" && lost[k]) cdma_left += code_division_lines(whole.obs, w);
            for (const auto& [sat, values] : w.values) {
                if (id == "NN" && lost[k] && sat[0] == 'R') {
                    EXPECT_FALSE(t.values.count(sat)) << sat << " in epoch " << k;
                    ++glonass_left;
                    continue;
                }
                const std::vector<std::string>& types = whole.obs.types.at(sat[0]);
                const auto line = t.values.find(sat);
                for (size_t j = 0; j < types.size(); ++j) {
                    const bool blank = gone && needs(id, band_of(sat[0], types[j]), types[j][0]);
                    const double want = blank ? rnxtext::NONE : rnxtext::obs_value(r, sat, static_cast<int>(j));
                    const double got = line == t.values.end() ? rnxtext::NONE : line->second[j];
                    EXPECT_TRUE(same(got, want))
                        << sat << " " << types[j] << " in epoch " << k << ": " << got << " instead of " << want;
                }
            }
        }
        EXPECT_EQ(thinned.obs.epochs.size(), written);
        EXPECT_EQ(left_out_line(thinned.out),
                  epochs_left + glonass_left + cdma_left == 0 ? "" : left_out(epochs_left, glonass_left, cdma_left));
    }
}

// The log ends inside the last epoch's C/A strengths: that epoch holds the
// strengths of the satellites whose items came whole and nothing of the
// messages that never came; the epochs before it are those of the whole log.
TEST(ObsMissingMessages, LogCutInsideItsLastEpoch) {
    if (std::string(VLXSIM_BIN).empty()) GTEST_SKIP() << "simulator not built";
    const std::string log = simulated_log("G");
    std::vector<logwalk::Msg> msgs;
    std::string err;
    ASSERT_TRUE(logwalk::walk(log, &msgs, &err)) << err;
    size_t last = 0;
    for (size_t i = 0; i < msgs.size(); ++i)
        if (msgs[i].id == "~~") last = i;
    std::vector<std::string> listed;  // the satellites of the last epoch, in list order
    size_t cut = 0;
    for (size_t i = last; i < msgs.size(); ++i) {
        if (msgs[i].id == "SX")
            for (size_t e = 0; e + 1 < msgs[i].body.size(); e += 2) {
                char name[8];
                std::snprintf(name, sizeof name, "G%02u", logwalk::u8_at(msgs[i].body, e + 1));
                listed.push_back(name);
            }
        if (msgs[i].id == "CE" && cut == 0) cut = msgs[i].at + 5 + 3;  // three strengths came
    }
    ASSERT_GT(listed.size(), 3u);
    ASSERT_GT(cut, 0u);

    const Converted whole = convert(log);
    const Converted cut_run = convert(log.substr(0, cut));
    ASSERT_EQ(cut_run.obs.epochs.size(), whole.obs.epochs.size());
    EXPECT_EQ(left_out_line(cut_run.out), "");
    for (size_t k = 0; k + 1 < whole.obs.epochs.size(); ++k)
        EXPECT_TRUE(same_epoch(cut_run.obs.epochs[k], whole.obs.epochs[k])) << "epoch " << k;
    const rnxtext::ObsEpoch& w = whole.obs.epochs.back();
    const rnxtext::ObsEpoch& t = cut_run.obs.epochs.back();
    EXPECT_EQ(t.values.size(), w.values.size());
    const std::vector<std::string>& types = whole.obs.types.at('G');
    for (size_t e = 0; e < listed.size(); ++e) {
        const std::string& sat = listed[e];
        ASSERT_TRUE(t.values.count(sat)) << sat;
        for (size_t j = 0; j < types.size(); ++j) {
            // After "CE" come the other strengths; "CE" itself came for
            // the first three satellites.
            const bool strength = types[j][0] == 'S';
            const bool blank = strength && (band_of('G', types[j]) > 0 || e >= 3);
            const double want = blank ? rnxtext::NONE : w.values.at(sat)[j];
            EXPECT_TRUE(same(t.values.at(sat)[j], want)) << sat << " " << types[j];
        }
    }
}

// A receiver set to send its satellite list and GLONASS slots only when
// they change: over two and a half hours of every system, every epoch is
// written, and the observation file is byte for byte that of the log that
// sends both lists in every epoch, in every version.
TEST(ObsMissingMessages, ListsSentOnlyWhenTheyChange) {
    if (std::string(VLXSIM_BIN).empty()) GTEST_SKIP() << "simulator not built";
    const std::string log =
        convrun::simulated_log({"--epochs", "300", "--interval", "30", "--seed", "3", "--start", "2024-03-15 10:00:00"});
    ASSERT_FALSE(log.empty());
    // Each list kept only where it differs from the one before.
    std::string last_sx, last_nn;
    long kept_sx = 0, kept_nn = 0;
    const std::string thinned = logwalk::without(log, [&](int, const logwalk::Msg& m) {
        std::string* last = m.id == "SX" ? &last_sx : m.id == "NN" ? &last_nn : nullptr;
        if (last == nullptr) return false;
        if (*last == m.body && !last->empty()) return true;
        *last = m.body;
        ++(m.id == "SX" ? kept_sx : kept_nn);
        return false;
    });
    // The satellites change several times, but far from every epoch.
    EXPECT_GT(kept_sx, 3);
    EXPECT_LT(kept_sx, 150);
    EXPECT_GT(kept_nn, 1);
    EXPECT_LT(kept_nn, 150);

    const Converted every = convert(log), changes = convert(thinned);
    EXPECT_EQ(left_out_line(changes.out), "");
    ASSERT_EQ(changes.obs.epochs.size(), 300u);
    for (size_t k = 0; k < every.obs.epochs.size(); ++k)
        EXPECT_TRUE(same_epoch(changes.obs.epochs[k], every.obs.epochs[k])) << "epoch " << k;
    for (const char* version : {"3.05", "4.00", "4.01"})
        EXPECT_EQ(convrun::converted_obs(thinned, {"-rv", version}), convrun::converted_obs(log, {"-rv", version}))
            << version;
}

// The first epochs of a log come before its first satellite list: they are
// left out and counted, and the file starts at the first epoch written:
// its TIME OF FIRST OBS, the origin of the "-p" grid and the start time of
// the long names.
TEST(ObsMissingMessages, FirstEpochsBeforeAnyList) {
    if (std::string(VLXSIM_BIN).empty()) GTEST_SKIP() << "simulator not built";
    const std::string whole =
        convrun::simulated_log({"--epochs", "63", "--systems", "GR", "--seed", "5", "--start", "2024-03-15 10:00:58"});
    ASSERT_FALSE(whole.empty());
    // No list in the epochs of 10:00:58, 10:00:59 and 10:01:00.
    const std::string log = without(whole, "SX", [](int e) { return e < 3; });

    const Converted run = convert(log);
    EXPECT_EQ(left_out_line(run.out), left_out(3, 0));
    ASSERT_EQ(run.obs.epochs.size(), 60u);
    EXPECT_EQ(run.obs.epochs[0].time.sec, rnxtext::instant(2024, 3, 15, 10, 1, 1).sec);
    const std::string text = convrun::converted_obs(log);
    EXPECT_TRUE(
        convrun::has_lines(text, {"  2024     3    15    10     1    1.0000000     GPS         TIME OF FIRST OBS"}))
        << text.substr(0, 2000);

    // Every second epoch from the first written one.
    std::vector<std::string> times;
    for (const std::string& l : testfiles::lines_of(convrun::converted_obs(log, {"-p", "2"})))
        if (l.rfind("> ", 0) == 0) times.push_back(l.substr(13, 11));
    ASSERT_EQ(times.size(), 30u);
    EXPECT_EQ(std::vector<std::string>(times.begin(), times.begin() + 3),
              (std::vector<std::string>{"10 01  1.00", "10 01  3.00", "10 01  5.00"}));

    // The long names start at 10:01 and span the minute written.
    const std::string ln_dir = testfiles::temp_dir();
    const runcmd::Result ln = convrun::convert_in(ln_dir, log, {"-ln"});
    EXPECT_EQ(ln.status, 0) << ln.out << ln.err;
    EXPECT_TRUE(std::filesystem::exists(ln_dir + "/ZELK00USA_R_20240751001_01M_01S_MO.rnx")) << ln.out;
}
