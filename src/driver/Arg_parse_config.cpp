// Command-line definition and checks of the converter, and the values
// it refuses.
#include "driver/Arg_parse_config.h"

#include <cmath>
#include <sstream>
#include <utility>

#include "rinex_common/Rinex_format.h"
#include "stores/Sat_type.h"
#include "stores/VLX_objects.h"

// Declares the options in help-text order. The value options write straight into the global
// configuration values during parse_args, so an option that is left out keeps its start-up value.
void arge_parce_config(argparse::ArgumentParser& parser) {
    parser.add_argument("-f", "--filename").help("Input file name (with extension)").store_into(filename);
    parser.add_argument("-rv", "--rinexver")
        .help("3.05|4.00|4.01 - rinex version, default version - 4.00")
        .store_into(Rinex_Ver);
    // Each constellation switch is only a flag here; arge_parce_check reads it back through the
    // systems table and clears that system's enable value.
    parser.add_argument("-G").help("Exclude all GPS SVs").flag();
    parser.add_argument("-R").help("Exclude all GLONASS SVs").flag();
    // "W" for WAAS: the same as "-S".
    parser.add_argument("-W").help("Exclude all SBAS SVs").flag();
    parser.add_argument("-E").help("Exclude all Galileo SVs").flag();
    parser.add_argument("-C").help("Exclude all BeiDou SVs").flag();
    parser.add_argument("-J").help("Exclude all QZSS SVs").flag();
    parser.add_argument("-I").help("Exclude all NavIC SVs").flag();
    parser.add_argument("-GC").help("Exclude all GLCDMA SVs").flag();
    parser.add_argument("-S").help("Exclude all SBAS SVs").flag();
    parser.add_argument("-p", "--period")
        .help("Requested observation output interval in seconds, for example 30")
        .store_into(INTERVAL_Requested);
    parser.add_argument("-ln", "--longname").help("RINEX Long Filenames").flag();
    parser.add_argument("-sc", "--sitecode")
        .help("4-char station name for long RINEX file name, for example ALGO")
        .store_into(Site_Code);
    parser.add_argument("-mn", "--monument")
        .help("Monument number for long RINEX file name, 0-9")
        .store_into(Monument_Number);
    parser.add_argument("-rc", "--receiver")
        .help("Receiver number for long RINEX file name, 0-9")
        .store_into(Receiver_Number);
    parser.add_argument("-cc", "--country")
        .help("ISO 3166-1 alpha-3 country code for long RINEX file name, for example CAN")
        .store_into(Country_Code);
    // The antenna offsets are stored as given; whether they fit the header field is checked later
    // by refused_option_value.
    parser.add_argument("-DH").help("AntennaDeltaH").store_into(Ant_delt_H);
    parser.add_argument("-DE").help("AntennaDeltaE").store_into(Ant_delt_E);
    parser.add_argument("-DN").help("AntennaDeltaN").store_into(Ant_delt_N);
    parser.add_argument("-AN").help("AntennaNumber").store_into(ANT_NUM);
    parser.add_argument("-SN").help("Separate Navigation Files").flag();

    parser.add_description(version_text() + ", TOVRA GNSS, Inc");
    parser.add_epilog("VORSKEL -h or --help for help");
}

std::string version_text() { return "VORSKEL " + version; }

// Only switches that were given change anything: a switch that is left out leaves its value as it
// was, and nothing is set back on here.
void arge_parce_check(argparse::ArgumentParser& parser) {
    // Each table entry pairs an option name with a pointer to its enable value; "-W" is not in the
    // table, so it needs its own line below.
    for (const Sat_system& s : SAT_SYSTEM)
        if (parser[s.option] == true) *s.enabled = false;
    if (parser["-W"] == true) Enable_SBAS = false;  // "W" for WAAS: the same as "-S"
    if (parser["-SN"] == true) MixedNavFile = false;
    if (parser["-ln"] == true) Enable_Long_File_Name = true;
}

namespace {

// ASCII classes of the long-name fields, whatever the locale.
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_letter_or_digit(char c) { return is_letter(c) || is_digit(c); }

// Whether `text` is `n` characters that all pass `is`.
bool all_of_n(const std::string& text, size_t n, bool (*is)(char)) {
    // The length test comes first, so empty text fails for any n above 0, and "ALGO1" fails as
    // five characters before any character is looked at.
    if (text.size() != n) return false;
    for (char c : text)
        if (!is(c)) return false;
    return true;
}

// For example, refusal("-mn", "12", "one digit") gives "Invalid value for option -mn: '12' (one
// digit)".
std::string refusal(const char* option, const std::string& value, const char* accepted) {
    return std::string("Invalid value for option ") + option + ": '" + value + "' (" + accepted + ")";
}

std::string number_text(double v) {
    std::ostringstream s;
    // With 15 significant digits, -1e10 prints as "-10000000000", where the default precision of 6
    // would give "-1e+10".
    s.precision(15);
    s << v;
    return s.str();
}

}  // namespace

std::string refused_option_value(const argparse::ArgumentParser& parser) {
    // A number that is not finite ("nan", "inf", "-inf") fits no field and
    // no version.
    const std::pair<const char*, double> numbers[] = {
        {"-rv", Rinex_Ver}, {"-p", INTERVAL_Requested}, {"-DH", Ant_delt_H}, {"-DE", Ant_delt_E}, {"-DN", Ant_delt_N}};
    // This runs before any range test because every comparison with NaN is false, so a NaN would
    // pass the checks below.
    for (const auto& [option, v] : numbers)
        if (!std::isfinite(v)) return refusal(option, number_text(v), "a finite number");
    // Only a "-p" that was given is checked, so its start-up value is never refused. Zero and
    // negative intervals fail here.
    if (parser.is_used("-p") && !(INTERVAL_Requested > 0))
        return refusal("-p", number_text(INTERVAL_Requested), "seconds above 0");
    // The long-name fields are checked only with "-ln", which arge_parce_check turns into
    // Enable_Long_File_Name. Without it, any text is accepted.
    if (Enable_Long_File_Name) {
        // The fields of the long names, as data centres take them; the
        // letters may be given in lower case.
        if (!all_of_n(Site_Code, 4, is_letter_or_digit)) return refusal("-sc", Site_Code, "four letters or digits");
        if (!all_of_n(Monument_Number, 1, is_digit)) return refusal("-mn", Monument_Number, "one digit");
        if (!all_of_n(Receiver_Number, 1, is_digit)) return refusal("-rc", Receiver_Number, "one digit");
        if (!all_of_n(Country_Code, 3, is_letter)) return refusal("-cc", Country_Code, "three letters");
    }
    // The antenna eccentricities: an F14.4 field of the header each.
    const std::pair<const char*, double> deltas[] = {{"-DH", Ant_delt_H}, {"-DE", Ant_delt_E}, {"-DN", Ant_delt_N}};
    for (const auto& [option, v] : deltas) {
        // Fourteen characters hold the F14.4 field exactly: -99999999.9999 and 999999999.9999 are
        // each 14 characters long, which are the bounds named in the refusal.
        char field[14];
        if (!fixed_into(field, 14, v, 4))
            return refusal(option, number_text(v), "metres from -99999999.9999 to 999999999.9999");
    }
    // Only the first RINEX_SYSTEMS entries of the table are counted. If any of them is still
    // enabled, all checks have passed and the empty string is returned.
    bool any_system = false;
    for (int s = 0; s < RINEX_SYSTEMS; ++s) any_system = any_system || *SAT_SYSTEM[s].enabled;
    if (!any_system) return "Every constellation is left out (-G -R -E -J -C -I -S): nothing to convert";
    return "";
}
