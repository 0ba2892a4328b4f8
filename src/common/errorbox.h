#pragma once

#include <QString>

namespace pw {

// Shows the text with caption "Error" and an error icon, in the designer and in
// desktop applications only; a running web application shows nothing.
void ShowErrorBox(const QString &text);

// The system's text for the error number followed by
// " (Error Code: <code>/<place>)." (the text of ReportError).
QString ErrorCodeText(int systemCode, int placeCode);

// Reports the calling thread's last system error (or the one given) with a
// place code fixed per call site.
void ReportError(int placeCode);
void ReportErrorCode(int placeCode, int systemCode);
// The same, preceded by the file name in double quotes, a comma and a blank.
void ReportFileError(int placeCode, const QString &fileName);
void ReportFileErrorCode(int placeCode, const QString &fileName, int systemCode);

// "Invalid data, maybe software version problem." (caption "Data Error"),
// for a stored record whose version is out of range.
void ShowDataVersionError();

// An information or error message box that obeys the same rule as the error box.
void ShowInformation(const QString &text, const QString &caption);
void ShowError(const QString &text, const QString &caption);

} // namespace pw
