// Tests of the converter's command line: arge_parce_config and
// arge_parce_check on the project's parser, against the configuration values.
#include "driver/Arg_parse_config.h"
#include "stores/VLX_objects.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

// Snapshot of every value the command line can change.
struct Config {
    // These defaults must equal what current() reads after reset_stores() and a run with no
    // options, because the NoOptions case compares an untouched Config with it; every other case
    // changes only the fields its options should touch.
    bool gps = true, glo = true, gal = true, qzss = true, bds = true, navic = true, sbas = true,
         glcdma = true, mixed = true, longname = false;
    double ver = 4.0, period = 0, dh = 0, de = 0, dn = 0;
    std::string file = " ", site = "ZELK", monument = "0", receiver = "0", country = "USA",
                ant = "-Unknown-";
    // The defaulted member-wise comparison fails on any single differing field, and gtest prints
    // both sides through the operator<< below.
    bool operator==(const Config&) const = default;
};

// Gathers every global setting into one value so a whole run is checked by one comparison; a
// setting that the command line gains needs a field both here and in Config, or a change to it
// goes unchecked.
Config current() {
    Config c;
    c.gps = Enable_GPS;
    c.glo = Enable_GLO;
    c.gal = Enable_GAL;
    c.qzss = Enable_QZSS;
    c.bds = Enable_BDS;
    c.navic = Enable_NavIC;
    c.sbas = Enable_SBAS;
    c.glcdma = Enable_GLCDMA;
    c.mixed = MixedNavFile;
    c.longname = Enable_Long_File_Name;
    // Doubles are compared exactly; that holds because each expectation is written as the same
    // decimal text the option value is read from, e.g. 3.05 for "-rv 3.05".
    c.ver = Rinex_Ver;
    c.period = INTERVAL_Requested;
    c.dh = Ant_delt_H;
    c.de = Ant_delt_E;
    c.dn = Ant_delt_N;
    c.file = filename;
    c.site = Site_Code;
    c.monument = Monument_Number;
    c.receiver = Receiver_Number;
    c.country = Country_Code;
    c.ant = ANT_NUM;
    return c;
}

// Makes a failing comparison readable: bools print as 0 or 1 behind their option letters, and text
// is quoted so an empty value or the default single blank file name stays visible.
std::ostream& operator<<(std::ostream& os, const Config& c) {
    return os << "{G" << c.gps << " R" << c.glo << " E" << c.gal << " J" << c.qzss << " C" << c.bds
              << " I" << c.navic << " S" << c.sbas << " GC" << c.glcdma << " mixed" << c.mixed
              << " ln" << c.longname << " ver " << c.ver << " p " << c.period << " dh " << c.dh
              << " de " << c.de << " dn " << c.dn << " f '" << c.file << "' sc '" << c.site
              << "' mn '" << c.monument << "' rc '" << c.receiver << "' cc '" << c.country
              << "' an '" << c.ant << "'}";
}

// Runs the converter's sequence config -> parse -> check, exits disabled.
struct ConverterRun {
    // Collects what the parser prints; accepted command lines must leave it empty.
    std::ostringstream out;
    // Built with the same arguments as the death test below except the fourth, false, which keeps
    // -h and -v from ending the test process; anything they print lands in out instead.
    argparse::ArgumentParser parser{"VORSKEL", version_text(), argparse::default_arguments::all, false, out};
    // Args is taken by value because the program name is inserted in front of it. The order
    // matters: options must be declared before parse_args can recognise them, and arge_parce_check
    // is handed the parser only after it has parsed.
    explicit ConverterRun(Args args) {
        arge_parce_config(parser);
        // The first element is taken as the program name, so each case lists only the options that
        // follow it.
        args.insert(args.begin(), "VORSKEL");
        parser.parse_args(args);
        // Reached also after -h or -v, since exit is disabled; the version test below relies on
        // this.
        arge_parce_check(parser);
    }
};

// One table row: a name that also becomes the test's name, the options after the program name, and
// a function that builds the expected Config; the capture-less lambdas made by EXPECT_CONFIG
// convert to this function pointer.
struct Case {
    const char* name;
    Args args;
    Config (*expect)();
};

// Lets gtest print a failing parameter by its name rather than as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class CommandLine : public ::testing::TestWithParam<Case> {
protected:
    // The settings are globals, so each case starts from reset_stores(); without it a setting
    // changed by one case would carry into the next.
    void SetUp() override { reset_stores(); }
};

