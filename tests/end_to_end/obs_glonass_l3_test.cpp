// GLONASS L3 of simulator logs whose code-division entries come in some
// epochs only, as a receiver that loses or starts its code-division
// tracking writes them. Both entries of a satellite carry L3 (band 5), from
// two tracking channels with different phase ambiguities: a satellite whose
// code-division entry carries L3 takes it from that entry alone, blank in
// the epochs without it, never from its frequency-division entry in
// between. A satellite without code-division entries, and every satellite
// with -GC, keeps its own band-5 values. A code-division entry without the
// frequency-division entry of its slot has no line to go to and is counted.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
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

// Ten minutes at 1 Hz; R09 and R21 (both with code-division L1OC and L3OC,
// R21 also L2OC) are in view throughout.
constexpr int EPOCHS = 600;

std::string simulated_log() {
    return convrun::simulated_log(
        {"--epochs", std::to_string(EPOCHS), "--systems", "GR", "--seed", "1", "--start", "2024-03-15 10:00:00"});
}

struct Converted {
    rnxtext::ObsFile obs;
    std::string out;  // standard output
};

Converted convert(const std::string& log, const std::vector<std::string>& args = {}) {
    EXPECT_FALSE(log.empty());
    const std::string dir = testfiles::temp_dir();
    const runcmd::Result r = convrun::convert_in(dir, log, args, "log.vlx");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    Converted run;
    run.out = r.out;
    run.obs = rnxtext::read_obs(convrun::obs_file_in(dir));
    EXPECT_EQ(run.obs.error, "");
    EXPECT_EQ(run.obs.epochs.size(), static_cast<size_t>(EPOCHS));
    return run;
}

// The value of an observation type of a satellite in epoch k; NaN when
// blank or absent.
double value(const rnxtext::ObsFile& f, size_t k, const std::string& sat, const std::string& type) {
    return rnxtext::obs_value(f.epochs[k], sat, f.index(sat[0], type));
}

bool same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

int slot_of(const std::string& sat) { return std::stoi(sat.substr(1)); }

// GLONASS types that the code-division entries give: L3 (3X, which the
// frequency-division entries have too), L1OC (4X) and L2OC (6X).
bool code_division_type(const std::string& type) {
    const std::string a = type.substr(1);
    return a == "3X" || a == "4X" || a == "6X";
}

std::string left_out_line(const std::string& out) {
    for (const std::string& l : testfiles::lines_of(out))
        if (l.rfind("Left out of the observation file: ", 0) == 0) return l;
    return "";
}

}  // namespace

