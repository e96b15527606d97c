// Formatting of integers into texts that come from files (the language table), without
// ever handing such a text to printf as its format.
#pragma once

#include <string>
#include <vector>

// Fills the conversions of `format` with `values`, in order. Accepted conversions: "%d"
// with an optional "0" or "-" flag and a width of at most two digits (e.g. "%02d"), and
// "%%" for a percent sign. Returns false, leaving `out` untouched, when the format holds
// any other conversion or not exactly values.size() of them.
bool FormatIntegers(const std::string& format, const std::vector<long long>& values,
                    std::string& out);
