/*
 * Keeps string and integer settings in memory and mirrors them to a text file in the writable
 * folder. The first access loads the file, and a change rewrites it whole. Entries are lines of
 * type, escaped key and escaped value, between a version line and an end line holding their count,
 * which lets loading notice truncation. Loading keeps the lines it can read and remembers damage,
 * so that the next save first copies the old file aside.
 */
#include "engine/core/KeyValueStore.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/core/FileRead.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kVersionLine = "ddz-kv 1";
constexpr const char* kFileName = "settings.kv";

// Spaces separate fields and newlines end entries, so those bytes, other control bytes and the
// backslash are escaped: "a b" becomes "a\x20b". Bytes from 0x80 up pass unchanged, which leaves
// UTF-8 text readable.
std::string escape(const std::string& raw) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(raw.size());
  // Unsigned, since a signed char would make bytes from 0x80 up negative and match the
  // control-byte test.
  for (unsigned char c : raw) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c <= 0x20 || c == 0x7F) {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 0xF];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reverses escape(), also taking lower-case hex digits. On false, `out` may hold the part decoded
// so far.
bool unescape(const std::string& text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c != '\\') {
      out += c;
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '\\') {
      out += '\\';
      i += 1;
    } else if (i + 3 < text.size() && text[i + 1] == 'x' && hexDigit(text[i + 2]) >= 0 &&
               hexDigit(text[i + 3]) >= 0) {
      // For "\x41" this gives 4 * 16 + 1 = 65, the letter A; skipping 3 here plus the loop's own
      // step passes all four characters.
      out += static_cast<char>(hexDigit(text[i + 2]) * 16 + hexDigit(text[i + 3]));
      i += 3;
    } else {
      return false;
    }
  }
  return true;
}

// Empty fields are kept, so "s key " splits into three with an empty last one and an empty value
// survives a reload.
std::vector<std::string> splitSpaces(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    size_t space = line.find(' ', start);
    if (space == std::string::npos) {
      fields.push_back(line.substr(start));
      return fields;
    }
    fields.push_back(line.substr(start, space - start));
    start = space + 1;
  }
}

bool parseInt(const std::string& text, int& value) {
  if (text.empty()) return false;
  const char* begin = text.data();
  const char* end = begin + text.size();
  // The whole text must be a number within int range: "12a", "+5" and " 5" are all refused.
  auto [ptr, ec] = std::from_chars(begin, end, value);
  return ec == std::errc() && ptr == end;
}

}  // namespace

KeyValueStore* KeyValueStore::getInstance() {
  static KeyValueStore* instance = new KeyValueStore();
  return instance;
}

// Forgets the memory state only; the file stays, and the next access resolves the path and loads
// again.
void KeyValueStore::resetForTests() {
  KeyValueStore* self = getInstance();
  self->loaded_ = false;
  self->damaged_ = false;
  self->path_.clear();
  self->entries_.clear();
}

void KeyValueStore::ensureLoaded() const {
  if (loaded_) return;
  // Set before loading, so a failed read is not repeated at each access.
  loaded_ = true;
  path_ = FileUtils::getInstance()->getWritablePath() + kFileName;
  load();
}

