#pragma once
// The desktop's trash (the freedesktop layout under $XDG_DATA_HOME/Trash).
#include <string>

namespace nv::platform {

// Moves the file into the trash (files/ and info/), from where the desktop
// can restore it; a name already there gets ".2", ".3"... False with the
// reason in `error`; the file is then left where it was.
bool MoveToTrash(const std::string& path, std::string& error);

}  // namespace nv::platform
