// The one way the game writes a file: the new contents go to a temporary file beside the
// target, reach the disk, and only then replace the target by a rename. A crash, a kill or a
// full disk therefore leaves either the old file or the new one, never a mix. Thread-safe.
#pragma once

#include <string>
#include <string_view>

namespace engine::storage {

// Replaces `path` with `contents`. On failure (logged as FileWriteFailed) the old file is
// untouched, the temporary file is gone, and the result is false. The temporary name is
// `path` + ".tmp", so a write cut short by a crash is overwritten by the next one instead of
// piling up; two processes writing the same file at once are not supported. A link is
// followed: the file it points at is replaced and the link stays.
bool atomicWrite(const std::string& path, std::string_view contents);

}  // namespace engine::storage
