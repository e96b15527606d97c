/*
 * Checks parseJson and the typed accessors that read members of a parsed document. Refused text
 * must give a null document and a reason, while accepted text gives a document and clears the
 * error string. The accessors are then asked for matching, mismatched and missing members, and
 * must return either the value or the caller's default.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Json.h"

namespace engine {
namespace {

// For example, nested(2) gives "[[]]", an array two levels deep.
std::string nested(unsigned depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonTest, RejectsBadInputWithAClearReason) {
  struct Case {
    const char* name;
    std::string text;
    JsonLimits limits;
    const char* reasonPart;
  };
  JsonLimits small;
  // The "too large" text is 21 bytes long, over this limit of 16. The object case nests four
  // levels, one more than the three that shallow allows.
  small.maxBytes = 16;
  JsonLimits shallow;
  shallow.maxDepth = 3;
  // Default limits apply where the braces are empty, so 65 levels is one too many. The NUL case
  // passes its length of 4, because a string built from the bare literal would end at the NUL,
  // which sits at index 2.
  const std::vector<Case> cases = {
      {"too deep", nested(65), {}, "nesting deeper than 64"},
      {"too deep in objects", "{\"a\":{\"b\":{\"c\":{}}}}", shallow, "nesting deeper than 3"},
      {"too large", "{\"Data\":\"0123456789\"}", small, "exceeds the limit of 16"},
      {"invalid UTF-8", "{\"a\":\"\xff\xfe\"}", {}, "offset"},
      {"overlong UTF-8", "[\"\xc0\xaf\"]", {}, "offset"},
      {"truncated", "{\"ErrorCode\":0,\"Data\":[1,2", {}, "offset"},
      {"empty", "", {}, "offset"},
      {"trailing text", "{} {}", {}, "offset"},
      {"NUL inside", std::string("{}\0{", 4), {}, "NUL byte at offset 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_EQ(parseJson(c.text, &error, c.limits), nullptr);
    EXPECT_NE(error.find(c.reasonPart), std::string::npos) << error;
  }

  // At the limits themselves the text is accepted.
  EXPECT_NE(parseJson(nested(64)), nullptr);
  // Starts with old text to show that a successful parse clears it.
  std::string error = "stale";
  EXPECT_NE(parseJson("{\"a\":\"\xe4\xbd\xa0\"}", &error), nullptr);
  EXPECT_EQ(error, "");
}

TEST(JsonTest, TruncatedTextReportsWhereItStopped) {
  std::string error;
  // The text is 22 bytes long and stops where a value is due, so the reported offset must be 22,
  // the end of the input.
  const std::string text = "{\"ErrorCode\":0,\"Data\":";
  EXPECT_EQ(parseJson(text, &error), nullptr);
  EXPECT_NE(error.find("offset " + std::to_string(text.size())), std::string::npos) << error;
}

TEST(JsonTest, AccessorsGiveDefaultsForMissingMembersAndWrongTypes) {
  auto doc =
      parseJson(R"({"ErrorCode":0,"Text":"ok","Int":7,"Big":5000000000,"Real":2.5,"Flag":true,)"
                R"("Obj":{"Credit":3},"Arr":[1,2,3],"Null":null})");
  ASSERT_NE(doc, nullptr);
  const rapidjson::Value& v = *doc;

  EXPECT_EQ(jsonInt(v, "Int"), 7);
  // 5000000000 is above the 32-bit maximum of 2147483647, so only the 64-bit and double readers
  // can return it.
  EXPECT_EQ(jsonInt64(v, "Big"), 5000000000LL);
  EXPECT_DOUBLE_EQ(jsonDouble(v, "Real"), 2.5);
  EXPECT_DOUBLE_EQ(jsonDouble(v, "Int"), 7.0);  // any number reads as a double
  EXPECT_TRUE(jsonBool(v, "Flag"));
  EXPECT_EQ(jsonString(v, "Text"), "ok");
  ASSERT_NE(jsonObject(v, "Obj"), nullptr);
  EXPECT_EQ(jsonInt(*jsonObject(v, "Obj"), "Credit"), 3);
  ASSERT_NE(jsonArray(v, "Arr"), nullptr);
  EXPECT_EQ(jsonArray(v, "Arr")->Size(), 3u);

  // Every member read as another type, and a missing one, gives the default.
  for (const char* name : {"Text", "Int", "Big", "Real", "Flag", "Obj", "Arr", "Null", "Missing"}) {
    SCOPED_TRACE(name);
    const std::string n = name;
    // The conditions in this loop name the readings that do succeed: Int works as int, int64 and
    // double, Big as int64 and double, Real only as double. Null and Missing are in no exception,
    // so they give the default to every accessor.
    if (n != "Int") {
      EXPECT_EQ(jsonInt(v, name, -1), -1);
    }
    if (n != "Int" && n != "Big") {
      EXPECT_EQ(jsonInt64(v, name, -1), -1);
    }
    if (n != "Int" && n != "Big" && n != "Real") {
      EXPECT_DOUBLE_EQ(jsonDouble(v, name, -1), -1);
    }
    if (n != "Flag") {
      EXPECT_FALSE(jsonBool(v, name, false));
    }
    if (n != "Text") {
      EXPECT_EQ(jsonString(v, name, "def"), "def");
    }
    if (n != "Obj") {
      EXPECT_EQ(jsonObject(v, name), nullptr);
    }
    if (n != "Arr") {
      EXPECT_EQ(jsonArray(v, name), nullptr);
    }
  }

  // Asking members of something that is not an object is safe too.
  const rapidjson::Value& array = *jsonArray(v, "Arr");
  EXPECT_EQ(jsonInt(array, "x", 9), 9);
  EXPECT_EQ(jsonString(array[0], "x"), "");
  EXPECT_EQ(jsonObject(array, "x"), nullptr);
}

}  // namespace
}  // namespace engine
