// The desktop's secret key: 32 random bytes in a file of their own with owner-only
// permissions (0600), created on first use. A key file of another length is damaged: it
// is kept aside as "<file>.damaged" and a new key is made (what it protected cannot be
// read any more in either case). A key file readable by others is narrowed to 0600.
//
// Threads: main thread only.
#pragma once

#include <string>

#include "base/CSecretKeySource.h"

class CFileSecretKeySource : public CSecretKeySource {
 public:
  // The file name used in the writable folder.
  static constexpr const char* kDefaultFileName = "secret.key";

  explicit CFileSecretKeySource(std::string path);
  bool GetKey(Key& key) override;
  const std::string& path() const { return path_; }

 private:
  bool ReadKey(Key& key);
  bool CreateKey(Key& key);

  std::string path_;
  bool loaded_ = false;
  Key key_{};
};
