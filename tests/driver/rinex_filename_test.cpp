// Tests of the output file names: the short names' base beside the log,
// and the RINEX long file names: the day of year, the data-frequency and
// file-period codes at their boundaries, every field check of the name with
// its message, and the observation name and navigation stem.
#include "driver/Rinex_FileNameCreate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

// Seven floats handed to the name functions as one array: year, month, day, hour, minute and
// seconds in the first six places, as date() fills them.
struct Date {
    float v[7];
};
// Hour, minute and second default to zero, and the seventh place is always 0 here, so a case gives
// only the fields it tests.
Date date(float y, float m, float d, float h = 0, float mi = 0, float s = 0) {
    return {{y, m, d, h, mi, s, 0}};
}

// Day of year is the days of the months before plus the day: 1 March 2024 is 31 + 29 + 1 = 61,
// while 2023 gives 31 + 28 + 1 = 60. The last case is 31+28+31+30+31+30 = 181, plus 4, giving 185,
// with 23.9 h and 59.99 min cut down to 23 and 59.
TEST(LongNameTime, DayOfYearAcrossLeapYearsAndTruncatedFields) {
    struct Case {
        Date d;
        int year, doy, hour, minute;
    };
    const Case cases[] = {
        {date(2024, 1, 1), 2024, 1, 0, 0},
        {date(2024, 2, 29), 2024, 60, 0, 0},
        {date(2024, 3, 1), 2024, 61, 0, 0},
        {date(2023, 3, 1), 2023, 60, 0, 0},
        {date(2100, 3, 1), 2100, 60, 0, 0},  // divisible by 100: not a leap year
        {date(1900, 3, 1), 1900, 60, 0, 0},
        {date(2000, 3, 1), 2000, 61, 0, 0},  // divisible by 400: a leap year
        {date(2000, 12, 31), 2000, 366, 0, 0},
        {date(2023, 12, 31), 2023, 365, 0, 0},
        {date(2024, 2, 1), 2024, 32, 0, 0},                           // a leap day counts only from March
        {date(2026, 7, 4, 23.9f, 59.99f, 59.9f), 2026, 185, 23, 59},  // fields are truncated, seconds unused
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + " day " + std::to_string(c.doy));
        // Preset to -7 rather than 0, so a field the function leaves unwritten fails the check
        // instead of matching an expected zero hour or minute.
        int out[4] = {-7, -7, -7, -7};
        get_RINEX_long_file_name_time(c.d.v, out);
        EXPECT_EQ(out[0], c.year);
        EXPECT_EQ(out[1], c.doy);
        EXPECT_EQ(out[2], c.hour);
        EXPECT_EQ(out[3], c.minute);
    }
}