TEST_P(CommandLine, SetsConfiguration) {
    const Case& c = GetParam();
    ConverterRun run(c.args);
    // The whole snapshot is compared, so an option that also changes some other setting fails here
    // as well.
    EXPECT_EQ(current(), c.expect());
    // Only -h and -v write to out, and no row uses them.
    EXPECT_TRUE(run.out.str().empty());
}

// Expands to a lambda that starts from the default Config, runs the given statements and returns
// the result; an empty body yields the defaults. Statements are joined with semicolons or chained
// assignment, since a comma at top level would split the macro argument.
#define EXPECT_CONFIG(body) [] { Config c; body; return c; }

// -W clears the same sbas setting as -S, so giving both still leaves only sbas false. The rv rows
// show the number reaching Rinex_Ver unchanged, 3.04 included, and "4" and "4.00" both give 4.0.
// Site codes of any length and case are stored as given here; their refusal is tested separately
// through refused_option_value.
const Case kCases[] = {
    {"NoOptions", {}, EXPECT_CONFIG()},
    {"G", {"-G"}, EXPECT_CONFIG(c.gps = false)},
    {"R", {"-R"}, EXPECT_CONFIG(c.glo = false)},
    {"E", {"-E"}, EXPECT_CONFIG(c.gal = false)},
    {"C", {"-C"}, EXPECT_CONFIG(c.bds = false)},
    {"J", {"-J"}, EXPECT_CONFIG(c.qzss = false)},
    {"I", {"-I"}, EXPECT_CONFIG(c.navic = false)},
    {"GC", {"-GC"}, EXPECT_CONFIG(c.glcdma = false)},
    {"S", {"-S"}, EXPECT_CONFIG(c.sbas = false)},
    {"WExcludesSBASAsSDoes", {"-W"}, EXPECT_CONFIG(c.sbas = false)},
    {"WAndS", {"-W", "-S"}, EXPECT_CONFIG(c.sbas = false)},
    {"AllConstellations",
     {"-G", "-R", "-E", "-C", "-J", "-I", "-GC", "-S", "-W"},
     EXPECT_CONFIG(c.gps = c.glo = c.gal = c.bds = c.qzss = c.navic = c.glcdma = c.sbas = false)},
    {"SN", {"-SN"}, EXPECT_CONFIG(c.mixed = false)},
    {"ln", {"-ln"}, EXPECT_CONFIG(c.longname = true)},
    {"longname", {"--longname"}, EXPECT_CONFIG(c.longname = true)},
    {"f", {"-f", "rover.bin"}, EXPECT_CONFIG(c.file = "rover.bin")},
    {"filename", {"--filename", "d/rover.bin"}, EXPECT_CONFIG(c.file = "d/rover.bin")},
    {"rv305", {"-rv", "3.05"}, EXPECT_CONFIG(c.ver = 3.05)},
    {"rinexver401", {"--rinexver", "4.01"}, EXPECT_CONFIG(c.ver = 4.01)},
    {"rv400", {"-rv", "4.00"}, EXPECT_CONFIG(c.ver = 4.0)},
    {"rv4", {"-rv", "4"}, EXPECT_CONFIG(c.ver = 4.0)},
    {"rv304NotValidatedHere", {"-rv", "3.04"}, EXPECT_CONFIG(c.ver = 3.04)},
    {"p", {"-p", "30"}, EXPECT_CONFIG(c.period = 30)},
    {"period", {"--period", "0.5"}, EXPECT_CONFIG(c.period = 0.5)},
    {"sc", {"-sc", "ALGO"}, EXPECT_CONFIG(c.site = "ALGO")},
    {"sitecodeLowerCaseAccepted", {"--sitecode", "algo"}, EXPECT_CONFIG(c.site = "algo")},
    {"scAnyLength", {"-sc", "AB"}, EXPECT_CONFIG(c.site = "AB")},
    {"mn", {"-mn", "5"}, EXPECT_CONFIG(c.monument = "5")},
    {"monument", {"--monument", "7"}, EXPECT_CONFIG(c.monument = "7")},
    {"rc", {"-rc", "3"}, EXPECT_CONFIG(c.receiver = "3")},
    {"receiver", {"--receiver", "9"}, EXPECT_CONFIG(c.receiver = "9")},
    {"cc", {"-cc", "CAN"}, EXPECT_CONFIG(c.country = "CAN")},
    {"country", {"--country", "DEU"}, EXPECT_CONFIG(c.country = "DEU")},
    {"DH", {"-DH", "1.25"}, EXPECT_CONFIG(c.dh = 1.25)},
    {"DE", {"-DE", "-0.5"}, EXPECT_CONFIG(c.de = -0.5)},
    {"DN", {"-DN", "2e-3"}, EXPECT_CONFIG(c.dn = 2e-3)},
    {"AN", {"-AN", "12345"}, EXPECT_CONFIG(c.ant = "12345")},
    {"Everything",
     {"-f", "x.vlx", "-rv", "3.05", "-G", "-R", "-W", "-E", "-C", "-J", "-I", "-GC", "-S", "-p", "15",
      "-ln", "-sc", "ALGO", "-mn", "1", "-rc", "2", "-cc", "CAN", "-DH", "1", "-DE", "2", "-DN", "3",
      "-AN", "A1", "-SN"},
     EXPECT_CONFIG(c.file = "x.vlx"; c.ver = 3.05;
                   c.gps = c.glo = c.gal = c.bds = c.qzss = c.navic = c.glcdma = c.sbas = false;
                   c.period = 15; c.longname = true; c.site = "ALGO"; c.monument = "1";
                   c.receiver = "2"; c.country = "CAN"; c.dh = 1; c.de = 2; c.dn = 3; c.ant = "A1";
                   c.mixed = false)},
};

