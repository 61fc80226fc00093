#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/fileformat/TMStream.h"
#include "storage/FileSystem.h"

namespace orlo {

// Replaces the file at `path` with `bytes` so that it holds either its old or its new content,
// whatever fails and whenever the machine stops: the bytes go to a temporary file in the same
// folder, which is flushed to disk, renamed over the target, and the folder is flushed. A new
// file gets `newFileMode`; an existing one keeps its permission bits. Throws EStreamError
// naming the failed step; no temporary file is left behind.
void WriteFileAtomically(IFileSystem& fs, const std::string& path, const std::vector<std::uint8_t>& bytes,
                         mode_t newFileMode = 0600);

// The two halves of WriteFileAtomically, for a save that must do something in between (a
// compaction marks its journal before the rename). The first writes and syncs a temporary file
// beside `path` and returns its name (nothing is left behind when it throws); the second
// renames it over `path` and syncs the folder (the temporary is removed when the rename fails).
std::string WriteTemporaryBeside(IFileSystem& fs, const std::string& path, const std::vector<std::uint8_t>& bytes,
                                 mode_t newFileMode = 0600);
void ReplaceWithTemporary(IFileSystem& fs, const std::string& temporary, const std::string& path);
// Syncs the folder that holds `path`, so that a rename, a new file or a removal there lasts.
void SyncFolderOf(IFileSystem& fs, const std::string& path);

// The whole content of a file; throws EStreamError when it cannot be read.
std::vector<std::uint8_t> ReadWholeFile(IFileSystem& fs, const std::string& path);
// The same for a reader that only reads them: a regular file is mapped into memory where the
// file layer can (see IFileSystem::MapForReading), otherwise read as above.
TLoadedBytes ReadWholeFileForLoad(IFileSystem& fs, const std::string& path);

} // namespace orlo