// A log without a receiver date leaves the first date all zeros: there is
// no month to look up, and the long name is refused with a message.
TEST(LongNameTime, NoMonthIsRefusedWithAMessage) {
    // Each month lies outside 1 to 12; NaN compares false against either bound, so a check has to
    // refuse it too.
    for (float m : {0.0f, 13.0f, -1.0f, 255.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(m);
        Date d = date(2024, m, 5);
        int out[4] = {0, 0, 0, 0};
        // The message is thrown as a std::string, not a std::exception. Returning at all fails the
        // case, and an exception of another type escapes to the test framework as a failure.
        try {
            get_RINEX_long_file_name_time(d.v, out);
            ADD_FAILURE() << "no message raised";
        } catch (const std::string& message) {
            EXPECT_EQ(message, "No receiver date in the log for the long file name");
        }
    }
    // The all-zero date a log with no receiver date leaves; month 0 makes it fail the same way.
    Date zero = date(0, 0, 0);
    int out[4];
    EXPECT_THROW(get_RINEX_long_file_name_time(zero.v, out), std::string);
}

// The base is the log's path less its file name's extension, so that the
// files sit beside the log and are named after it.
TEST(ShortNames, BaseIsThePathLessTheFileNamesExtension) {
    struct Case {
        const char* log;
        const char* base;
    };
    // An extension is cut only from the last "." of the file name, after the last "/", and only
    // when that "." is not the file name's first character. "rover." loses its empty extension,
    // and "" stays "".
    const Case cases[] = {
        {"x.vlx", "x"},
        {"rover.bin", "rover"},
        {"log.data", "log"},  // any length of extension
        {"a.b", "a"},
        {"rover.2024.vlx", "rover.2024"},  // from the last "."
        {"abcd", "abcd"},                  // no extension: kept whole
        {"abc", "abc"},
        {".vlx", ".vlx"},      // all extension: kept whole
        {"./abcd", "./abcd"},  // a folder's "." starts no extension
        {"d/sub.d/ab", "d/sub.d/ab"},
        {"d/sub.d/ab.vlx", "d/sub.d/ab"},
        {"d/sub.d/.vlx", "d/sub.d/.vlx"},
        {"../logs/rover.bin", "../logs/rover"},
        {"/data/x.vlx", "/data/x"},
        {"rover.", "rover"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(short_name_base(c.log), c.base) << c.log;
}

// The unit is picked from the unrounded interval and only then is the count rounded: 59.7 s stays
// in seconds and rounds to 60S, while 60 s gives 01M. 89 s is 1.48 min, giving 01M; 90 s is 1.5,
// rounding up to 02M, and 5400 s likewise gives 02H. Below a second the rate in Hz is rounded:
// 1/0.015 = 66.7 gives 67Z. 1/0.01003 = 99.7 rounds to 100, so it moves to 01C, and 1/0.000102 =
// 9804 Hz gives 98C.
TEST(LongNameCodes, DataFrequency) {
    struct Case {
        float seconds;
        const char* code;
    };
    const Case cases[] = {
        {30, "30S"},
        {1, "01S"},
        {59.7f, "60S"},
        {59.99f, "60S"},
        // Below a second: the frequency in Hz to a whole number, from
        // 100 Hz up in hundreds of Hz.
        {0.5f, "02Z"},
        {0.2f, "05Z"},
        {0.1f, "10Z"},
        {0.05f, "20Z"},
        {0.04f, "25Z"},
        {1.0f / 3, "03Z"},
        {0.9f, "01Z"},
        {0.015f, "67Z"},
        {0.0102f, "98Z"},
        {0.01f, "01C"},
        {0.01003f, "01C"},  // 99.7 Hz
        {0.005f, "02C"},
        {0.002f, "05C"},
        {0.001f, "10C"},
        {0.000102f, "98C"},
        {0.0001f, "00U"},  // 10 kHz: beyond the codes
        {1e-30f, "00U"},
        // No interval.
        {0, "00U"},
        {-1, "00U"},
        {60, "01M"},
        {89, "01M"},
        {90, "02M"},
        {300, "05M"},
        {3599, "60M"},
        {3600, "01H"},
        {5400, "02H"},
        {86399, "24H"},
        {86400, "00U"},
        {1e6f, "00U"},
        {std::numeric_limits<float>::quiet_NaN(), "00U"},
        {std::numeric_limits<float>::infinity(), "00U"},
    };
    // The interval is streamed on failure so a case is found by its value.
    for (const Case& c : cases) EXPECT_EQ(make_RINEX_data_freq(c.seconds), c.code) << c.seconds;
}

// The period is last minus first plus one interval, and only an exact span gets a code. 23:59:30 +
// 30 s = 86400 s gives 01D, but 0:59:58 + 1 s = 3599 s gives 00U. With interval 0 nothing is
// added, so 23:00 to 00:00 the next day is 3600 s, giving 01H. Seconds and interval are rounded
// separately: 869.6 s becomes 870 and 29.6 s becomes 30, totalling 900 s, giving 15M. Below a
// second the sum is in milliseconds: 3599900 + 100 = 3600000, giving 01H.
TEST(LongNameCodes, FilePeriod) {
    struct Case {
        const char* what;
        Date first, last;
        float interval;
        const char* code;
    };
    const Case cases[] = {
        {"a day of 30 s epochs", date(2024, 1, 1), date(2024, 1, 1, 23, 59, 30), 30, "01D"},
        {"a day of 1 min epochs", date(2024, 1, 1), date(2024, 1, 1, 23, 59), 60, "01D"},
        {"an hour of 30 s epochs", date(2024, 1, 1), date(2024, 1, 1, 0, 59, 30), 30, "01H"},
        {"an hour of 1 s epochs", date(2024, 1, 1), date(2024, 1, 1, 0, 59, 59), 1, "01H"},
        {"fifteen minutes", date(2024, 1, 1), date(2024, 1, 1, 0, 14, 30), 30, "15M"},
        {"thirty minutes", date(2024, 1, 1, 6), date(2024, 1, 1, 6, 29), 60, "30M"},
        {"one minute", date(2024, 1, 1), date(2024, 1, 1, 0, 0, 30), 30, "01M"},
        {"23 hours", date(2024, 1, 1), date(2024, 1, 1, 22, 59, 30), 30, "23H"},
        {"one epoch, no interval", date(2024, 5, 5, 3, 2, 1), date(2024, 5, 5, 3, 2, 1), 0, "00U"},
        {"one epoch of 30 s", date(2024, 5, 5), date(2024, 5, 5), 30, "00U"},
        {"59 min 59 s", date(2024, 1, 1), date(2024, 1, 1, 0, 59, 58), 1, "00U"},
        {"90 minutes", date(2024, 1, 1), date(2024, 1, 1, 1, 29), 60, "00U"},
        {"two days", date(2024, 1, 1), date(2024, 1, 2, 23, 59, 30), 30, "00U"},
        {"first later than last", date(2024, 1, 1, 1), date(2024, 1, 1, 0, 30), 30, "00U"},
        {"later by one interval", date(2024, 1, 1, 1), date(2024, 1, 1, 0, 59, 30), 30, "00U"},
        {"a common year", date(2023, 1, 1), date(2023, 12, 31, 23, 59, 30), 30, "01Y"},
        {"a leap year", date(2024, 1, 1), date(2024, 12, 31, 23, 59, 30), 30, "01Y"},
        {"over a leap day", date(2024, 2, 28, 23, 30), date(2024, 2, 29, 0, 29, 30), 30, "01H"},
        {"over the end of February", date(2023, 2, 28, 23, 30), date(2023, 3, 1, 0, 29, 30), 30, "01H"},
        {"end of February 2100", date(2100, 2, 28, 23, 30), date(2100, 3, 1, 0, 29, 30), 30, "01H"},
        {"over the new year", date(2024, 12, 31, 23), date(2025, 1, 1), 0, "01H"},
        {"over a month end", date(2024, 4, 30, 12), date(2024, 5, 1, 11, 59, 30), 30, "01D"},
        {"seconds and interval rounded", date(2024, 1, 1), date(2024, 1, 1, 0, 14, 29.6f), 29.6f, "15M"},
        {"seconds rounded down", date(2024, 1, 1), date(2024, 1, 1, 0, 14, 30.4f), 30.4f, "15M"},
        {"no receiver date at all", date(0, 0, 0), date(0, 0, 0), 0, "00U"},
        {"one epoch of 0.4 s", date(2024, 5, 5), date(2024, 5, 5), 0.4f, "00U"},
        {"a minute of 1 s epochs", date(2024, 1, 1), date(2024, 1, 1, 0, 0, 59), 1, "01M"},
        // Below a second the span counts milliseconds (to the nearest
        // second): the last epoch's fraction and the interval make the
        // period whole.
        {"an hour of 10 Hz epochs", date(2024, 1, 1), date(2024, 1, 1, 0, 59, 59.9f), 0.1f, "01H"},
        {"an hour of 20 Hz epochs", date(2024, 1, 1), date(2024, 1, 1, 0, 59, 59.95f), 0.05f, "01H"},
        {"a day of 5 Hz epochs", date(2024, 1, 1), date(2024, 1, 1, 23, 59, 59.8f), 0.2f, "01D"},
        {"15 min of 2 Hz epochs", date(2024, 1, 1, 0, 0, 0.5f), date(2024, 1, 1, 0, 15, 0), 0.5f, "15M"},
        {"10 Hz, a second short of the hour", date(2024, 1, 1), date(2024, 1, 1, 0, 59, 58.9f), 0.1f, "00U"},
        {"10 Hz, first later than last", date(2024, 1, 1, 1), date(2024, 1, 1, 0, 59, 59.9f), 0.1f, "00U"},
        {"10 Hz over years", date(2024, 1, 1), date(1000000000, 1, 1), 0.1f, "00U"},
    };
    // The case's description is printed on failure, as several cases share dates.
    for (const Case& c : cases) {
        EXPECT_EQ(make_RINEX_file_duration(c.first.v, c.last.v, c.interval), c.code) << c.what;
    }
}

// The arguments of one name, changed case by case.
struct Fields {
    // These defaults pass every check and give the name of the "defaults" case; each case changes
    // only what it tests.
    std::string site = "ZELK", monument = "0", receiver = "0", country = "USA", source = "R";
    int year = 2024, doy = 1, hour = 0, minute = 0;
    // Member order is period, frequency, type, which the aggregate Fields{...} in the check test
    // follows.
    std::string period = "01D", frequency = "30S", type = "MO";
};
// Passes the fields in make_RINEX_long_file_name's argument order, which differs from Fields'
// member order only in putting period before frequency and type last.
std::string name_of(const Fields& f) {
    return make_RINEX_long_file_name(f.site, f.monument, f.receiver, f.country, f.source, f.year, f.doy,
                                     f.hour, f.minute, f.period, f.frequency, f.type);
}

// A name is the upper-cased site, monument, receiver and country, then _source_, a four-digit
// year, three-digit day, two-digit hour and minute, then _period_frequency_type.rnx. Types "MN"
// and "GN" give only the stem up to the period, dropping any frequency. "MM" with an empty
// frequency keeps its type and ".rnx" but has no frequency field.
TEST(LongFileName, ObservationNameAndNavigationStem) {
    struct Case {
        const char* what;
        std::function<void(Fields&)> change;
        const char* name;
    };
    const Case cases[] = {
        {"defaults", [](Fields&) {}, "ZELK00USA_R_20240010000_01D_30S_MO.rnx"},
        {"lower case fields",
         [](Fields& f) {
             // Every letter field is upper-cased in the name, the "d" and "s" of the codes as
             // well.
             f.site = "zelk";
             f.country = "usa";
             f.source = "r";
             f.type = "mo";
             f.frequency = "30s";
             f.period = "01d";
         },
         "ZELK00USA_R_20240010000_01D_30S_MO.rnx"},
        {"other fields",
         [](Fields& f) {
             f.site = "Algo";
             f.monument = "3";
             f.receiver = "x";
             f.country = "can";
             f.source = "s";
             // Short numbers are zero-padded: 987 gives "0987", 45 gives "045", 7 and 5 give "07"
             // and "05".
             f.year = 987;
             f.doy = 45;
             f.hour = 7;
             f.minute = 5;
             f.period = "15M";
             f.frequency = "01S";
         },
         "ALGO3XCAN_S_09870450705_15M_01S_MO.rnx"},
        {"latest time",
         [](Fields& f) {
             // The largest values the checks accept: year 9999, day 366, 23:59.
             f.year = 9999;
             f.doy = 366;
             f.hour = 23;
             f.minute = 59;
             f.source = "U";
         },
         "ZELK00USA_U_99993662359_01D_30S_MO.rnx"},
        {"year 0", [](Fields& f) { f.year = 0; }, "ZELK00USA_R_00000010000_01D_30S_MO.rnx"},
        {"mixed navigation stem",
         [](Fields& f) {
             f.type = "MN";
             // An empty frequency is accepted with this type, though with "MO" it is refused by
             // the length check.
             f.frequency = "";
         },
         "ZELK00USA_R_20240010000_01D"},
        {"stem ignores a frequency", [](Fields& f) { f.type = "GN"; }, "ZELK00USA_R_20240010000_01D"},
        {"another data type",
         [](Fields& f) {
             f.type = "MM";
             f.frequency = "";
         },
         "ZELK00USA_R_20240010000_01D_MM.rnx"},
    };
    for (const Case& c : cases) {
        Fields f;
        c.change(f);
        std::string got;
        // A thrown message fails the case under its description, and continue skips comparing the
        // unset name.
        try {
            got = name_of(f);
        } catch (const std::string& message) {
            ADD_FAILURE() << c.what << ": raised " << message;
            continue;
        }
        EXPECT_EQ(got, c.name) << c.what;
    }
}

// The accepted ranges are year 0 to 9999, day 1 to 366, hour 0 to 23, minute 0 to 59, with source
// "R", "S" or "U" passing and "X", "Q" and "0" refused. The combined cases fix the order of the
// checks: site, monument, receiver, country, source length, source letter, year, day, hour,
// minute, period, type, frequency.
TEST(LongFileName, EveryFieldCheckRaisesItsMessage) {
    struct Case {
        std::function<void(Fields&)> change;
        const char* message;
    };
    const Case cases[] = {
        {[](Fields& f) { f.site = "ZEL"; }, "Wrong site code length"},
        {[](Fields& f) { f.site = "ZELKA"; }, "Wrong site code length"},
        {[](Fields& f) { f.site = ""; }, "Wrong site code length"},
        {[](Fields& f) { f.monument = "12"; }, "Wrong monument number length"},
        {[](Fields& f) { f.monument = ""; }, "Wrong monument number length"},
        {[](Fields& f) { f.receiver = ""; }, "Wrong receiver number length"},
        {[](Fields& f) { f.receiver = "10"; }, "Wrong receiver number length"},
        {[](Fields& f) { f.country = "US"; }, "Wrong country code length"},
        {[](Fields& f) { f.country = "USAA"; }, "Wrong country code length"},
        {[](Fields& f) { f.source = ""; }, "Wrong data source length"},
        {[](Fields& f) { f.source = "RS"; }, "Wrong data source length"},
        {[](Fields& f) { f.source = "X"; }, "Wrong data source"},
        {[](Fields& f) { f.source = "0"; }, "Wrong data source"},
        {[](Fields& f) { f.year = -1; }, "Wrong year"},
        {[](Fields& f) { f.year = 10000; }, "Wrong year"},
        {[](Fields& f) { f.doy = 0; }, "Wrong day of year"},
        {[](Fields& f) { f.doy = 367; }, "Wrong day of year"},
        {[](Fields& f) { f.hour = -1; }, "Wrong hour"},
        {[](Fields& f) { f.hour = 24; }, "Wrong hour"},
        {[](Fields& f) { f.minute = -1; }, "Wrong minute"},
        {[](Fields& f) { f.minute = 60; }, "Wrong minute"},
        {[](Fields& f) { f.period = "1D"; }, "Wrong file period length"},
        {[](Fields& f) { f.period = ""; }, "Wrong file period length"},
        {[](Fields& f) { f.type = "M"; }, "Wrong data type length"},
        {[](Fields& f) { f.type = ""; }, "Wrong data type length"},
        {[](Fields& f) { f.type = "MOO"; }, "Wrong data type length"},
        {[](Fields& f) { f.frequency = ""; }, "Wrong data frequency length"},
        {[](Fields& f) { f.frequency = "30SS"; }, "Wrong data frequency length"},
        // The first failing check wins, whatever follows.
        {[](Fields& f) { f = Fields{"ABCDE", "", "", "", "X", -5, 0, 99, 99, "", "", ""}; },
         "Wrong site code length"},
        {[](Fields& f) {
             // Monument is checked before year and type, so only its message is raised.
             f.monument = "12";
             f.year = -1;
             f.type = "";
         },
         "Wrong monument number length"},
        {[](Fields& f) {
             f.source = "Q";
             f.doy = 400;
         },
         "Wrong data source"},
        {[](Fields& f) {
             // The minute check comes before the period length, so the bad period "x" is never
             // reported.
             f.minute = 60;
             f.period = "x";
         },
         "Wrong minute"},
        {[](Fields& f) {
             f.period = "x";
             f.type = "x";
         },
         "Wrong file period length"},
        {[](Fields& f) {
             f.type = "x";
             f.frequency = "";
         },
         "Wrong data type length"},
    };
    // Only std::string messages are caught; a name returned instead is reported with the message
    // that was expected.
    for (const Case& c : cases) {
        Fields f;
        c.change(f);
        try {
            std::string got = name_of(f);
            ADD_FAILURE() << "expected \"" << c.message << "\", got the name " << got;
        } catch (const std::string& message) {
            EXPECT_EQ(message, c.message);
        }
    }
}

}  // namespace
