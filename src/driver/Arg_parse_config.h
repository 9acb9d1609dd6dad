// Command-line definition and checks of the converter.
#pragma once

#include <string>

#include "driver/argparse.hpp"

// Declares every option in help-text order with its help text, binds the
// value options to their configuration values (store_into) and the switches as
// flags, and sets the description and epilog.
void arge_parce_config(argparse::ArgumentParser& parser);

// After parse_args: applies the switches to the configuration values
// (each system's switch of the systems table, -G -R -E -J -C -I -S -GC,
// clears its Enable_ value, -W clears Enable_SBAS as -S does, -SN clears
// MixedNavFile, -ln sets Enable_Long_File_Name). Validates nothing: that
// is refused_option_value's.
void arge_parce_check(argparse::ArgumentParser& parser);

// After arge_parce_check: the one-line refusal of the first configuration
// value that would break the output ("" when there is none): a number
// option ("-rv", "-p", "-DH", "-DE", "-DN") that is not finite; a "-p" of
// 0 or below; with "-ln", a site code other than four letters or digits, a
// monument or receiver number other than one digit, a country code other
// than three letters; a "-DH", "-DE" or "-DN" that the header's F14.4
// field cannot hold; every constellation left out.
std::string refused_option_value(const argparse::ArgumentParser& parser);

// What "-v" prints: the program's name and version, as the RINEX program
// line carries them ("VORSKEL v0.1.2b").
std::string version_text();
