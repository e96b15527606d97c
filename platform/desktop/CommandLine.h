// What the command lines of `ddz` and `ddz-bot` share: reading option values, whole
// numbers, and the server addresses in either form.
//
// Threads: any (pure parsing).
#pragma once

#include <string>
#include <vector>

// The servers a command line points the client at. An empty host or a zero port leaves the
// main configuration's value.
struct ServerAddresses {
  std::string loginHost;
  int loginPort = 0;
  std::string webHost;
  int webPort = 0;
};

// A whole decimal number within [low, high] (digits only, no sign).
bool ParseWholeNumber(const std::string& text, long low, long high, long& out);

// A host name or a dotted IPv4 address: letters, digits, '.' and '-'. The session splits
// "host:port" at ':', so an IPv6 literal cannot be given.
bool IsHostName(const std::string& host);

// "HOST:PORT" split and checked; false with a message in `error`.
bool ParseHostPort(const std::string& text, std::string& host, int& port, std::string& error);

// Walks the arguments after the program name, one option at a time. Every error names
// the option it belongs to.
class CommandLineCursor {
 public:
  explicit CommandLineCursor(const std::vector<std::string>& args) : args_(args) {}

  bool Done() const { return next_ >= args_.size(); }
  // The next option; call only when not Done().
  const std::string& Take();

  // The option's value, which must not be empty unless `mayBeEmpty`.
  bool Value(std::string& out, std::string& error, bool mayBeEmpty = false);
  // The option's value as a whole number within [low, high].
  bool Number(long low, long high, long& out, std::string& error);

  enum class Match {
    NotThis,  // another option: the caller goes on looking
    Taken,
    Refused,  // the option's, with a message in `error`
  };
  // Takes the option when it gives a server address: `--login HOST:PORT`, `--web HOST:PORT`,
  // or the parts `--login-host H`, `--login-port P`, `--web-host H`, `--web-port P`. Both
  // forms may be mixed; a later option wins over an earlier one for the same part.
  Match TakeServerAddress(ServerAddresses& addresses, std::string& error);

 private:
  const std::vector<std::string>& args_;
  size_t next_ = 0;
  const std::string* option_ = nullptr;
};

// The usage lines of the address options, shared by both programs' --help.
std::string ServerAddressUsage();
