// Small UTF-8 helpers for typed text: counting characters, cutting to a number of
// characters and removing the last one, without ever splitting a character. Invalid bytes
// count as one character each, so broken input can neither overrun nor loop.
//
// Threads: any (pure functions).
#pragma once

#include <cstddef>
#include <string>

namespace engine::ui {

// Number of characters (code points) in `text`.
size_t utf8Length(const std::string& text);
// The first `maxChars` characters of `text`.
std::string utf8Prefix(const std::string& text, size_t maxChars);
// `text` without its last character.
std::string utf8DropLast(const std::string& text);

}  // namespace engine::ui
