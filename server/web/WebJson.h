// Small JSON writing helpers for the web answers.
#pragma once

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdint>
#include <string>

namespace ddzserver {

class WebJson {
 public:
  WebJson() : writer_(buffer_) { writer_.StartObject(); }

  WebJson& member(const char* key, std::int64_t value) {
    writer_.Key(key);
    writer_.Int64(value);
    return *this;
  }
  WebJson& member(const char* key, const std::string& value) {
    writer_.Key(key);
    writer_.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
    return *this;
  }
  // For nested arrays and objects: the raw writer after the key.
  rapidjson::Writer<rapidjson::StringBuffer>& open(const char* key) {
    writer_.Key(key);
    return writer_;
  }
  std::string finish() {
    writer_.EndObject();
    return std::string(buffer_.GetString(), buffer_.GetSize());
  }

  // {"ErrorCode": code, "Message": text}
  static std::string error(int code, const std::string& message) {
    return WebJson().member("ErrorCode", code).member("Message", message).finish();
  }

 private:
  rapidjson::StringBuffer buffer_;
  rapidjson::Writer<rapidjson::StringBuffer> writer_;
};

}  // namespace ddzserver
