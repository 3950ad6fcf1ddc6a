#pragma once
// Folders and files that hold the user's data are the user's alone: folders 0700, files 0600,
// whatever the process umask says.
#include <QString>

namespace kv {

// Creates the folder (and missing parents) and makes the folder itself 0700; false when it could
// not be created. Parents that existed keep their mode.
bool makePrivateFolder(const QString &path);

// Makes an existing file 0600; false when it does not exist or its mode could not be changed.
bool makePrivateFile(const QString &path);

} // namespace kv
