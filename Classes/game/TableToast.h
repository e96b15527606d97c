// The toast at the table: the common message toast, its text strip moved up to the tip
// line so that it covers neither the own clock nor the buttons.
//
// Threads: main thread only.
#pragma once

#include <string>

// A UTF-8 text.
void ShowTableToast(const std::string& text, bool tapToClose = true);
// A GBK text (the texts that come from the server).
void ShowTableToastGBK(const std::string& text);
