// The application's key-value store: string and integer values by key, flushed to one
// file in the writable folder on every write (new file + rename, never half-written).
//
// Threads: main thread only.
#pragma once

#include <string>

namespace engine {

class KeyValueStore {
 public:
  // The store in "<writable folder>/settings.kv", loaded on first use.
  static KeyValueStore* getInstance();
  // Forgets the loaded values and reloads from the current writable folder next time.
  static void resetForTests();

  // A missing key reads as the default.
  std::string getStringForKey(const std::string& key, const std::string& def = "") const;
  int getIntegerForKey(const std::string& key, int def = 0) const;
  // Store and flush; false (and a log line) when the file could not be written, in which
  // case the value is still kept in memory and the file on disk keeps the older values.
  bool setStringForKey(const std::string& key, const std::string& value);
  bool setIntegerForKey(const std::string& key, int value);
  bool removeKey(const std::string& key);

  const std::string& filePath() const;
};

}  // namespace engine
