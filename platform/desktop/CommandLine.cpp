/*
 * Checks command-line text and turns it into numbers, hosts and ports. A cursor moves through the
 * argument list: Take steps onto an option and remembers it, and Value, Number or
 * TakeServerAddress then work on that remembered option, so Take has to come first. Failures come
 * back as false or Refused with a message for the user, and the results are written only after
 * their text has passed its check.
 */
#include "CommandLine.h"

#include <cerrno>
#include <cstdlib>

bool ParseWholeNumber(const std::string& text, long low, long high, long& out) {
  // Nine digits at most keep the value below 2^31, so strtol cannot overflow even where long has
  // 32 bits. The digit test also turns away the blanks and signs that strtol would accept.
  if (text.empty() || text.size() > 9 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || value < low || value > high) return false;
  out = value;
  return true;
}

bool IsHostName(const std::string& host) {
  if (host.empty() || host.size() > 253) return false;
  if (host.front() == '-' || host.front() == '.' || host.back() == '-') return false;
  for (char c : host) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !digit && c != '.' && c != '-') return false;
  }
  // Two dots in a row would mean an empty label, as in "a..b".
  return host.find("..") == std::string::npos;
}

namespace {

bool CheckHost(const std::string& host, std::string& error) {
  if (IsHostName(host)) return true;
  error = "\"" + host + "\" is not a host name or IPv4 address (letters, digits, '.' and '-')";
  return false;
}

bool CheckPort(const std::string& digits, int& port, std::string& error) {
  long value = 0;
  if (!ParseWholeNumber(digits, 1, 65535, value)) {
    error = "\"" + digits + "\" is not a port from 1 to 65535";
    return false;
  }
  port = static_cast<int>(value);
  return true;
}

}  // namespace

bool ParseHostPort(const std::string& text, std::string& host, int& port, std::string& error) {
  // The last colon splits the text, so "::1:80" gives the name "::1", which CheckHost then refuses
  // for its colons.
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos) {
    error = "\"" + text + "\" is not HOST:PORT";
    return false;
  }
  const std::string name = text.substr(0, colon);
  int number = 0;
  // Both parts are checked in locals first, so a bad port leaves the caller's host unchanged too.
  if (!CheckHost(name, error) || !CheckPort(text.substr(colon + 1), number, error)) return false;
  host = name;
  port = number;
  return true;
}

const std::string& CommandLineCursor::Take() {
  // Points into the caller's vector, which must therefore outlive the cursor and stay unchanged
  // while it is in use.
  option_ = &args_[next_++];
  return *option_;
}

bool CommandLineCursor::Value(std::string& out, std::string& error, bool mayBeEmpty) {
  if (next_ >= args_.size()) {
    error = *option_ + " needs a value";
    return false;
  }
  out = args_[next_++];
  if (out.empty() && !mayBeEmpty) {
    error = *option_ + " needs a value that is not empty";
    return false;
  }
  return true;
}

bool CommandLineCursor::Number(long low, long high, long& out, std::string& error) {
  std::string text;
  if (!Value(text, error)) return false;
  if (!ParseWholeNumber(text, low, high, out)) {
    error = *option_ + " needs a whole number from " + std::to_string(low) + " to " +
            std::to_string(high) + ", not \"" + text + "\"";
    return false;
  }
  return true;
}

CommandLineCursor::Match CommandLineCursor::TakeServerAddress(ServerAddresses& addresses,
                                                              std::string& error) {
  const std::string& option = *option_;
  const bool login = option.rfind("--login", 0) == 0;
  if (!login && option.rfind("--web", 0) != 0) return Match::NotThis;
  // What follows the prefix selects the form: "--login-port" leaves "-port", "--web" leaves
  // nothing, and "--webcam" leaves "cam", which is not an address option. No value has been
  // consumed by then, so the caller can still read it.
  const std::string part = option.substr(login ? 7 : 5);
  if (part != "" && part != "-host" && part != "-port") return Match::NotThis;

  std::string& host = login ? addresses.loginHost : addresses.webHost;
  int& port = login ? addresses.loginPort : addresses.webPort;
  std::string text, why;
  if (!Value(text, error)) return Match::Refused;
  bool ok = false;
  if (part.empty()) {
    ok = ParseHostPort(text, host, port, why);
  } else if (part == "-host") {
    ok = CheckHost(text, why);
    if (ok) host = text;
  } else {
    ok = CheckPort(text, port, why);
  }
  if (ok) return Match::Taken;
  error = option + ": " + why;
  return Match::Refused;
}

std::string ServerAddressUsage() {
  return "  --login HOST:PORT    the login server (default: the main configuration's);\n"
         "                       also --login-host HOST --login-port PORT\n"
         "  --web HOST:PORT      the web service (default: the main configuration's);\n"
         "                       also --web-host HOST --web-port PORT\n";
}
