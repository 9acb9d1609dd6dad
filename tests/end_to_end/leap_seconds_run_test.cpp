// Whole runs of the converter on simulator logs of one constellation and
// of several: the LEAP SECONDS line of every header, in every version.
// A log with a GPS, QZSS, Galileo or SBAS UTC message: every header holds
// the leap seconds that the message gave. A log without one (GLONASS,
// BeiDou or NavIC alone, or too short to hold one): the observation and
// the RINEX 3.05 navigation headers leave the optional line out, where a 0
// would be false, while every RINEX 4 navigation header, which requires
// it, holds the count in force at the log's first epoch.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/converter_run.h"
#include "support/files.h"
#include "support/log_walk.h"
#include "support/run_command.h"

#ifndef VLXSIM_BIN
#define VLXSIM_BIN ""
#endif

namespace {

struct Log {
    const char* name;
    std::vector<std::string> sim;  // simulator options
    const char* drop;              // a message to take out of the log ("": none)
    bool gives_leap_seconds;       // a UTC message of the log gives 18 (the simulator's count)
    int in_force;                  // the count at the first epoch, for RINEX 4 navigation headers without one
};

void PrintTo(const Log& c, std::ostream* os) { *os << c.name; }

const Log LOGS[] = {
    {"GlonassOnly", {"--systems", "R", "--epochs", "30"}, "", false, 18},
    {"BeidouOnly", {"--systems", "C", "--epochs", "30"}, "", false, 18},
    {"NavicOnly", {"--systems", "I", "--epochs", "30"}, "", false, 18},
    {"GlonassBeidou", {"--systems", "RC", "--epochs", "30"}, "", false, 18},
    // A GPS log that ends before GPS sends its UTC parameters.
    {"ShortGpsOnly", {"--systems", "G", "--epochs", "30"}, "UO", false, 18},
    // Dates between leap seconds, the first epoch as GPS time.
    {"GlonassMay2012", {"--systems", "R", "--epochs", "30", "--start", "2012-05-01 10:00:00"}, "", false, 15},
    {"GlonassLastDayOf2016", {"--systems", "R", "--epochs", "30", "--start", "2016-12-31 10:00:00"}, "", false, 17},
    {"GpsOnly", {"--systems", "G", "--epochs", "30"}, "", true, 18},
    {"QzssOnly", {"--systems", "J", "--epochs", "30"}, "", true, 18},
    {"GalileoOnly", {"--systems", "E", "--epochs", "30"}, "", true, 18},
    {"SbasOnly", {"--systems", "S", "--epochs", "30"}, "", true, 18},
    // The message's count stands, not the table's (15 in 2012).
    {"GpsMay2012", {"--systems", "G", "--epochs", "30", "--start", "2012-05-01 10:00:00"}, "", true, 15},
    // The README's sample log.
    {"Sample", {"--epochs", "600", "--start", "2024-03-15 10:00:00", "--seed", "1"}, "", true, 18},
};

class LeapSecondsRun : public testing::TestWithParam<Log> {
  protected:
    void SetUp() override {
        if (std::string(VLXSIM_BIN).empty()) GTEST_SKIP() << "simulator not built";
    }
};

std::string leap_line(int n) {
    std::string count = std::to_string(n);
    return std::string(6 - count.size(), ' ') + count + std::string(54, ' ') + "LEAP SECONDS";
}

}  // namespace

TEST_P(LeapSecondsRun, EveryHeaderOfEveryVersion) {
    const Log& c = GetParam();
    const std::string dir = testfiles::temp_dir();
    std::vector<std::string> sim = {VLXSIM_BIN, "-o", dir + "/log.vlx"};
    sim.insert(sim.end(), c.sim.begin(), c.sim.end());
    const runcmd::Result s = runcmd::run(sim);
    ASSERT_EQ(s.status, 0) << s.err;
    if (*c.drop != '\0') {
        const std::string log = testfiles::read_file(dir + "/log.vlx");
        const std::string cut = logwalk::without(log, [&](int, const logwalk::Msg& m) { return m.id == c.drop; });
        ASSERT_FALSE(cut.empty());
        ASSERT_LT(cut.size(), log.size()) << "the log has no " << c.drop;
        ASSERT_TRUE(vlxlog::write_file(dir + "/log.vlx", cut));
    }

    const std::vector<std::vector<std::string>> runs = {{"-rv", "3.05"},
                                                        {"-rv", "4.00"},
                                                        {"-rv", "4.00", "-SN"},
                                                        {"-rv", "4.01"},
                                                        {"-rv", "4.01", "-SN"}};
    for (const std::vector<std::string>& args : runs) {
        SCOPED_TRACE(args[1] + (args.size() > 2 ? " " + args[2] : ""));
        // Short names land beside the log: a directory of the run's own.
        const std::string out = testfiles::temp_dir();
        std::filesystem::copy_file(dir + "/log.vlx", out + "/log.vlx");
        std::vector<std::string> conv = {"-f", out + "/log.vlx"};
        conv.insert(conv.end(), args.begin(), args.end());
        const runcmd::Result r = convrun::run_converter(conv, out);
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        int files = 0, rinex4_nav = 0;
        for (const auto& e : std::filesystem::directory_iterator(out)) {
            const std::string name = e.path().filename().string();
            if (name == "log.vlx") continue;
            SCOPED_TRACE(name);
            ++files;
            const std::vector<std::string> lines = testfiles::file_lines(e.path().string());
            ASSERT_FALSE(lines.empty());
            // The version and file type of the file's first line.
            const bool nav = lines[0].find("N: GNSS NAV DATA") != std::string::npos;
            const bool rinex4 = lines[0].rfind("     4.0", 0) == 0;
            std::vector<std::string> leap;
            for (const std::string& l : lines) {
                if (l.ends_with("END OF HEADER")) break;
                if (l.ends_with("LEAP SECONDS")) leap.push_back(l);
            }
            std::vector<std::string> want;
            if (c.gives_leap_seconds)
                want = {leap_line(18)};
            else if (nav && rinex4)
                want = {leap_line(c.in_force)};
            EXPECT_EQ(leap, want);
            if (nav && rinex4) ++rinex4_nav;
        }
        // The observation file and at least one navigation file; RINEX 4
        // runs at least one RINEX 4 navigation file.
        EXPECT_GE(files, 2);
        if (args[1] != "3.05") {
            EXPECT_GE(rinex4_nav, 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Logs, LeapSecondsRun, testing::ValuesIn(LOGS),
                         [](const testing::TestParamInfo<Log>& i) { return std::string(i.param.name); });
