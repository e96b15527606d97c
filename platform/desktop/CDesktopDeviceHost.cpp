#include "CDesktopDeviceHost.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace {

bool IsDeviceId(const std::string& text) {
  if (text.size() != 32) return false;
  for (char c : text) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

std::string Trim(const std::string& text) {
  const size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return "";
  const size_t end = text.find_last_not_of(" \t\r\n");
  return text.substr(begin, end - begin + 1);
}

// Outside text in a log line: control characters shown as escapes, so a text cannot
// forge further lines.
std::string Printable(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// "02:" followed by the first ten hex digits of the id in pairs.
std::string MacFromDeviceId(const std::string& id) {
  std::string mac = "02";
  for (size_t i = 0; i + 1 < id.size() && i < 10; i += 2) mac += ":" + id.substr(i, 2);
  return mac;
}

}  // namespace

CDesktopDeviceHost::CDesktopDeviceHost(const std::string& writableFolder,
                                       const std::map<std::string, std::string>& overrides)
    : deviceId_(LoadOrMakeDeviceId(writableFolder + kDeviceIdFile)) {
  // What a phone would answer, then the settings file, then the command line.
  values_ = {
      {"getIMEI", deviceId_},
      {"getAndroidID", deviceId_.substr(0, 16)},
      // A desktop has no phone identity, so it answers with a locally administered MAC
      // made from its device id: the guest account derived from it is then the same for
      // every run of one installation and different between installations, instead of
      // depending on the second and microsecond of the first start.
      {"getWlanMac", MacFromDeviceId(deviceId_)},
      {"getVersionName", "1.0.0"},
      {"GetPackageName", "com.korvane.ddz"},
      {"GetRecommenderID", ""},
      {"GetChannelId", "0"},
      {"getWifiRssi", "-"},
      {"getCurrentNetworkType", "WIFI"},
      {"getProvider", "-"},
  };
  for (const auto& [key, value] : ReadSettings(writableFolder + kSettingsFile))
    values_[key] = value;
  for (const auto& [key, value] : overrides) values_[key] = value;
}

std::string CDesktopDeviceHost::MakeDeviceId() {
  std::random_device device;
  std::string id;
  for (int i = 0; i < 4; ++i) {
    char word[9];
    std::snprintf(word, sizeof word, "%08x", static_cast<unsigned>(device()));
    id += word;
  }
  return id;
}

std::string CDesktopDeviceHost::LoadOrMakeDeviceId(const std::string& path) {
  std::ifstream in(path);
  std::string stored;
  if (in && std::getline(in, stored)) {
    stored = Trim(stored);
    if (IsDeviceId(stored)) return stored;
    engine::log("desktop host: %s does not hold a device id; making a new one", path.c_str());
  }
  const std::string id = MakeDeviceId();
  if (!engine::FileUtils::writeFileAtomically(path, id + "\n")) {
    engine::log("desktop host: cannot keep the device id in %s; it lasts for this run only",
                path.c_str());
  }
  return id;
}

std::map<std::string, std::string> CDesktopDeviceHost::ReadSettings(const std::string& path) {
  std::map<std::string, std::string> settings;
  std::ifstream in(path);
  if (!in) return settings;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    const size_t eq = line.find('=');
    if (eq == std::string::npos || Trim(line.substr(0, eq)).empty()) {
      engine::log("desktop host: %s:%d is not \"method=value\", skipped", path.c_str(), number);
      continue;
    }
    settings[Trim(line.substr(0, eq))] = Trim(line.substr(eq + 1));
  }
  return settings;
}

bool CDesktopDeviceHost::CallStaticString(const std::string& method, std::string& out) {
  auto it = values_.find(method);
  if (it == values_.end()) return false;
  out = it->second;
  return true;
}

bool CDesktopDeviceHost::CallStaticInt(const std::string& method, int& out) {
  auto it = values_.find(method);
  if (it == values_.end()) return false;
  try {
    size_t used = 0;
    const int value = std::stoi(it->second, &used);
    if (used != it->second.size()) throw std::invalid_argument(it->second);
    out = value;
    return true;
  } catch (const std::exception&) {
    engine::log("desktop host: %s=%s is not an integer", method.c_str(),
                Printable(it->second).c_str());
    return false;
  }
}

bool CDesktopDeviceHost::CallStaticVoid(const std::string& method, const std::string&,
                                        const std::vector<CHostArg>& args) {
  std::string shown;
  for (const CHostArg& arg : args) {
    if (!shown.empty()) shown += ", ";
    shown += arg.kind == CHostArg::Kind::Int ? std::to_string(arg.intValue)
                                             : "\"" + Printable(arg.text) + "\"";
  }
  engine::log("desktop host: %s(%s) is not available on the desktop; logged only", method.c_str(),
              shown.c_str());
  return true;
}