TEST(GlonassL3, FromTheCodeDivisionEntryAloneOrBlank) {
    if (std::string(VLXSIM_BIN).empty()) GTEST_SKIP() << "simulator not built";
    const std::string log = simulated_log();
    const Converted whole = convert(log);
    // The frequency-division entries' own L3, as -GC writes it.
    const Converted whole_gc = convert(log, {"-GC"});
    ASSERT_GE(whole.obs.index('R', "L4X"), 0);

    struct Case {
        const char* what;
        std::function<bool(int epoch, int slot)> gone;  // the code-division entry of the slot is taken out
        bool gc;                                        // converted with -GC
    };
    const Case cases[] = {
        {"code-division entries out of every third epoch", [](int k, int) { return k % 3 == 1; }, false},
        {"code-division tracking from epoch 200 on", [](int k, int) { return k < 200; }, false},
        {"R09 without code-division entries", [](int, int slot) { return slot == 9; }, false},
        {"code-division entries out of every third epoch, -GC", [](int k, int) { return k % 3 == 1; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string thinned_log = logwalk::without_entries(
            log, [&c](int k, const logwalk::Entry& e) { return e.sys == 9 && c.gone(k, e.slot); });
        const Converted thinned = convert(thinned_log, c.gc ? std::vector<std::string>{"-GC"} : std::vector<std::string>{});
        EXPECT_EQ(left_out_line(thinned.out), "");
        const rnxtext::ObsFile& reference = c.gc ? whole_gc.obs : whole.obs;
        ASSERT_EQ(thinned.obs.types, reference.types);
        long blanked = 0, own = 0;  // L3 values of the whole log that are blank here, or the satellite's own
        long wrong = 0;
        std::string first_wrong;
        for (size_t k = 0; k < thinned.obs.epochs.size(); ++k) {
            const rnxtext::ObsEpoch& e = thinned.obs.epochs[k];
            ASSERT_EQ(e.values.size(), reference.epochs[k].values.size()) << "epoch " << k;
            for (const auto& [sat, values] : reference.epochs[k].values) {
                const std::vector<std::string>& types = reference.types.at(sat[0]);
                bool never = sat[0] == 'R';  // no code-division entry of the satellite in the log
                for (int j = 0; never && j < EPOCHS; ++j) never = c.gone(j, slot_of(sat));
                const bool gone = !c.gc && sat[0] == 'R' && c.gone(static_cast<int>(k), slot_of(sat)) &&
                                  !std::isnan(value(whole.obs, k, sat, "C4X"));
                for (size_t t = 0; t < types.size(); ++t) {
                    const std::string& type = types[t];
                    double want = values[t];
                    if (gone && code_division_type(type))
                        want = never && type.substr(1) == "3X" ? value(whole_gc.obs, k, sat, type) : rnxtext::NONE;
                    const double got = rnxtext::obs_value(e, sat, static_cast<int>(t));
                    if (!same(got, want) && wrong++ == 0)
                        first_wrong = sat + " " + type + " in epoch " + std::to_string(k) + ": " +
                                      std::to_string(got) + " instead of " + std::to_string(want);
                    if (type == "L3X" && !std::isnan(values[t]) && c.gone(static_cast<int>(k), slot_of(sat)))
                        ++(std::isnan(want) ? blanked : own);
                }
            }
        }
        EXPECT_EQ(wrong, 0) << "first: " << first_wrong;
        // Every case meets the L3 it is about.
        EXPECT_GT(blanked + own, 100);
    }
}

// R09's frequency-division entry missing for 100 epochs while its
// code-division entry goes on: R09 has no line in those epochs, nothing
// else changes, and the run counts the entries it could not place. When
// R09's code-division entry comes only in those epochs, its L3 reaches no
// record, and R09 keeps its own L3 in the others.
TEST(GlonassL3, CodeDivisionEntriesWithoutTheirFrequencyDivisionEntryAreCounted) {
    if (std::string(VLXSIM_BIN).empty()) GTEST_SKIP() << "simulator not built";
    const std::string log = simulated_log();
    const Converted whole = convert(log);
    const Converted whole_gc = convert(log, {"-GC"});
    auto gone = [](int k) { return k >= 300 && k < 400; };
    for (const bool cdma_only_there : {false, true}) {
        SCOPED_TRACE(cdma_only_there ? "R09's code-division entry only where its own entry is missing"
                                     : "R09's code-division entry in every epoch");
        const Converted thinned = convert(logwalk::without_entries(log, [&](int k, const logwalk::Entry& e) {
            if (e.slot != 9) return false;
            return e.sys == 2 ? gone(k) : e.sys == 9 && cdma_only_there && !gone(k);
        }));
        EXPECT_NE(left_out_line(thinned.out)
                      .find(", GLONASS code-division entries without a frequency-division entry of their slot 100"),
                  std::string::npos)
            << thinned.out;
        for (size_t k = 0; k < thinned.obs.epochs.size(); ++k) {
            const rnxtext::ObsEpoch& e = thinned.obs.epochs[k];
            ASSERT_TRUE(whole.obs.epochs[k].values.count("R09")) << "epoch " << k;
            EXPECT_EQ(e.values.size() + (gone(static_cast<int>(k)) ? 1 : 0), whole.obs.epochs[k].values.size());
            for (const auto& [sat, values] : whole.obs.epochs[k].values) {
                const auto it = e.values.find(sat);
                if (sat == "R09" && gone(static_cast<int>(k))) {
                    EXPECT_EQ(it, e.values.end()) << "epoch " << k;
                    continue;
                }
                ASSERT_NE(it, e.values.end()) << sat << " in epoch " << k;
                const std::vector<std::string>& types = whole.obs.types.at(sat[0]);
                for (size_t t = 0; t < values.size(); ++t) {
                    double want = values[t];
                    if (sat == "R09" && cdma_only_there && code_division_type(types[t]))
                        want = types[t].substr(1) == "3X" ? value(whole_gc.obs, k, sat, types[t]) : rnxtext::NONE;
                    EXPECT_TRUE(same(it->second[t], want)) << sat << " " << types[t] << " in epoch " << k;
                }
            }
        }
    }
}
