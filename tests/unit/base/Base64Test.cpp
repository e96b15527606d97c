// Base64 as the protected store uses it: the RFC 4648 vectors both ways, every length
// round-trips (earlier stored values came from the same encoder), and text that RFC 4648
// refuses is refused as a whole.
#include "base/Base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<unsigned char> Bytes(const std::string& text) {
  return std::vector<unsigned char>(text.begin(), text.end());
}

TEST(Base64Test, TheRfcVectorsEncodeAndDecode) {
  const struct {
    const char* plain;
    const char* encoded;
  } cases[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.encoded);
    EXPECT_EQ(Base64Encode(Bytes(c.plain)), c.encoded);
    std::vector<unsigned char> decoded{0xAA};
    ASSERT_TRUE(Base64Decode(c.encoded, decoded));
    EXPECT_EQ(decoded, Bytes(c.plain));
  }
}

TEST(Base64Test, EveryLengthAndByteRoundTrips) {
  std::vector<unsigned char> bytes;
  for (int length = 0; length <= 300; ++length) {
    const std::string text = Base64Encode(bytes);
    std::vector<unsigned char> decoded;
    ASSERT_TRUE(Base64Decode(text, decoded)) << "length " << length << ": " << text;
    ASSERT_EQ(decoded, bytes) << "length " << length;
    bytes.push_back(static_cast<unsigned char>(length * 37 + 11));
  }
}

TEST(Base64Test, TextOutsideTheCanonicalFormIsRefused) {
  const char* const refused[] = {
      "Zg==Zg==",      // padding inside the text
      "====",          // padding only
      "Zm9vYmFy====",  // a quantum of padding
      "Z===",          // one character cannot hold a byte
      "A===",
      "Zm9vYg=a",      // data after the padding
      "Zm9vY=g=",
      "Zg=",           // not a multiple of four
      "Zg",
      "Zm9vY",
      "Zh==",          // unused bits not zero
      "Zm9=",
      "Zm9v\n",        // a character outside the alphabet
      "Zm 9",
      "Zm-_",          // the URL alphabet is not this one
      "Zg\0=",
  };
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    std::vector<unsigned char> decoded{0xAA};
    EXPECT_FALSE(Base64Decode(text, decoded));
    EXPECT_TRUE(decoded.empty());
  }
  std::vector<unsigned char> decoded;
  EXPECT_FALSE(Base64Decode(std::string("Zg\0=", 4), decoded)) << "an embedded zero byte";
}

}  // namespace
