#pragma once

// The folder files of an autorun CD menu project: "autorun.inf" (Windows'
// convention for media) and "autorun.sh" (the Linux desktops' one).
#include <QString>

namespace pw::dist {

// The text of "autorun.inf" for a new project: CR LF line ends; an "open="
// name with blanks is quoted.
QString AutorunInfText(const QString &executableName, const QString &label);
// The text of "autorun.sh": starts the built program from the disc's folder.
QString AutorunShText(const QString &programFileName);
// The bytes of "autorun.inf": plain ASCII, or UTF-16 with a byte order mark
// when the text holds other characters (the form Windows reads them in).
QByteArray AutorunInfBytes(const QString &text);
// The label key of the folder's "autorun.inf"; `fallback` when there is none.
QString ReadAutorunLabel(const QString &folder, const QString &fallback);
// Rewrites the keys open, icon and label of the section autorun, keeping every
// other line. Written through a temporary file; false with `error` on failure.
bool UpdateAutorunInf(const QString &folder, const QString &executableName, const QString &label,
                      QString *error);
// Writes `text` to `file` through a temporary file in the same folder.
bool WriteTextFile(const QString &file, const QByteArray &bytes, QString *error);

// Copies a file through a temporary file beside the target; copying a file
// onto itself does nothing (the file stays as it is).
bool CopyFileSafely(const QString &from, const QString &to, QString *error);

// Empty when `name` can name the executable inside the project folder, else
// the message: no separators, no "..", no characters a file name cannot hold.
QString CheckExecutableName(const QString &name);

} // namespace pw::dist
