// Encrypted scripts: bulk encryption and decryption of script files, and the decryption of the
// one script before it is viewed or run. An encrypted script is "//QZDEF#" followed by the
// QZDEF text form of the script.
#pragma once

#include <string>
#include <vector>

#include "zk/switches.h"

namespace zerl::runner {

// When "-encrypt=" (or else "-decrypt=") has a value: every name F, in order, is encrypted to
// F + "e" (decrypted to F + "d") with that value as the code; a failing file gets one line and
// the loop goes on. True when a bulk switch was taken (the run then ends).
bool RunBulkCipher(const zk::Args& args, const std::vector<std::string>& names);

// Decrypts *text with the "-decrun=" value, or, for a "//QZDEF#" text without one, with the
// code typed after "Password: " (not echoed on a terminal). False, with the line to print in
// *failure, when the input ended or the typed code was empty: the run then ends.
bool DecryptBeforeRun(std::string* text, const std::string& decrun, std::string* failure);

}  // namespace zerl::runner
