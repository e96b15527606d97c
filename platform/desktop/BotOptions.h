// The command line of the headless player `ddz-bot`.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CommandLine.h"

struct BotOptions {
  ServerAddresses servers;
  std::string dataDir;    // empty: the default writable folder
  std::string resources;  // empty: the program's default
  std::string account;    // empty: the remembered account, or a new guest account
  std::string password;
  uint16_t room = 0;      // server id; 0: the first ordinary room of `kind`
  uint16_t kind = 203;
  int hands = 3;
  bool trustee = false;
  uint32_t match = 0;     // a match to play in room `room` (0: none)
  bool collect = false;   // after the hands: task rewards and a wheel spin
  int timeoutSeconds = 300;
  int stallSeconds = 40;  // silence of the server after which the connection is closed
  bool quiet = false;
  bool help = false;
};

// Fills `options` from the arguments after the program name. False with a message in
// `error` when the command line is not usable.
bool ParseBotOptions(const std::vector<std::string>& args, BotOptions& options,
                     std::string& error);

// The usage text, for --help and after an error.
std::string BotUsage(const std::string& program);
