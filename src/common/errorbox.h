#pragma once

#include "model/runsession.h"

#include <QString>

namespace pw {

// The sink of a desktop session, the designer's and its previews: every
// error becomes a message box through the installed presenter.
class MessageBoxSink : public ErrorSink
{
public:
    void report(const QString &text, const QString &caption, SinkLevel level) override;
    bool ask(const QString &text, const QString &caption) override;
};

// Where an error of the running session goes (its sink; outside any run, or
// for a session without one, a message box), after the message policy: false
// when the policy keeps it silent. What the functions below and the database
// layer's messages go through.
bool ReportToSession(const QString &text, const QString &caption, SinkLevel level);
// A yes/no question under the same rule; no answer counts as no.
bool AskSession(const QString &text, const QString &caption);

// Shows the text with caption "Error" and an error icon, in the designer and in
// desktop applications only; a running web application shows nothing. Inside
// a run it goes to the session's sink.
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