void KeyValueStore::load() const {
  entries_.clear();
  damaged_ = false;
  std::string content;
  int error = 0;
  if (!readWholeFile(path_, content, error)) {
    // A file that does not exist is the normal first start and does not count as damage.
    if (error != ENOENT) {
      log("KeyValueStore: cannot read %s (%s); starting empty", path_.c_str(),
          std::strerror(error));
      damaged_ = true;
    }
    return;
  }

  size_t pos = 0;
  size_t lineNo = 0;
  bool sawVersion = false;
  bool sawEnd = false;
  size_t badLines = 0;
  size_t goodLines = 0;
  while (pos < content.size()) {
    size_t newline = content.find('\n', pos);
    ++lineNo;
    if (newline == std::string::npos) {
      // A last line without its newline was cut off while being written elsewhere.
      log("KeyValueStore: %s line %zu is incomplete; ignored", path_.c_str(), lineNo);
      ++badLines;
      break;
    }
    std::string line = content.substr(pos, newline - pos);
    pos = newline + 1;
    if (lineNo == 1) {
      sawVersion = line == kVersionLine;
      if (!sawVersion) {
        log("KeyValueStore: %s has an unknown version line; reading entries anyway", path_.c_str());
        ++badLines;
      }
      continue;
    }
    if (sawEnd) {
      log("KeyValueStore: %s line %zu follows the end line; ignored", path_.c_str(), lineNo);
      ++badLines;
      continue;
    }
    std::vector<std::string> fields = splitSpaces(line);
    if (fields.size() == 2 && fields[0] == "end") {
      sawEnd = true;
      // Counts accepted lines, not distinct keys: a repeated key counts twice here, though its
      // later value replaces the earlier one.
      if (fields[1] != std::to_string(goodLines)) {
        log("KeyValueStore: %s end line counts %s entries, %zu read", path_.c_str(),
            fields[1].c_str(), goodLines);
        ++badLines;
      }
      continue;
    }
    std::string key;
    Entry entry;
    int intValue = 0;
    // The size test comes first, as the later conditions index the fields.
    bool ok = fields.size() == 3 && (fields[0] == "s" || fields[0] == "i") &&
              unescape(fields[1], key) && unescape(fields[2], entry.text);
    if (ok && fields[0] == "i") {
      entry.isInteger = true;
      // Parsed only as a check; the entry keeps its text, which getIntegerForKey() parses again.
      ok = parseInt(entry.text, intValue);
    }
    if (!ok) {
      log("KeyValueStore: %s line %zu is damaged; ignored", path_.c_str(), lineNo);
      ++badLines;
      continue;
    }
    entries_[key] = std::move(entry);
    ++goodLines;
  }
  if (!sawEnd) {
    log("KeyValueStore: %s has no end line (truncated); kept %zu entries", path_.c_str(),
        entries_.size());
  }
  // An empty file counts as damaged too, because it has no end line.
  if (badLines > 0 || !sawEnd) damaged_ = true;
}

bool KeyValueStore::flush() {
  // Must happen before the write replaces the file. A failed copy is only logged and the save
  // continues; an earlier ".damaged" copy is overwritten.
  if (damaged_) {
    std::error_code ec;
    std::filesystem::copy_file(path_, path_ + ".damaged",
                               std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
      log("KeyValueStore: cannot keep the damaged %s aside: %s", path_.c_str(),
          ec.message().c_str());
    }
  }
  std::string data = kVersionLine;
  data += '\n';
  for (const auto& [key, entry] : entries_) {
    data += entry.isInteger ? "i " : "s ";
    data += escape(key);
    data += ' ';
    data += escape(entry.text);
    data += '\n';
  }
  data += "end " + std::to_string(entries_.size()) + "\n";
  if (!FileUtils::writeFileAtomically(path_, data)) {
    log("KeyValueStore: values not saved to %s; they stay in memory", path_.c_str());
    return false;
  }
  // Cleared only after a successful write, so after a failure the next save copies the damaged
  // file again.
  damaged_ = false;
  return true;
}

const KeyValueStore::Entry* KeyValueStore::find(const std::string& key) const {
  ensureLoaded();
  auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : &it->second;
}

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& def) const {
  const Entry* entry = find(key);
  return entry ? entry->text : def;
}

// The stored type is not consulted: a string "42" reads as 42, while text that is no int gives
// `def`.
int KeyValueStore::getIntegerForKey(const std::string& key, int def) const {
  const Entry* entry = find(key);
  int value = 0;
  if (entry == nullptr || !parseInt(entry->text, value)) return def;
  return value;
}

bool KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
  ensureLoaded();
  // Replaces the type along with the value. A false result means the file was not updated, but the
  // new value already applies in memory.
  entries_[key] = Entry{false, value};
  return flush();
}

bool KeyValueStore::setIntegerForKey(const std::string& key, int value) {
  ensureLoaded();
  entries_[key] = Entry{true, std::to_string(value)};
  return flush();
}

bool KeyValueStore::removeKey(const std::string& key) {
  ensureLoaded();
  // Removing an absent key succeeds without writing the file.
  if (entries_.erase(key) == 0) return true;
  return flush();
}

const std::string& KeyValueStore::filePath() const {
  ensureLoaded();
  return path_;
}

}  // namespace engine
