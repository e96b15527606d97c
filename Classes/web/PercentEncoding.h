// Percent-encoding of text typed by the player before it goes into a parameter text, so
// that "&", "=" or "%" in a name, phone number or password cannot add or change a
// parameter of the request.
#pragma once

#include <string>
#include <string_view>

// Keeps the unreserved characters (A-Z a-z 0-9 - . _ ~) and writes every other byte
// as "%" and two uppercase hexadecimal digits.
std::string PercentEncode(std::string_view text);
