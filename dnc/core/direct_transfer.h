#pragma once
// Direct file transfer (device type 4): the machine reads and writes a
// folder (a network share, a card) instead of a serial line, so "sending"
// copies files into that folder and "receiving" copies them out of it.
#include <string>
#include <vector>

#include "dnc/core/dnc_link.h"

namespace nv {

struct TDirectCopyResult {
    int Copied = 0;
    std::vector<std::string> Errors;  // one message per file that was not copied
};

// Copies each file (from the last to the first, as the DNC sends chosen
// files) into folder under its own name, each logged as logText + " [" +
// file + "]". An existing file of that name is replaced only when the host
// confirms it.
TDirectCopyResult CopyFilesToFolder(const std::vector<std::string>& files, const std::string& folder,
                                   const std::string& logText, TDncHost& host);

// The one converted program: the send file goes into folder under the
// program's file name (programName's name part).
TDirectCopyResult CopySendFileToFolder(const std::string& sendFile, const std::string& programName,
                                      const std::string& folder, TDncHost& host);

}  // namespace nv
