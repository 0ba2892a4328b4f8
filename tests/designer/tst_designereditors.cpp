// The property grid's editor dialogs as the designer opens them: each row
// kind reaches its real editor, and the action editor reaches the variables
// editor for its locals.

#include "designer/mainform.h"
#include "model/appstate.h"
#include "model/pagedata.h"
#include "objects/props/reportitemprops.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace pw;

namespace {

// Watches for modal dialogs while `open` runs: records the class of each one
// that comes up and, when `step` says so, closes it (innermost first).
class DialogWatcher : public QObject
{
public:
    using Step = std::function<bool(QDialog *)>; // true: close it now

    // Polls every 10 ms while open blocks; each modal dialog runs its own event loop, so the timer
    // keeps firing inside it. Returns the dialog class names in the order they came up; the timer
    // is local and stops when run returns.
    QStringList run(const std::function<void()> &open, Step step)
    {
        m_step = std::move(step);
        m_seen.clear();
        m_last = nullptr;
        QTimer timer;
        timer.setInterval(10);
        connect(&timer, &QTimer::timeout, this, [this] { poll(); });
        timer.start();
        open();
        return m_seen;
    }

private:
    // Does nothing while no modal dialog is active; otherwise it records the dialog if it differs
    // from the last one polled, then lets step decide whether to reject it.
    void poll()
    {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        const QString name = QString::fromLatin1(dialog->metaObject()->className());
        // A new entry needs an empty list, a different name or a different dialog. In
        // localVariablesOpenTheVariablesEditor this gives the actions form, the variables form,
        // then the actions form again once the nested one closes, while one dialog open across
        // several polls counts once.
        if (m_seen.isEmpty() || m_seen.last() != name || dialog != m_last)
            m_seen << name;
        m_last = dialog;
        if (m_step(dialog))
            dialog->reject();
    }

    Step m_step;
    QStringList m_seen;
    // The dialog seen at the previous poll, used only for that comparison and never dereferenced.
    QDialog *m_last = nullptr;
};

// Returns the first descendant push button whose text matches exactly, including any "...", or
// null when none does.
QPushButton *buttonOf(QWidget *dialog, const QString &text)
{
    for (QPushButton *b : dialog->findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

} // namespace

class TestDesignerEditors : public QObject
{
    Q_OBJECT

private slots:
    // Uses a local AppState and page rather than App(), so the editors work on data that no other
    // test shares.
    void rowsOpenTheirEditors()
    {
        AppState state;
        state.Project.AppScriptType = apstScript;
        TPageData page;
        DesignerDialogs dialogs;
        DesignerEditContext context;
        context.state = &state;
        context.page = &page;
        context.pageIndex = 0;
        TAuActions actions;
        DialogWatcher watcher;
        // Rejects every dialog at the first poll that sees it.
        const auto closeAll = [](QDialog *) { return true; };

        QCOMPARE(
            watcher.run(
                [&] { dialogs.editActions(nullptr, actions, "Actions (OnClick)", {}, context); },
                closeAll),
            QStringList{"pw::TActionsForm"});
        QCOMPARE(watcher.run([&] { dialogs.editVariables(nullptr, page.Variables, {}, context); },
                             closeAll),
                 QStringList{"pw::TVariablesForm"});
        QCOMPARE(watcher.run(
                     [&] { dialogs.editCustomMethods(nullptr, page.CustomMethods, {}, context); },
                     closeAll),
                 QStringList{"pw::TCustomMethodsForm"});
        QCOMPARE(watcher.run([&] { dialogs.color(nullptr, Qt::red); }, closeAll),
                 QStringList{"pw::TSelectColorForm"});
        TAuObject label;
        label.ObjectType = otRepLabel;
        label.Properties = std::make_unique<TAuRepLabelProps>();
        QCOMPARE(watcher.run([&] { dialogs.editReport(nullptr, label, "Frame", {}); }, closeAll),
                 QStringList{"pw::TReportFrameForm"});
    }

    // Here the context marks the project list and names no page.
    void localVariablesOpenTheVariablesEditor()
    {
        AppState state;
        DesignerDialogs dialogs;
        DesignerEditContext context;
        context.state = &state;
        context.projectList = true;
        TAuActions actions;
        DialogWatcher watcher;
        bool clicked = false;
        const QStringList seen = watcher.run(
            [&] { dialogs.editActions(nullptr, actions, "Actions (OnStart)", {}, context); },
            [&](QDialog *d) {
                if (!clicked && QString::fromLatin1(d->metaObject()->className()) ==
                                    QLatin1String("pw::TActionsForm")) {
                    QPushButton *locals = buttonOf(d, QStringLiteral("Local Variables..."));
                    if (!locals)
                        return true; // fails below: the nested editor never came
                    clicked = true;
                    // Queued rather than clicked here, because the click opens a modal editor and
                    // would block inside poll; from the timer it runs in the actions form's loop
                    // after poll returns.
                    QTimer::singleShot(0, locals, &QPushButton::click);
                    return false;
                }
                return true;
            });
        QCOMPARE(seen, (QStringList{"pw::TActionsForm", "pw::TVariablesForm", "pw::TActionsForm"}));
    }
};

QTEST_MAIN(TestDesignerEditors)
#include "tst_designereditors.moc"
