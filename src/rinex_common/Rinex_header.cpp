// Header lines that the observation and navigation headers share.
#include "rinex_common/Rinex_header.h"

#include <ctime>
#include <string>

#include "rinex_common/Rinex_format.h"
#include "stores/VLX_objects.h"

// Reads the UTC clock into the shared year, month, day, hour, minutes and sec fields that
// Add_pgm_run_by_date prints, so it must run before that call.
void get_cur_time() {
    std::time_t now = std::time(nullptr);
    const std::tm* t = std::gmtime(&now);
    if (t == nullptr) return;  // a clock beyond the calendar: the date stays 0
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets.
    year = t->tm_year + 1900;
    month = t->tm_mon + 1;
    day = t->tm_mday;
    hour = t->tm_hour;
    minutes = t->tm_min;
    sec = t->tm_sec;
}

// The 9 + 11 columns put file_type at column 21; the system field starts at column 41 only when
// file_type is one character.
void Add_version_type(std::ostream& os, const char* file_type, const std::string& system_field) {
    std::string line;
    fmt_fixed(line, Rinex_Ver, 9, 2);
    fmt_blanks(line, 11);
    line += file_type;
    fmt_blanks(line, 4);
    fmt_left(line, system_field, 20);
    put_header_line(os, line, "RINEX VERSION / TYPE");
}

void Add_end_of_header_line(std::ostream& os) {
    std::string line;
    put_header_line(os, line, "END OF HEADER");
}

void Add_pgm_run_by_date(std::ostream& os) {
    std::string line;
    // Widths 20 + 20 + 8 + 1 + 6 + 1 + 4 fill exactly the 60 columns before the label.
    fmt_left(line, "VORSKEL " + version, 20);
    fmt_left(line, "TOVRA GNSS", 20);
    fmt_int(line, year, 4);
    fmt_int0(line, month, 2);
    fmt_int0(line, day, 2);
    line += ' ';
    fmt_int0(line, hour, 2);
    fmt_int0(line, minutes, 2);
    fmt_int0(line, sec, 2);
    line += ' ';
    fmt_left(line, Time_marker, 4);
    put_header_line(os, line, "PGM / RUN BY / DATE");
}

// The int32_t count widens to long long for fmt_int; a count of more than 6 characters pushes the
// label right.
void Add_leap_sec_line(std::ofstream& os, int32_t leap) {
    std::string line;
    fmt_int(line, leap, 6);
    put_header_line(os, line, "LEAP SECONDS");
    os.flush();
}

int Add_leap_sec(std::ofstream& os) {
    if (Leap_sec_known) Add_leap_sec_line(os, Leap_sec);
    return 1;
}
