// Base64 of RFC 4648 (standard alphabet, padded), as the protected store writes it.
//
// The decoder takes only the canonical text the encoder makes: a length that is a
// multiple of four, alphabet characters only, padding only at the very end of the last
// quantum ("xx==" or "xxx="), and zero bits where the padding leaves bits unused. Anything
// else is refused as a whole, never decoded in part.
//
// Threads: any (pure functions).
#pragma once

#include <string>
#include <vector>

std::string Base64Encode(const std::vector<unsigned char>& bytes);
// False (and `bytes` emptied) when `text` is not canonical base64; "" decodes to nothing.
bool Base64Decode(const std::string& text, std::vector<unsigned char>& bytes);
