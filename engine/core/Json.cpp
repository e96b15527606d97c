/*
 * Turns JSON text into a document tree within size and depth limits, and reads typed members from
 * such trees without asserting. parseJson() rejects oversized text and NUL bytes, then lets the
 * event reader drive a depth-counting handler that builds the document, so text nested too deeply
 * stops at the bracket that crosses the limit. The typed readers share one member lookup, and a
 * missing member, a wrong type or a parent that is no object all give the fallback.
 */
#include "engine/core/Json.h"

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <cstring>

namespace engine {
namespace {

// Comments, trailing commas and text after the root value stay errors, since no flag here permits
// them.
constexpr unsigned kParseFlags =
    rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag;

// Forwards every event to the document and stops the reader when objects and arrays nest
// deeper than the limit; the iterative parser keeps the stack safe, this keeps the
// document (and the code walking it later) small.
class DepthLimitedHandler {
 public:
  DepthLimitedHandler(JsonDocument& doc, unsigned maxDepth) : doc_(doc), maxDepth_(maxDepth) {}

  // A false result from an event ends the parse, so the document's own answer is passed on.
  bool Null() { return doc_.Null(); }
  bool Bool(bool b) { return doc_.Bool(b); }
  bool Int(int i) { return doc_.Int(i); }
  bool Uint(unsigned u) { return doc_.Uint(u); }
  bool Int64(int64_t i) { return doc_.Int64(i); }
  bool Uint64(uint64_t u) { return doc_.Uint64(u); }
  bool Double(double d) { return doc_.Double(d); }
  // The reader calls this only when numbers are parsed as strings, which kParseFlags does not ask
  // for; it completes the handler interface.
  bool RawNumber(const char* str, rapidjson::SizeType length, bool copy) {
    return doc_.RawNumber(str, length, copy);
  }
  bool String(const char* str, rapidjson::SizeType length, bool copy) {
    return doc_.String(str, length, copy);
  }
  bool Key(const char* str, rapidjson::SizeType length, bool copy) {
    return doc_.Key(str, length, copy);
  }
  // enter() comes first, so a refused container never reaches the document.
  bool StartObject() { return enter() && doc_.StartObject(); }
  bool EndObject(rapidjson::SizeType members) {
    --depth_;
    return doc_.EndObject(members);
  }
  bool StartArray() { return enter() && doc_.StartArray(); }
  bool EndArray(rapidjson::SizeType elements) {
    --depth_;
    return doc_.EndArray(elements);
  }

  bool tooDeep() const { return tooDeep_; }

 private:
  bool enter() {
    // With maxDepth 2, "[[" raises depth_ to 2 and a third "[" is refused. A limit of 0 admits
    // only a bare scalar.
    if (depth_ >= maxDepth_) {
      tooDeep_ = true;
      return false;
    }
    ++depth_;
    return true;
  }

  JsonDocument& doc_;
  unsigned maxDepth_;
  unsigned depth_ = 0;
  bool tooDeep_ = false;
};

void setError(std::string* error, const std::string& text) {
  if (error != nullptr) *error = text;
}

// The type test is needed because FindMember asserts on anything but an object. The result points
// into the document and is valid only while that value stays in place.
const rapidjson::Value* member(const rapidjson::Value& object, const char* name) {
  if (!object.IsObject() || name == nullptr) return nullptr;
  auto it = object.FindMember(name);
  return it == object.MemberEnd() ? nullptr : &it->value;
}

}  // namespace

std::unique_ptr<JsonDocument> parseJson(const std::string& text, std::string* error,
                                        const JsonLimits& limits) {
  if (error != nullptr) error->clear();
  if (text.size() > limits.maxBytes) {
    setError(error, "JSON document of " + std::to_string(text.size()) +
                        " bytes exceeds the limit of " + std::to_string(limits.maxBytes));
    return nullptr;
  }
  // The reader treats a NUL byte as the end of the text, which would hide what follows.
  size_t nul = text.find('\0');
  if (nul != std::string::npos) {
    setError(error, "JSON text contains a NUL byte at offset " + std::to_string(nul));
    return nullptr;
  }

  auto doc = std::make_unique<JsonDocument>();
  DepthLimitedHandler handler(*doc, limits.maxDepth);
  rapidjson::ParseResult result;
  // Populate() takes the finished root from the document's internal stack only if this returns
  // true. The parameter is unused because `handler` already refers to the same document.
  auto generator = [&](JsonDocument&) {
    rapidjson::Reader reader;
    rapidjson::MemoryStream stream(text.data(), text.size());
    result = reader.Parse<kParseFlags>(stream, handler);
    return !result.IsError();
  };
  doc->Populate(generator);
  if (result.IsError()) {
    // The reader reports a handler's stop as a generic termination, so the flag is what yields the
    // clearer message.
    if (handler.tooDeep()) {
      setError(error, "JSON nesting deeper than " + std::to_string(limits.maxDepth) +
                          " at offset " + std::to_string(result.Offset()));
    } else {
      setError(error, std::string("JSON error at offset ") + std::to_string(result.Offset()) +
                          ": " + rapidjson::GetParseError_En(result.Code()));
    }
    return nullptr;
  }
  return doc;
}

// Only whole numbers within int range count: 3.0 and 3000000000 both give `def`.
int jsonInt(const rapidjson::Value& object, const char* name, int def) {
  const rapidjson::Value* v = member(object, name);
  return v != nullptr && v->IsInt() ? v->GetInt() : def;
}

int64_t jsonInt64(const rapidjson::Value& object, const char* name, int64_t def) {
  const rapidjson::Value* v = member(object, name);
  return v != nullptr && v->IsInt64() ? v->GetInt64() : def;
}

// Integers are accepted too, so a member written as 3 reads as 3.0.
double jsonDouble(const rapidjson::Value& object, const char* name, double def) {
  const rapidjson::Value* v = member(object, name);
  return v != nullptr && v->IsNumber() ? v->GetDouble() : def;
}

bool jsonBool(const rapidjson::Value& object, const char* name, bool def) {
  const rapidjson::Value* v = member(object, name);
  return v != nullptr && v->IsBool() ? v->GetBool() : def;
}

// Built with the explicit length, so an escaped NUL inside the string does not cut it short.
std::string jsonString(const rapidjson::Value& object, const char* name, const std::string& def) {
  const rapidjson::Value* v = member(object, name);
  return v != nullptr && v->IsString() ? std::string(v->GetString(), v->GetStringLength()) : def;
}

// An empty object is still returned; null means missing or of another type.
const rapidjson::Value* jsonObject(const rapidjson::Value& object, const char* name) {
  const rapidjson::Value* v = member(object, name);
  return v != nullptr && v->IsObject() ? v : nullptr;
}

const rapidjson::Value* jsonArray(const rapidjson::Value& object, const char* name) {
  const rapidjson::Value* v = member(object, name);
  return v != nullptr && v->IsArray() ? v : nullptr;
}

}  // namespace engine
