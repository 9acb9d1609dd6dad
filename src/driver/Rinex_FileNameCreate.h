// Output file names: the base of the short names, and the RINEX long file
// names: the fields from the first and last epoch and the data interval,
// and the checked name itself.
#pragma once

#include <string>

// The short names' base: the log's path less the extension of its file
// name (from the name's last "."), so that the files sit beside the log.
// A name without an extension, or one that is all extension (".vlx"), is
// kept whole.
std::string short_name_base(const std::string& log);

// Year, day of year, hour and minute of a receiver date into out[0..3].
// Raises a message text (a std::string) when the date has no month
// (no receiver date in the log): there is no day of year then.
void get_RINEX_long_file_name_time(const float* date, int* out);
// Data-frequency code of an interval in seconds: below a second the
// frequency ("10Z", "01C" for 100 Hz), else the interval ("30S", "05M",
// "01H"); "00U" for no interval (0), a day or more, or not a number.
std::string make_RINEX_data_freq(float seconds);
// File-period code of the span from the first to the last date plus one
// interval ("15M", "01H", "01D", "01Y"; "00U" for no span and anything
// else): whole seconds, or below a second of interval the milliseconds of
// the dates and the interval counted, to the nearest second.
std::string make_RINEX_file_duration(const float* first, const float* last, float interval);
// Raises the failed field check's message text (a std::string) as the
// exception value.
std::string make_RINEX_long_file_name(std::string site, std::string monument, std::string receiver,
                                      std::string country, std::string source, int year, int dayOfYear,
                                      int hour, int minute, std::string period, std::string frequency,
                                      std::string type);
