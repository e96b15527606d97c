// The debug log file "LandLog.txt": one time-stamped line per network or table event.
//
// Threads: FileLogEx and OutDeviceLogStringEx's file write may run on any thread (the main
// and the network thread both log); every call opens, appends and closes the file by
// itself. The folder is read under a lock, so it may be set at any time.
#pragma once

#include <string>

// Longest message kept in one line; longer ones are cut there.
constexpr int kDebugLogMaxMessage = 16384;

// The folder of the debug log, ending with "/" ("/sdcard/" on the device). Until the
// platform sets it, the engine's writable folder is used. An empty text restores that.
void SetDebugLogFolder(const std::string& folder);
std::string GetDebugLogFilePath();

// Appends "[yy-mm-dd hh:mm:ss]  message\r\n" to the log file; when the file cannot be
// opened the line is dropped without a report.
void FileLogEx(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes the device-status line (user, channel, network, carrier, Wi-Fi signal) to the
// console log and the log file. Main thread only (it asks the device host).
void OutDeviceLogStringEx(int userId);
