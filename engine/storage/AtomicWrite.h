// The one way the game writes a file: the new contents go to a temporary file beside the
// target, reach the disk, and only then take the target's name. A crash, a kill or a full disk
// therefore leaves either the old file or the new one, never a mix. Thread-safe.
//
// Each write's temporary file has a name of its own ("<target>.writing-<process>-<number>.tmp") and
// is created only where nothing is: an entry planted at that name, a link included, is never opened
// through. Temporary files that a killed process left beside a target are removed by the next write
// into that folder.
#pragma once

#include <string>
#include <string_view>

namespace engine::storage {

// Replaces `path` with `contents`. On failure (logged as FileWriteFailed) the old file is
// untouched, the temporary file is gone, and the result is false. A link at `path` is
// followed: the file it points at is replaced and the link stays (a settings file kept
// elsewhere on purpose). Writers racing on one target each land whole; the last one wins.
bool atomicWrite(const std::string& path, std::string_view contents);

enum class NewFile {
    Written,
    Taken,   // something is at the name already: a file, a folder, a link (even one to nothing)
    Failed,  // logged as FileWriteFailed
};

// Writes `contents` under `path` only when nothing is there, checked and claimed in one step,
// so a file of the same name made at the same moment by anyone is never replaced and no link
// is ever followed. For files that must not overwrite anything, such as a drawing for the
// gallery.
NewFile writeNewFile(const std::string& path, std::string_view contents);

}  // namespace engine::storage
