// Whole runs of the converter on simulator logs of one constellation and
// of all: the LEAP SECONDS line of the observation header and of every
// navigation header, in every version, holds the leap seconds that a GPS,
// QZSS, Galileo or SBAS UTC message of the log gave, and is left out of
// every file of a log without such a message (GLONASS, BeiDou or NavIC
// alone), where a 0 would be false.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/converter_run.h"
#include "support/files.h"
#include "support/run_command.h"

#ifndef VLXSIM_BIN
#define VLXSIM_BIN ""
#endif

namespace {

struct Log {
    const char* name;
    std::vector<std::string> sim;  // simulator options
    bool gives_leap_seconds;       // the simulator's logs give 18
};

void PrintTo(const Log& c, std::ostream* os) { *os << c.name; }

const Log LOGS[] = {
    {"GlonassOnly", {"--systems", "R", "--epochs", "30"}, false},
    {"BeidouOnly", {"--systems", "C", "--epochs", "30"}, false},
    {"NavicOnly", {"--systems", "I", "--epochs", "30"}, false},
    {"GpsOnly", {"--systems", "G", "--epochs", "30"}, true},
    {"QzssOnly", {"--systems", "J", "--epochs", "30"}, true},
    {"GalileoOnly", {"--systems", "E", "--epochs", "30"}, true},
    {"SbasOnly", {"--systems", "S", "--epochs", "30"}, true},
    // The README's sample log.
    {"Sample", {"--epochs", "600", "--start", "2024-03-15 10:00:00", "--seed", "1"}, true},
};

class LeapSecondsRun : public testing::TestWithParam<Log> {
  protected:
    void SetUp() override {
        if (std::string(VLXSIM_BIN).empty()) GTEST_SKIP() << "simulator not built";
    }
};

}  // namespace

TEST_P(LeapSecondsRun, EveryHeaderOfEveryVersion) {
    const Log& c = GetParam();
    const std::string dir = testfiles::temp_dir();
    std::vector<std::string> sim = {VLXSIM_BIN, "-o", dir + "/log.vlx"};
    sim.insert(sim.end(), c.sim.begin(), c.sim.end());
    const runcmd::Result s = runcmd::run(sim);
    ASSERT_EQ(s.status, 0) << s.err;

    const std::string leap_18 = "    18" + std::string(54, ' ') + "LEAP SECONDS";
    const std::vector<std::vector<std::string>> runs = {
        {"-rv", "3.05"}, {"-rv", "4.00"}, {"-rv", "4.01", "-SN"}};
    for (const std::vector<std::string>& args : runs) {
        SCOPED_TRACE(args[1]);
        // Short names land beside the log: a directory of the run's own.
        const std::string out = testfiles::temp_dir();
        std::filesystem::copy_file(dir + "/log.vlx", out + "/log.vlx");
        std::vector<std::string> conv = {"-f", out + "/log.vlx"};
        conv.insert(conv.end(), args.begin(), args.end());
        const runcmd::Result r = convrun::run_converter(conv, out);
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        int files = 0;
        for (const auto& e : std::filesystem::directory_iterator(out)) {
            const std::string name = e.path().filename().string();
            if (name == "log.vlx") continue;
            SCOPED_TRACE(name);
            ++files;
            std::vector<std::string> leap;
            for (const std::string& l : testfiles::file_lines(e.path().string())) {
                if (l.ends_with("END OF HEADER")) break;
                if (l.ends_with("LEAP SECONDS")) leap.push_back(l);
            }
            EXPECT_EQ(leap, c.gives_leap_seconds ? std::vector<std::string>{leap_18} : std::vector<std::string>{});
        }
        // The observation file and at least one navigation file.
        EXPECT_GE(files, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Logs, LeapSecondsRun, testing::ValuesIn(LOGS),
                         [](const testing::TestParamInfo<Log>& i) { return std::string(i.param.name); });
