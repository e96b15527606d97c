// The prize pictures the task screen, the wheel and the match results download:
// "/res/prop/<id>.png" is the file "<id>.png" of one folder. Only a name of digits maps to
// a file; every other name under "/res/prop/" is refused before the file system is asked.
//
// Threads: any; the functions keep no state.
#pragma once

#include <string>

namespace ddzserver {

// The file name that `requested` (the part of the path after "/res/prop/", already
// percent-decoded) stands for: "<digits>.png" with 1 to 9 digits. Empty for anything else.
std::string PrizePictureFileName(const std::string& requested);

// Reads the picture `fileName` (as PrizePictureFileName gave it) from `folder` into `out`.
// False when the folder is not set, the file is missing, not a regular file or too large.
bool ReadPrizePicture(const std::string& folder, const std::string& fileName, std::string& out);

}  // namespace ddzserver
