#pragma once

#include <sys/types.h>

#include <string>

namespace gx::extension {

// The file operations of the resource updater, on plain paths. The folders they work in also hold what
// the player or other programs put there, so none of them follows a symbolic link below the paths it is
// given: a link met while removing is removed itself, and one met while copying fails the copy. Folders
// are created with the mode given (the process umask applies and is never changed).

// 1 when path is a folder already, 0 when it was created now, -1 when it could not be.
int ensureDirectory(const std::string& path, mode_t mode);
// One folder; true also when it exists already.
bool createDirectory(const std::string& path, mode_t mode);

// Removes the file, link or folder tree at path; true when nothing is left there.
bool removeDirectoryRecursive(const std::string& path);
// removeDirectoryRecursive after dropping one trailing "/".
bool removePath(const std::string& path);
// Removes path only when it lies strictly inside root, reached from root through folders that are not
// links; true when it was removed (or was not there). root itself may be reached through links.
bool removePathInside(const std::string& root, const std::string& path);

// What the copies write is on the disk when they return true: each file before its rename, each
// folder once its entries are in place. So what is recorded after a copy cannot outlive what it
// describes, and nothing else on the file system is flushed with it.

// Replaces destination with a copy of the regular file source, through a temporary file beside it and a
// rename, so a reader never sees half a file.
bool copyFile(const std::string& source, const std::string& destination);
// Copies every entry of the folder source into destination (created when missing, folders with mode
// 0755), overwriting files; a plain file source is copied as one file. True when everything was copied.
bool copyDirectoryRecursive(const std::string& source, const std::string& destination);
// copyDirectoryRecursive after dropping one trailing "/" from either path; false for an empty path.
bool copyPath(const std::string& source, const std::string& destination);

}  // namespace gx::extension
