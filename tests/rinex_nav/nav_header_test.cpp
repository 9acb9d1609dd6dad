// Navigation headers: RINEX VERSION / TYPE per constellation and for the
// RINEX 4 selectors, the run-date line, END OF HEADER and the "D"
// exponent wrapper of the RINEX 3.05 header values.
#include <gtest/gtest.h>

#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "decode/Decode_func.h"
#include "rinex_nav/Rin_hwriter.h"
#include "stores/VLX_objects.h"
#include "support/files.h"
#include "support/rinex_capture.h"

namespace {

// The lines a header writer writes.
std::vector<std::string> header_of(int (*writer)(std::ofstream&)) {
    // The writer is run on a captured stream, and the lines it wrote are returned.
    return testfiles::lines_of(rinexcap::capture([&](std::ofstream& os) { writer(os); }));
}

// These globals are the run date printed in the PGM line as "20250307 040506 UTC".
void run_date_2025() {
    year = 2025;
    month = 3;
    day = 7;
    hour = 4;
    minutes = 5;
    sec = 6;
}

const char* const pgm_line =
    "VORSKEL v0.1.2b     TOVRA GNSS          20250307 040506 UTC PGM / RUN BY / DATE";

// header_of takes a plain function pointer, which cannot capture, so rinex4_heading reads the
// selector from this global.
NavSys nav_selector = NAV_GPS;
int rinex4_heading(std::ofstream& os) { return Add_Nav_File_heading(os, nav_selector); }

}  // namespace

TEST(NavHeader, Rinex305LinesPerConstellation) {
    struct Case {
        int (*writer)(std::ofstream&);
        const char* field;
    };
    const Case cases[] = {
        {Add_GPS_Nav_File_heading, "G: GPS              "},
        {Add_GLO_Nav_File_heading, "R: GLONASS          "},
        {Add_GAL_Nav_File_heading, "E: Galileo          "},
        {Add_BDS_Nav_File_heading, "C: BDS              "},
        {Add_NavIC_Nav_File_heading, "I: IRNSS            "},
    };
    for (const Case& c : cases) {
        // The stores are reset for each case, so LEAP_flag can only be true if this writer set it.
        reset_stores();
        Rinex_Ver = 3.05;
        run_date_2025();
        const std::vector<std::string> lines = header_of(c.writer);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0],
                  std::string("     3.05           N: GNSS NAV DATA    ") + c.field + "RINEX VERSION / TYPE");
        EXPECT_EQ(lines[1], pgm_line);
        EXPECT_TRUE(LEAP_flag);
    }
}

TEST(NavHeader, Rinex4SelectorsAndVersions) {
    struct Case {
        int sel;
        const char* field;
    };
    // Selectors 0 to 7 map to these fields. In RINEX 4 the names are GALILEO, BEIDOU and NAVIC,
    // where the 3.05 writers use Galileo, BDS and IRNSS.
    const Case cases[] = {{0, "G: GPS              "}, {1, "R: GLONASS          "},
                          {2, "E: GALILEO          "}, {3, "J: QZSS             "},
                          {4, "C: BEIDOU           "}, {5, "I: NAVIC            "},
                          {6, "S: SBAS             "}, {7, "M: MIXED            "}};
    run_date_2025();
    for (double ver : {4.0, 4.01}) {
        Rinex_Ver = ver;
        for (const Case& c : cases) {
            nav_selector = static_cast<NavSys>(c.sel);
            const std::vector<std::string> lines = header_of(rinex4_heading);
            ASSERT_GE(lines.size(), 2u);
            // Version 4.0 is written with two decimals, as 4.00.
            EXPECT_EQ(lines[0], std::string(ver == 4.0 ? "     4.00" : "     4.01") +
                                    "           N: GNSS NAV DATA    " + c.field + "RINEX VERSION / TYPE")
                << c.sel;
            EXPECT_EQ(lines[1], pgm_line);
        }
    }
    EXPECT_EQ(GetNavHeaderInfo(NAV_QZSS).letter, "J");
    EXPECT_EQ(GetNavHeaderInfo(NAV_QZSS).name, "QZSS");
}

