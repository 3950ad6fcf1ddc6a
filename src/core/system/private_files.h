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

// How openPrivateFolder treats a folder.
enum class PrivateFolder {
    makeOrMend,   // made 0700 when missing; an own folder open to others is made 0700 again
    makeOrRefuse, // made 0700 when missing; an own folder open to others is refused
    existing,     // never made; an own folder open to others is refused
};

// Opens a folder that is the user's alone and gives its descriptor (close it), or -1 when it is
// missing (and, by `how`, not made), is a symbolic link or not a folder, belongs to another user,
// or is open to others (group or other permissions, unless `how` mends them). Only the folder
// itself is made, with mode 0700, never its parents. `why`, when given, receives the reason of a
// refusal in words for a log line.
int openPrivateFolder(const QString &path, PrivateFolder how, QString *why = nullptr);
// The same check, without keeping the folder open.
bool isPrivateFolder(const QString &path, PrivateFolder how, QString *why = nullptr);

} // namespace kv
