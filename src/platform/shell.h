#pragma once

#include <QString>
#include <QStringList>

namespace pw::platform {

// What the shell makes of a file name that a script asks it to open.
struct ShellTargetFile
{
    enum Kind
    {
        Program,  // a file that can be run: started with the arguments
        Document, // an existing file or folder: opened with its default program
        Address,  // "https:", "mailto:" and other addresses; "www." names too
        Missing,  // nothing of that name
    };
    Kind kind = Missing;
    QString target;             // the program's or document's full path, or the address
    bool folderMissing = false; // Missing: the folder the name lies in does not exist
};

// A name with a scheme is an address. A name with a folder separator is a
// path, relative to the working folder (the current one when empty). A bare
// name is looked up on PATH first, as the system's shell runs commands, then
// taken as a file in the working folder.
ShellTargetFile ResolveShellFile(const QString &file, const QString &folder);

// The shell's result codes: above 32 when the file was opened or started.
constexpr int kShellOk = 42;
constexpr int kShellFileNotFound = 2;
constexpr int kShellPathNotFound = 3;
constexpr int kShellCannotStart = 5; // a program that the system refused to start
constexpr int kShellNoAssociation = 31;

// Opens a file as the shell's "open" does: starts a program with the
// arguments in the working folder (waiting until it has ended when wait is
// set), opens a document or an address with the desktop's default handler.
int ShellOpen(const QString &file, const QStringList &arguments, const QString &folder, bool wait);

} // namespace pw::platform