// Every header opens with the same three lines; the third, LEAP SECONDS,
// only when a message of the log gave the leap seconds (in every version).
// LEAP SECONDS: the log's count when a message gave it; without one the
// line is left out of RINEX 3.05 headers (it is optional there) and RINEX 4
// headers, which require it, get the count in force at the first epoch.
TEST(NavHeader, LeapSecondsLineFromTheLogOrRequiredInRinex4) {
    const std::string leap_18 = "    18" + std::string(54, ' ') + "LEAP SECONDS";
    const std::string leap_17 = "    17" + std::string(54, ' ') + "LEAP SECONDS";
    // The first epoch falls on 31 December 2016, before the leap second added at the end of that
    // day. So the count in force is 17, not the 18 held in Leap_sec.
    Epoch_first_obs = {days_from_civil(2016, 12, 31), 43200000, true};
    struct Writer {
        double ver;
        int (*writer)(std::ofstream&);
        NavSys sel;
    };
    const Writer writers[] = {
        {3.05, Add_GPS_Nav_File_heading, NAV_GPS},   {3.05, Add_GLO_Nav_File_heading, NAV_GPS},
        {3.05, Add_GAL_Nav_File_heading, NAV_GPS},   {3.05, Add_BDS_Nav_File_heading, NAV_GPS},
        {3.05, Add_NavIC_Nav_File_heading, NAV_GPS}, {4.0, rinex4_heading, NAV_GLO},
        {4.01, rinex4_heading, NAV_MIXED},           {4.0, Add_Mixed_Nav_File_heading, NAV_GPS},
    };
    for (bool known : {true, false}) {
        for (const Writer& w : writers) {
            SCOPED_TRACE(std::to_string(w.ver) + (known ? " known" : " unknown"));
            Rinex_Ver = w.ver;
            nav_selector = w.sel;
            Leap_sec = 18;
            Leap_sec_known = known;
            LEAP_flag = false;
            const std::vector<std::string> lines = header_of(w.writer);
            const bool required = w.ver >= 4.0;
            // Three lines when the count is known or RINEX 4 requires it, otherwise only two.
            ASSERT_EQ(lines.size(), known || required ? 3u : 2u);
            if (known) {
                EXPECT_EQ(lines[2], leap_18);
            } else if (required) {
                EXPECT_EQ(lines[2], leap_17);
            }
            // The flag is set even when the line is left out.
            EXPECT_TRUE(LEAP_flag);
        }
    }
}

TEST(NavHeader, MixedHeadingFromSystemMarker) {
    Rinex_Ver = 4.0;
    SYS_MARKER = "M";
    // SYS_MARKER supplies the text before ": MIXED". The field after it is not cut to fit.
    EXPECT_EQ(header_of(Add_Mixed_Nav_File_heading)[0],
              "     4.00           N: GNSS NAV DATA    M: MIXED            RINEX VERSION / TYPE");
    SYS_MARKER = "XYZ";  // the field's own 12 blanks push the label on
    EXPECT_EQ(header_of(Add_Mixed_Nav_File_heading)[0],
              "     4.00           N: GNSS NAV DATA    XYZ: MIXED            RINEX VERSION / TYPE");
}

TEST(NavHeader, EndOfHeader) {
    const std::vector<std::string> lines = header_of(Add_end_of_header);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], std::string(60, ' ') + "END OF HEADER");
}

TEST(NavHeader, ExponentLetterOfHeaderValues) {
    struct Case {
        double ver;
        const char* sci;
    };
    for (const Case& c :
         {Case{3.05, "  1.2500e-03|"}, Case{4.0, "  1.2500D-03|"}, Case{4.01, "  1.2500D-03|"}}) {
        Rinex_Ver = c.ver;
        std::ostringstream os;
        // Only the exponent letter depends on the version: 'e' for 3.05 and 'D' for both RINEX 4
        // versions.
        os << std::scientific << std::setprecision(4) << std::setw(12) << formattedOUT2{0.00125} << '|';
        EXPECT_EQ(os.str(), c.sci);
        std::ostringstream fx;
        fx << std::fixed << std::setprecision(2) << std::setw(8) << formattedOUT2{-2.5} << '|';
        // Fixed notation comes out the same in every version.
        EXPECT_EQ(fx.str(), "   -2.50|");
    }
}
