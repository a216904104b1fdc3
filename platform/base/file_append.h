#pragma once
// Appending to a log file: the bytes go to the end in one write, the file is
// created (with the given mode) when missing.
#include <string>
#include <string_view>

namespace nv::platform {

// False on failure, with the run-time error number in ioCode.
bool AppendFileBytes(const std::string& path, std::string_view bytes, int* ioCode = nullptr,
                     unsigned newFileMode = 0644);

}  // namespace nv::platform
