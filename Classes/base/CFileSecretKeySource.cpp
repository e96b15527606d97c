/*
 * Delivers a secret key that is read from a file, or made from random bytes and stored there when
 * no usable file exists. GetKey tries ReadKey, then CreateKey, and keeps the result in memory, so
 * after one success the file is not touched again.
 */
#include "base/CFileSecretKeySource.h"

#include <fcntl.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"

CFileSecretKeySource::CFileSecretKeySource(std::string path) : path_(std::move(path)) {}

bool CFileSecretKeySource::GetKey(Key& key) {
  if (!loaded_) {
    // A failure of both leaves loaded_ false, so the next GetKey tries again, and the caller's key
    // is not written.
    loaded_ = ReadKey(key_) || CreateKey(key_);
  }
  if (loaded_) key = key_;
  return loaded_;
}

bool CFileSecretKeySource::ReadKey(Key& key) {
  const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    // A missing file is the normal first run and is not logged. O_NOFOLLOW makes a symbolic link
    // at this path fail to open, which does get logged.
    if (errno != ENOENT) {
      engine::log("secret key file %s cannot be opened: %s", path_.c_str(), std::strerror(errno));
    }
    return false;
  }
  struct stat st {};
  // The mask 077 picks the permission bits of group and others: 0644 leaves 044 and is narrowed,
  // 0600 leaves 0.
  if (::fstat(fd, &st) == 0 && (st.st_mode & 077) != 0) {
    engine::log("secret key file %s was readable by others; narrowed to 0600", path_.c_str());
    ::fchmod(fd, S_IRUSR | S_IWUSR);
  }
  // The one extra byte exposes a file that is too long: with a 32-byte key, a 40-byte file gives
  // got = 33 and not a seemingly correct 32.
  unsigned char buf[kKeySize + 1];
  size_t got = 0;
  while (got < sizeof(buf)) {
    const ssize_t n = ::read(fd, buf + got, sizeof(buf) - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  if (got != kKeySize) {
    engine::log("secret key file %s is damaged (%zu bytes); kept aside, a new key is made",
                path_.c_str(), got);
    const std::string aside = path_ + ".damaged";
    if (std::rename(path_.c_str(), aside.c_str()) != 0) {
      engine::log("secret key file %s could not be moved aside: %s", path_.c_str(),
                  std::strerror(errno));
    }
    return false;
  }
  std::memcpy(key.data(), buf, kKeySize);
  OPENSSL_cleanse(buf, sizeof(buf));
  return true;
}

bool CFileSecretKeySource::CreateKey(Key& key) {
  if (RAND_bytes(key.data(), static_cast<int>(kKeySize)) != 1) {
    engine::log("secret key: no random bytes available");
    return false;
  }
  // Written to a private temporary file and renamed, so a reader never sees half a key.
  const std::string temp = path_ + ".new";
  ::unlink(temp.c_str());
  // O_EXCL refuses a file that already exists, which is why a leftover from an interrupted run is
  // unlinked first.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                        S_IRUSR | S_IWUSR);
  if (fd < 0) {
    engine::log("secret key file %s cannot be created: %s", temp.c_str(), std::strerror(errno));
    return false;
  }
  ::fchmod(fd, S_IRUSR | S_IWUSR);  // whatever the umask was
  size_t put = 0;
  while (put < kKeySize) {
    const ssize_t n = ::write(fd, key.data() + put, kKeySize - put);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    put += static_cast<size_t>(n);
  }
  // The data is flushed to disk before the rename, so the final name is not given to a file whose
  // bytes are still unwritten.
  const bool written = put == kKeySize && ::fsync(fd) == 0;
  ::close(fd);
  if (!written || std::rename(temp.c_str(), path_.c_str()) != 0) {
    engine::log("secret key file %s cannot be written: %s", path_.c_str(), std::strerror(errno));
    ::unlink(temp.c_str());
    return false;
  }
  engine::log("secret key file %s created", path_.c_str());
  return true;
}
