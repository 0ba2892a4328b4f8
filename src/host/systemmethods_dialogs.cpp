// The Dialogs family on the desktop: Qt's own dialogs, keyboard-usable. With
// PAGEWRIGHT_MESSAGE_LOG set nothing is shown, so that unattended runs never
// block: a message is logged and takes its first button, any other dialog
// logs its title and starting value and counts as cancelled.

#include "host/systemmethods.h"

#include "common/graphics.h"
#include "engine/actionhost.h"
#include "methods/catalog.h"
#include "methods/methodcatalog.h"
#include "methods/methodfont.h"
#include "model/runsession.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTextStream>
#include <QVBoxLayout>

namespace pw {

namespace {

// The log file of unattended runs; empty when dialogs are shown.
QString messageLog()
{
    // Read on each call, so a dialog follows the variable as it is at that moment.
    return qEnvironmentVariable("PAGEWRIGHT_MESSAGE_LOG");
}

// Backslashes are doubled before the breaks are replaced, so a real break (written as \n) can be
// told from a backslash already in the text (written as \\). CRLF is handled before LF so that it
// yields one \n, not two; a lone CR is left as it is.
QString oneLine(QString text)
{
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return text;
}

// One line as message boxes log theirs: caption, a tab, the text.
void logLine(const QString &log, const QString &caption, const QString &text)
{
    // Opened for append on each line and closed on return; if the open fails, the line is silently
    // lost.
    QFile file(log);
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return;
    QTextStream out(&file);
    out << oneLine(caption) << '\t' << oneLine(text) << '\n';
}

QWidget *dialogParent()
{
    // Null when none of the application's windows is active; the dialog then has no parent.
    return QApplication::activeWindow();
}

QString applicationTitle()
{
    // The project's title, or the application's display name when that title is empty.
    const QString title = CurrentApp().Project.AppTitle;
    return title.isEmpty() ? QApplication::applicationDisplayName() : title;
}

// --- Message dialog ---------------------------------------------------------------

// The buttons of the style's low four bits, with the codes they answer.
struct DialogButton
{
    // The Qt button shown for this choice.
    QMessageBox::StandardButton button;
    // The number MessageDialog writes back when this button answers.
    int code;
};

// The order matters: the first entry is the default default-button and the answer of a logged run.
// For example, flags 0x24 give 4, so Yes and No. Values 6 to 15 fall back to OK alone.
std::vector<DialogButton> messageButtons(int flags)
{
    using B = QMessageBox;
    switch (flags & 0xF) {
    case 1:
        return {{B::Ok, 1}, {B::Cancel, 2}};
    case 2:
        return {{B::Abort, 3}, {B::Retry, 4}, {B::Ignore, 5}};
    case 3:
        return {{B::Yes, 6}, {B::No, 7}, {B::Cancel, 2}};
    case 4:
        return {{B::Yes, 6}, {B::No, 7}};
    case 5:
        return {{B::Retry, 4}, {B::Cancel, 2}};
    default:
        return {{B::Ok, 1}};
    }
}

// Only the exact values 0x10 to 0x40 pick an icon, so flags 0x24 show Question, while 0x50 and
// above show none.
QMessageBox::Icon messageIcon(int flags)
{
    switch (flags & 0xF0) {
    case 0x10:
        return QMessageBox::Critical;
    case 0x20:
        return QMessageBox::Question;
    case 0x30:
        return QMessageBox::Warning;
    case 0x40:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

int showMessageDialog(const QString &text, const QString &caption, int flags)
{
    const std::vector<DialogButton> buttons = messageButtons(flags);
    // In a logged run nothing is shown and the first button's code is the answer, so flags 3
    // answer 6 (Yes).
    if (const QString log = messageLog(); !log.isEmpty()) {
        logLine(log, caption, text);
        return buttons.front().code;
    }
    QMessageBox box(messageIcon(flags), caption, text, QMessageBox::NoButton, dialogParent());
    QMessageBox::StandardButtons all;
    for (const DialogButton &b : buttons)
        all |= b.button;
    box.setStandardButtons(all);
    // 0x200 wins over 0x100, and the index is clamped to the last button. Flags 0x104 (Yes/No,
    // second) make No the default; flags 0x200 with only OK keep OK.
    const std::size_t defaultIndex = (flags & 0x200) ? 2 : (flags & 0x100) ? 1 : 0;
    box.setDefaultButton(buttons[std::min(defaultIndex, buttons.size() - 1)].button);
    box.exec();
    // If the box was closed without a click, clickedButton may be null and pressed is NoButton,
    // which matches no entry.
    const QMessageBox::StandardButton pressed = box.standardButton(box.clickedButton());
    for (const DialogButton &b : buttons)
        if (b.button == pressed)
            return b.code;
    // Closed without a button: Cancel where there is one, else the only button.
    for (const DialogButton &b : buttons)
        if (b.code == 2)
            return 2;
    // Reached only when the set has no Cancel: Abort/Retry/Ignore answers 5, and Yes/No answers 7.
    return buttons.back().code;
}

// --- File, folder, colour and font dialogs ---------------------------------------

// A dialog that logs instead of showing in an unattended run: true when it
// is to count as cancelled.
bool loggedInstead(const QString &title, const QString &start)
{
    const QString log = messageLog();
    if (log.isEmpty())
        return false;
    logLine(log, title, start);
    return true;
}

void fileDialog(MethodContext &c, bool save)
{
    QString file;
    QString filter;
    // The first argument is both the starting name and the result; if it cannot be read, no dialog
    // opens.
    if (!c.readString(0, file))
        return;
    if (c.present(1))
        c.readString(1, filter);
    const QString title = save ? QStringLiteral("Save") : QStringLiteral("Open");
    if (loggedInstead(title, file)) {
        // A logged run answers an empty name, as a cancelled dialog does.
        c.writeString(0, QString());
        return;
    }
    const QString nameFilter = DialogNameFilter(filter);
    const QString chosen =
        save ? QFileDialog::getSaveFileName(dialogParent(), title, file, nameFilter)
             : QFileDialog::getOpenFileName(dialogParent(), title, file, nameFilter);
    // A cancelled dialog returns an empty string, and it replaces the argument's starting name.
    c.writeString(0, chosen);
}

// The font dialog with a colour choice beside it.
class FontColorDialog : public QDialog
{
public:
    FontColorDialog(const QFont &font, const QColor &color, QWidget *parent)
        : QDialog(parent), m_color(color)
    {
        setWindowTitle(QStringLiteral("Font"));
        auto *layout = new QVBoxLayout(this);
        m_fonts = new QFontDialog(font, this);
        // Qt::Widget turns the font dialog into a plain child, so it sits in this layout instead
        // of opening its own window.
        m_fonts->setWindowFlags(Qt::Widget);
        // The embedded dialog has no buttons of its own; this dialog's OK and Cancel decide.
        m_fonts->setOptions(QFontDialog::NoButtons);
        layout->addWidget(m_fonts);
        auto *colorButton = new QPushButton(QStringLiteral("&Colour..."), this);
        layout->addWidget(colorButton);
        connect(colorButton, &QPushButton::clicked, this, [this] {
            // Cancelling the colour dialog returns an invalid colour, so the last choice stays.
            const QColor chosen = QColorDialog::getColor(m_color, this, QStringLiteral("Colour"));
            if (chosen.isValid())
                m_color = chosen;
        });
        auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        layout->addWidget(box);
        connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }
    QFont font() const { return m_fonts->currentFont(); }
    QColor color() const { return m_color; }

private:
    QFontDialog *m_fonts = nullptr;
    QColor m_color;
};

void fontDialog(MethodContext &c)
{
    // The search starts from TFont's defaults, and each argument that is present and readable
    // overrides one field.
    TFont start;
    QString name;
    if (c.readString(0, name) && !name.isEmpty())
        start.Name = name;
    qint32 number = 0;
    if (c.readColor(1, number))
        start.Color = number;
    // Sizes outside 1..1000 keep the default size.
    if (c.readInteger(2, number) && number > 0 && number <= 1000)
        start.Size = number;
    // Arguments 3 to 6 are bold, italic, underline and strike-out, in that order; true sets a bit,
    // and false or absent leaves it clear.
    const quint8 bits[] = {TFont::fsBold, TFont::fsItalic, TFont::fsUnderline, TFont::fsStrikeOut};
    for (int k = 0; k < 4; ++k) {
        bool on = false;
        if (c.readBoolean(3 + k, on) && on)
            start.Style |= bits[k];
    }
    // In a logged run nothing is written back, so every argument keeps its starting value.
    if (loggedInstead(QStringLiteral("Font"),
                      QStringLiteral("%1, %2").arg(start.Name).arg(start.Size)))
        return;
    QFont font(start.Name);
    font.setPointSize(qMax(1, start.Size));
    font.setBold(start.Style & TFont::fsBold);
    font.setItalic(start.Style & TFont::fsItalic);
    font.setUnderline(start.Style & TFont::fsUnderline);
    font.setStrikeOut(start.Style & TFont::fsStrikeOut);
    FontColorDialog dialog(font, ToQColor(start.Color), dialogParent());
    // If the dialog is cancelled, all arguments stay as they were.
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QFont chosen = dialog.font();
    TFont result;
    result.Name = chosen.family();
    result.Color = FromQColor(dialog.color());
    // pointSize is -1 for a font sized in pixels; the starting size is used then.
    result.Size = chosen.pointSize() > 0 ? chosen.pointSize() : start.Size;
    result.Style =
        quint8((chosen.bold() ? TFont::fsBold : 0) | (chosen.italic() ? TFont::fsItalic : 0) |
               (chosen.underline() ? TFont::fsUnderline : 0) |
               (chosen.strikeOut() ? TFont::fsStrikeOut : 0));
    WriteFontArguments(c, result, 0);
}

} // namespace

// The text is read in pairs, a name followed by its patterns. Tracing "Text
// (*.txt)|*.txt|All|*.*": the first name loses its "(*.txt)" and gets it back once, giving "Text
// (*.txt)". "*.*" becomes "*", giving "All (*)". The two join as "Text (*.txt);;All (*)".
QString DialogNameFilter(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    // The i + 1 bound drops a trailing name that has no patterns.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString &p : parts.at(i + 1).split(u';', Qt::SkipEmptyParts)) {
            const QString pattern = p.trimmed();
            // Windows separates patterns with ';', Qt with spaces; the join below converts.
            patterns.append(pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
        }
        // A pair with no patterns, such as "Empty|", adds no filter.
        if (patterns.isEmpty())
            continue;
        QString name = parts.at(i).trimmed();
        // A name that already shows its patterns keeps them once.
        name.remove(QStringLiteral("(") + parts.at(i + 1).trimmed() + QStringLiteral(")"));
        filters.append(name.trimmed() + QStringLiteral(" (") + patterns.join(u' ') +
                       QStringLiteral(")"));
    }
    // An empty input splits into one part and forms no pair, so the result is empty.
    return filters.join(QStringLiteral(";;"));
}

void AddDesktopSystemMethods(MethodCatalog &catalog)
{
    const auto add = [&](const char *name, MethodCatalog::Body body) {
        catalog.setBody(mfDialogs, QString::fromLatin1(name), std::move(body));
    };
    add("OpenDialog", [](MethodContext &c) { fileDialog(c, false); });
    add("SaveDialog", [](MethodContext &c) { fileDialog(c, true); });
    add("ColorDialog", [](MethodContext &c) {
        qint32 color = 0;
        // The colour argument is both the start and the result; if it cannot be read, no dialog
        // opens.
        if (!c.readColor(0, color))
            return;
        if (loggedInstead(QStringLiteral("Colour"), QString::number(color)))
            return;
        const QColor chosen =
            QColorDialog::getColor(ToQColor(color), dialogParent(), QStringLiteral("Colour"));
        // Cancelled: the old colour stays.
        if (chosen.isValid())
            c.writeColor(0, FromQColor(chosen));
    });
    add("FontDialog", fontDialog);
    add("SelectDir", [](MethodContext &c) {
        QString folder;
        // Unlike the file dialogs, a cancelled folder dialog keeps the argument's old folder.
        if (!c.readString(0, folder))
            return;
        if (loggedInstead(QStringLiteral("Select folder"), folder))
            return;
        const QString chosen = QFileDialog::getExistingDirectory(
            dialogParent(), QStringLiteral("Select folder"), folder);
        if (!chosen.isEmpty())
            c.writeString(0, chosen);
    });
    add("MessageDialog", [](MethodContext &c) {
        QString text;
        if (!c.readString(0, text))
            return;
        // On the web no dialog opens: the host shows the text plainly, and the caption, style and
        // result argument are not used. Hosts that are not ActionHosts show nothing.
        if (c.web()) {
            if (auto *host = dynamic_cast<ActionHost *>(&c.host()))
                host->showMessage(text, QString(), MessageKind::Plain);
            return;
        }
        QString caption;
        // An absent caption, or one that fails to read, becomes the application title.
        if (!c.present(1) || !c.readString(1, caption))
            caption = applicationTitle();
        qint32 flags = 0;
        // readInteger returns false for a present argument only after raising a type error, so the
        // method stops here.
        if (c.present(2) && !c.readInteger(2, flags))
            return;
        const int code = showMessageDialog(text, caption, flags);
        // The pressed button's code is written only when a fourth argument is given.
        if (c.present(3))
            c.writeInteger(3, code);
    });
}

} // namespace pw
