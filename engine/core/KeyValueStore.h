// The application's key-value store: string and integer values by key, flushed to one
// file in the writable folder on every write (new file + rename, never half-written).
//
// File format (text, UTF-8, one record per line, each line ends with "\n"):
//   ddz-kv 1                 version line
//   s <key> <value>          a string value
//   i <key> <value>          an integer value (decimal)
//   end <count>              the number of entries above; marks a complete file
// Keys and values are escaped: "\\" for a backslash, "\xHH" for every byte up to 0x20
// (space and control characters) and 0x7F; other bytes stand as they are. A damaged file
// (bad lines, no end line) loads its intact entries, logs the rest and is copied aside to
// "<file>.damaged" before the first write replaces it.
//
// Threads: main thread only.
#pragma once

#include <map>
#include <string>

namespace engine {

class KeyValueStore {
 public:
  // The store in "<writable folder>/settings.kv", loaded on first use.
  static KeyValueStore* getInstance();
  // Forgets the loaded values and reloads from the current writable folder next time.
  static void resetForTests();

  // A missing key reads as the default. An integer read as a string gives its decimal
  // text; a string read as an integer gives its value when it is a whole decimal number
  // in range, else the default.
  std::string getStringForKey(const std::string& key, const std::string& def = "") const;
  int getIntegerForKey(const std::string& key, int def = 0) const;
  // Store and flush; false (and a log line) when the file could not be written, in which
  // case the value is still kept in memory and the file on disk keeps the older values.
  bool setStringForKey(const std::string& key, const std::string& value);
  bool setIntegerForKey(const std::string& key, int value);
  bool removeKey(const std::string& key);

  const std::string& filePath() const;

  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

 private:
  struct Entry {
    bool isInteger = false;
    std::string text;  // the value; integers as decimal text
  };

  KeyValueStore() = default;
  void ensureLoaded() const;
  void load() const;
  bool flush();
  const Entry* find(const std::string& key) const;

  mutable bool loaded_ = false;
  mutable bool damaged_ = false;  // the loaded file must be kept aside before replacing it
  mutable std::string path_;
  mutable std::map<std::string, Entry> entries_;
};

}  // namespace engine