#undef EXPECT_CONFIG

// Each instantiation is named from the row's name field, which therefore must be unique and made
// only of letters, digits and underscores, as gtest requires of test names.
INSTANTIATE_TEST_SUITE_P(ArgParseConfig, CommandLine, ::testing::ValuesIn(kCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

class ArgParseConfig : public ::testing::Test {
protected:
    // Resets the same global settings before every non-table test.
    void SetUp() override { reset_stores(); }
};

TEST_F(ArgParseConfig, HelpTextHasEveryOptionInOrderWithItsText) {
    std::ostringstream out;
    // Built directly rather than through ConverterRun, so help() can be read before any parse and
    // then compared with what -h prints.
    argparse::ArgumentParser parser("VORSKEL", version_text(), argparse::default_arguments::all, false, out);
    arge_parce_config(parser);
    const std::string help = parser.help();
    // The bracketed options follow declaration order after the default help and version options; a
    // line that would grow too long is broken and continued under the first option.
    const std::string usage =
        "Usage: VORSKEL [--help] [--version] [--filename VAR] [--rinexver VAR] [-G] [-R]\n"
        "               [-W] [-E] [-C] [-J] [-I] [-GC] [-S] [--period VAR] [--longname]\n"
        "               [--sitecode VAR] [--monument VAR] [--receiver VAR]\n"
        "               [--country VAR] [-DH VAR] [-DE VAR] [-DN VAR] [-AN VAR] [-SN]\n";
    // The description line and the closing line are added by arge_parce_config. The option column
    // is as wide as its longest entry, "-rv, --rinexver VAR", plus two blanks before each help
    // text, so "-f, --filename VAR" is padded by one more blank.
    const std::string body =
        "\n"
        "VORSKEL v0.1.2b, TOVRA GNSS, Inc\n"
        "\n"
        "Optional arguments:\n"
        "  -h, --help           shows help message and exits\n"
        "  -v, --version        prints version information and exits\n"
        "  -f, --filename VAR   Input file name (with extension)\n"
        "  -rv, --rinexver VAR  3.05|4.00|4.01 - rinex version, default version - 4.00\n"
        "  -G                   Exclude all GPS SVs\n"
        "  -R                   Exclude all GLONASS SVs\n"
        "  -W                   Exclude all SBAS SVs\n"
        "  -E                   Exclude all Galileo SVs\n"
        "  -C                   Exclude all BeiDou SVs\n"
        "  -J                   Exclude all QZSS SVs\n"
        "  -I                   Exclude all NavIC SVs\n"
        "  -GC                  Exclude all GLCDMA SVs\n"
        "  -S                   Exclude all SBAS SVs\n"
        "  -p, --period VAR     Requested observation output interval in seconds, for example 30\n"
        "  -ln, --longname      RINEX Long Filenames\n"
        "  -sc, --sitecode VAR  4-char station name for long RINEX file name, for example ALGO\n"
        "  -mn, --monument VAR  Monument number for long RINEX file name, 0-9\n"
        "  -rc, --receiver VAR  Receiver number for long RINEX file name, 0-9\n"
        "  -cc, --country VAR   ISO 3166-1 alpha-3 country code for long RINEX file name, for example CAN\n"
        "  -DH VAR              AntennaDeltaH\n"
        "  -DE VAR              AntennaDeltaE\n"
        "  -DN VAR              AntennaDeltaN\n"
        "  -AN VAR              AntennaNumber\n"
        "  -SN                  Separate Navigation Files\n"
        "\n"
        "VORSKEL -h or --help for help\n";
    // help() is the usage block followed at once by the body, whose first line is the blank
    // separator.
    EXPECT_EQ(help, usage + body);
    // -h prints exactly that help text on the parser's output stream.
    parser.parse_args(Args{"VORSKEL", "-h"});
    // With exit disabled, -h only writes the help and returns.
    EXPECT_EQ(out.str(), help);
}

// The name and version that the RINEX program line carries.
TEST_F(ArgParseConfig, VersionPrintsTheProgramNameAndVersion) {
    // Both names print the same single line, and nothing else reaches out even though
    // arge_parce_check runs after them.
    for (const char* option : {"-v", "--version"}) {
        ConverterRun run({option});
        EXPECT_EQ(run.out.str(), "VORSKEL v0.1.2b\n") << option;
    }
}

// Either name of a two-name switch reads as given once the switch is used; a switch not used reads
// false.
TEST_F(ArgParseConfig, SwitchesAreReadByEveryName) {
    ConverterRun run({"--longname"});
    EXPECT_TRUE(run.parser["-ln"]);
    EXPECT_TRUE(run.parser["--longname"]);
    EXPECT_FALSE(run.parser["-SN"]);
}

TEST_F(ArgParseConfig, RejectedCommandLines) {
    // Each row pairs a command line with the exact parse_error text. -GR shows single-dash
    // switches are not bundled, and "-f -G" shows a following option is not taken as a value.
    const std::pair<Args, std::string> cases[] = {
        {{"-rv", "4.0x"}, "Invalid number for option -rv: '4.0x'"},
        {{"-p", "thirty"}, "Invalid number for option -p: 'thirty'"},
        {{"-f"}, "Missing value for option -f"},
        {{"-f", "-G"}, "Missing value for option -f"},
        {{"-X"}, "Unknown argument: -X"},
        {{"-GR"}, "Unknown argument: -GR"},
        {{"rover.bin"}, "Unexpected positional argument: 'rover.bin'"},
    };
    for (const auto& [args, reason] : cases) {
        // Reset per row, because elements before a rejected one may already have been stored.
        reset_stores();
        try {
            // Construction runs the parse; when parse_args throws, arge_parce_check is never
            // reached.
            ConverterRun run(args);
            ADD_FAILURE() << "accepted: " << reason;
        } catch (const argparse::parse_error& e) {
            EXPECT_EQ(std::string(e.what()), reason);
        }
    }
}

// Values that would break the output are refused, each with one line that
// names the option and the value; the first refused value in the order
// a number that is not finite, -p, the long-name fields, -DH, -DE, -DN,
// the constellations is named.
// Every value that the output can take is accepted.
TEST_F(ArgParseConfig, ValuesThatWouldBreakTheOutputAreRefused) {
    struct Case {
        Args args;
        // For accepted rows refused_option_value returns the empty string.
        std::string refusal;  // "" for accepted
    };
    // Six switches that leave SBAS on; the GLONASS code-division switch is not among them, yet
    // adding -GC changes nothing because -R already removes GLONASS. Adding -S or -W removes the
    // last constellation and the run is refused.
    const std::string all_out[] = {"-G", "-R", "-E", "-J", "-C", "-I"};
    Args every_system_out(std::begin(all_out), std::end(all_out));
    const std::string no_system = "Every constellation is left out (-G -R -E -J -C -I -S): nothing to convert";
    // Suffix of each -DH, -DE and -DN range refusal. The limits are the widest numbers an F14.4
    // field can print: nine digits before the point for positive values, eight after a minus sign.
    const std::string metres = " (metres from -99999999.9999 to 999999999.9999)";
    // Refused numbers are printed from the stored double, not copied from the argument: "1e12"
    // appears as '1000000000000' and "-1e-9" as '-1e-09'. 999999999.99996 is refused because
    // rounding to four decimals gives 1000000000.0000, one digit too wide. The long-name fields
    // are checked only with -ln, so the row without it is accepted. In the mixed rows the check
    // order, not the argument order, decides: -p is named before -cc, -DN and the constellations,
    // and -DE before -DN.
    const Case cases[] = {
        {{}, ""},
        // -p: seconds above 0, sub-millisecond and beyond a day too.
        {{"-p", "30"}, ""},
        {{"--period", "0.5"}, ""},
        {{"-p", "0.001"}, ""},
        {{"-p", "1e-9"}, ""},
        {{"-p", "86400"}, ""},
        {{"-p", "1e6"}, ""},
        {{"-p", "0"}, "Invalid value for option -p: '0' (seconds above 0)"},
        {{"-p", "-0"}, "Invalid value for option -p: '-0' (seconds above 0)"},
        {{"-p", "-30"}, "Invalid value for option -p: '-30' (seconds above 0)"},
        {{"--period", "-1e-9"}, "Invalid value for option -p: '-1e-09' (seconds above 0)"},
        // Long-name fields: letters in either case, digits.
        {{"-ln", "-sc", "ALGO", "-mn", "0", "-rc", "9", "-cc", "CAN"}, ""},
        {{"-ln", "-sc", "algo", "-mn", "9", "-rc", "0", "-cc", "deu"}, ""},
        {{"-ln", "-sc", "A1b2", "-cc", "DeU"}, ""},
        {{"-ln", "-sc", "0000"}, ""},
        {{"-ln", "-sc", "AB"}, "Invalid value for option -sc: 'AB' (four letters or digits)"},
        {{"-ln", "-sc", "ABCDE"}, "Invalid value for option -sc: 'ABCDE' (four letters or digits)"},
        {{"-ln", "-sc", "../a"}, "Invalid value for option -sc: '../a' (four letters or digits)"},
        {{"-ln", "--sitecode", "A B!"}, "Invalid value for option -sc: 'A B!' (four letters or digits)"},
        {{"-ln", "-sc", "AB_C"}, "Invalid value for option -sc: 'AB_C' (four letters or digits)"},
        {{"-ln", "-sc", "AB\xc3\x84"}, "Invalid value for option -sc: 'AB\xc3\x84' (four letters or digits)"},
        {{"-ln", "-sc", ""}, "Invalid value for option -sc: '' (four letters or digits)"},
        {{"-ln", "-mn", "12"}, "Invalid value for option -mn: '12' (one digit)"},
        {{"-ln", "-mn", "a"}, "Invalid value for option -mn: 'a' (one digit)"},
        {{"-ln", "--monument", ""}, "Invalid value for option -mn: '' (one digit)"},
        {{"-ln", "-rc", "x"}, "Invalid value for option -rc: 'x' (one digit)"},
        {{"-ln", "-rc", "-1"}, "Invalid value for option -rc: '-1' (one digit)"},
        {{"-ln", "--receiver", "10"}, "Invalid value for option -rc: '10' (one digit)"},
        {{"-ln", "-cc", "US"}, "Invalid value for option -cc: 'US' (three letters)"},
        {{"-ln", "-cc", "USAA"}, "Invalid value for option -cc: 'USAA' (three letters)"},
        {{"-ln", "--country", "U1A"}, "Invalid value for option -cc: 'U1A' (three letters)"},
        {{"-ln", "-cc", "../"}, "Invalid value for option -cc: '../' (three letters)"},
        // In every version, and only with -ln.
        {{"-rv", "3.05", "-ln", "-sc", "AB"}, "Invalid value for option -sc: 'AB' (four letters or digits)"},
        {{"-rv", "4.01", "-ln", "-rc", "x"}, "Invalid value for option -rc: 'x' (one digit)"},
        {{"-sc", "../a", "-mn", "12", "-rc", "x", "-cc", "US"}, ""},
        // The F14.4 field of the antenna eccentricities.
        {{"-DH", "999999999.9999", "-DE", "-99999999.9999", "-DN", "0"}, ""},
        {{"-DH", "-0.5", "-DE", "1e-9", "-DN", "123456.78915"}, ""},
        {{"-DH", "1e12"}, "Invalid value for option -DH: '1000000000000'" + metres},
        {{"-DH", "1e9"}, "Invalid value for option -DH: '1000000000'" + metres},
        {{"-DH", "999999999.99996"}, "Invalid value for option -DH: '999999999.99996'" + metres},
        {{"-DE", "-1e8"}, "Invalid value for option -DE: '-100000000'" + metres},
        {{"-DN", "-99999999.99996"}, "Invalid value for option -DN: '-99999999.99996'" + metres},
        {{"-DN", "1e300"}, "Invalid value for option -DN: '1e+300'" + metres},
        // Numbers that are not finite, in every number option.
        {{"-p", "nan"}, "Invalid value for option -p: 'nan' (a finite number)"},
        {{"-p", "inf"}, "Invalid value for option -p: 'inf' (a finite number)"},
        {{"-p", "-inf"}, "Invalid value for option -p: '-inf' (a finite number)"},
        {{"-DH", "nan"}, "Invalid value for option -DH: 'nan' (a finite number)"},
        {{"-DE", "inf"}, "Invalid value for option -DE: 'inf' (a finite number)"},
        {{"-DN", "-inf"}, "Invalid value for option -DN: '-inf' (a finite number)"},
        {{"-rv", "inf"}, "Invalid value for option -rv: 'inf' (a finite number)"},
        // Constellations: one left is enough, and the code-division
        // signals are GLONASS's.
        {every_system_out, ""},
        {{"-G", "-E", "-J", "-C", "-I", "-S"}, ""},
        {{"-G", "-R", "-E", "-J", "-C", "-S", "-W", "-GC"}, ""},
        {[&] { Args a = every_system_out; a.push_back("-S"); return a; }(), no_system},
        {[&] { Args a = every_system_out; a.push_back("-W"); return a; }(), no_system},
        {[&] { Args a = every_system_out; a.insert(a.end(), {"-S", "-GC", "-rv", "3.05"}); return a; }(), no_system},
        // The first refused value is the one named.
        {{"-G", "-R", "-E", "-J", "-C", "-I", "-S", "-DN", "1e9", "-ln", "-cc", "X", "-p", "0"},
         "Invalid value for option -p: '0' (seconds above 0)"},
        {{"-ln", "-cc", "X", "-sc", "AB", "-DH", "1e9"}, "Invalid value for option -sc: 'AB' (four letters or digits)"},
        {{"-DN", "1e9", "-DE", "1e9"}, "Invalid value for option -DE: '1000000000'" + metres},
    };
    for (const Case& c : cases) {
        std::string trace;
        // Joins the row's arguments so a failing row shows its command line.
        for (const std::string& a : c.args) trace += " " + a;
        SCOPED_TRACE(trace);
        reset_stores();
        ConverterRun run(c.args);
        // ConverterRun has already run arge_parce_check; only the first refused value is reported.
        EXPECT_EQ(refused_option_value(run.parser), c.refusal);
    }
}

// The converter's settings: exit on -h/-v with status 0 (output to std::cerr
// here so the death test can match it; the converter uses std::cout).
TEST(ArgParseConfigDeathTest, HelpAndVersionExitZero) {
    // The threadsafe style starts the child by re-running the test binary, which gtest advises
    // when threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child ends with status 3 only if parse_args returns, so status 0 shows the parser ended
    // the process itself; -G before the option shows earlier switches do not stop the help. The
    // pattern anchors the help's last lines at the end of the output.
    for (const char* option : {"-h", "--help"}) {
        EXPECT_EXIT(
            {
                argparse::ArgumentParser parser("VORSKEL", version_text(), argparse::default_arguments::all,
                                                true, std::cerr);
                arge_parce_config(parser);
                parser.parse_args(Args{"VORSKEL", "-G", option});
                std::exit(3);
            },
            ::testing::ExitedWithCode(0), "Separate Navigation Files\n\nVORSKEL -h or --help for help\n$");
    }
    // Anchored at both ends, so the version line must be the only output on std::cerr.
    for (const char* option : {"-v", "--version"}) {
        EXPECT_EXIT(
            {
                argparse::ArgumentParser parser("VORSKEL", version_text(), argparse::default_arguments::all,
                                                true, std::cerr);
                arge_parce_config(parser);
                parser.parse_args(Args{"VORSKEL", option});
                std::exit(3);
            },
            ::testing::ExitedWithCode(0), "^VORSKEL v0\\.1\\.2b\n$");
    }
}

}  // namespace
