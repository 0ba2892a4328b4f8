#pragma once

#include <QString>

class QFile;

namespace pw::platform {

// Error numbers for what a reader of a named file refuses: a name that is not
// a plain file (a pipe, a device, a socket; a folder gives the system's "Is a
// directory"), a file larger than the reader accepts, and an allocation that
// failed while reading.
int ErrorNotRegularFile();
int ErrorFileTooLarge();
int ErrorOutOfMemory();

// Opens a named file for reading when it is a plain file (links followed) of
// at most maxSize bytes (no limit when negative). A pipe or a device is
// refused before anything is read, so the call never waits for a writer and
// never reads an endless device. On failure the file stays closed and
// LastSystemError() holds the reason.
bool OpenFileForReading(QFile &file, const QString &fileName, qint64 maxSize = -1);

// The whole content of a plain file of at most maxSize bytes; false with the
// reason in LastSystemError() otherwise.
bool ReadWholeFile(const QString &fileName, qint64 maxSize, QByteArray &bytes);

} // namespace pw::platform
