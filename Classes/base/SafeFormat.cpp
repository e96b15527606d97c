/*
 * Replaces printf for file-supplied formats by scanning them once, copying plain text and
 * rebuilding each accepted conversion from checked characters.
 */
#include "base/SafeFormat.h"

#include <cctype>
#include <cstdio>

bool FormatIntegers(const std::string& format, const std::vector<long long>& values,
                    std::string& out) {
  std::string result;
  size_t used = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      result += format[i];
      continue;
    }
    size_t j = i + 1;
    if (j < format.size() && format[j] == '%') {
      result += '%';
      i = j;
      continue;
    }
    // Rebuild the conversion from the parts we accept, so nothing else reaches snprintf.
    std::string spec = "%";
    if (j < format.size() && (format[j] == '0' || format[j] == '-')) spec += format[j++];
    size_t digits = 0;
    while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j])) && digits < 2) {
      spec += format[j++];
      ++digits;
    }
    // Also stops at a lone "%" at the end and when the values run out, before one is read past the
    // end.
    if (j >= format.size() || format[j] != 'd' || used >= values.size()) return false;
    // The values are long long, so "d" becomes "lld": "%02d" with 7 runs as "%02lld" and gives
    // "07".
    spec += "lld";
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, spec.c_str(), values[used++]);
    result += buffer;
    i = j;
  }
  // Values left over are a mismatch too.
  if (used != values.size()) return false;
  out = std::move(result);
  return true;
}
