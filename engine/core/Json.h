// JSON reader for outside input (web answers) and our own files (layouts, animations).
// Parses iteratively, validates UTF-8, and caps the document size and nesting depth.
//
// Threads: any.
#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

using JsonDocument = rapidjson::Document;

struct JsonLimits {
  size_t maxBytes = 4u << 20;
  unsigned maxDepth = 64;
};

// The parsed document, or null with `error` set to a clear reason (offset included).
std::unique_ptr<JsonDocument> parseJson(const std::string& text, std::string* error = nullptr,
                                        const JsonLimits& limits = {});

// Member access that never asserts on a wrong type: the default when the member is
// missing or of another type.
int jsonInt(const rapidjson::Value& object, const char* name, int def = 0);
int64_t jsonInt64(const rapidjson::Value& object, const char* name, int64_t def = 0);
double jsonDouble(const rapidjson::Value& object, const char* name, double def = 0);
bool jsonBool(const rapidjson::Value& object, const char* name, bool def = false);
std::string jsonString(const rapidjson::Value& object, const char* name,
                       const std::string& def = "");
// The member if it exists and is an object/array, else null.
const rapidjson::Value* jsonObject(const rapidjson::Value& object, const char* name);
const rapidjson::Value* jsonArray(const rapidjson::Value& object, const char* name);

}  // namespace engine
