#pragma once

#include "model/records.h"
#include "objects/props/chartseriesprops.h"

#include <QDialog>
#include <QList>
#include <QRect>

#include <functional>
#include <optional>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace pw {

// A field of a data set as the chart dialogs offer it.
struct ChartFieldInfo
{
    QString name;
    bool dateTime = false; // a date, time, date-time or time-stamp field
};

// What a data-set object of the page is, as the data source checks see it.
struct ChartDataSetInfo
{
    bool found = false;
    bool isDataSet = false; // a table or a query
    QString databaseName;
};

// What the chart dialogs need from the designer around them. Unset functions
// do nothing (no refresh, no data sets, no font or colour chosen).
struct ChartEditContext
{
    // The chart's settings changed: redraw it on the design surface.
    std::function<void()> refresh;
    // Reloads one series from its source.
    std::function<void(int series)> reloadSeries;
    std::function<std::optional<TFont>(QWidget *, const TFont &)> font;
    // The colour chooser; true only when confirmed with a different colour.
    std::function<bool(QWidget *, TColor &)> color;
    // The text editor on a data string; true when confirmed.
    std::function<bool(QWidget *, QString &)> editText;
    std::function<QStringList()> dataSetNames;
    std::function<ChartDataSetInfo(const QString &)> dataSet;
    // Whether the connection is connected; none when there is no such one.
    std::function<std::optional<bool>(const QString &)> connectionConnected;
    // Opens the connection (its failures are shown by the caller's message).
    std::function<void(const QString &)> openConnection;
    std::function<bool(const QString &)> dataSetActive;
    std::function<QList<ChartFieldInfo>(const QString &)> fields;
    // Where the chart shows on the screen: the live dialogs open beside it.
    QRect chartRect;
};

// Every chart dialog runs through this, so that tests can drive the real
// dialogs: a runner set here replaces exec() (it is handed the dialog and
// closes it as the user would). Returns the dialog's result.
using ChartDialogRunner = std::function<void(QDialog &)>;
void SetChartDialogRunner(ChartDialogRunner runner);
int RunChartDialog(QDialog &dialog);

// The pen chooser's rule for chart pens: an invisible pen opens as "Clear"
// and is visible after a confirmed change exactly when the style is not
// "Clear". True when the pen changed.
bool EditChartPenOf(QWidget *parent, TChartPen &pen, const QString &caption,
                    const ChartEditContext &context);

// Base of the live dialogs: each control loads its value with Showing set
// and, on a user change, writes it, marks the dialog changed and redraws.
// The element a control edits is found anew at each change (the series
// dialog's selection moves), none meaning "nothing to edit".
class TChartLiveForm : public QDialog
{
    Q_OBJECT

public:
    TChartLiveForm(const QString &caption, const ChartEditContext &context,
                   QWidget *parent = nullptr);

    bool Changed = false;
    bool Showing = false;

    // Copies every value into the controls; never a change.
    void loadControls();
    // Ctrl+Z: steps back the dialog's last change.
    void undoLast();

protected:
    template <class T> using Field = std::function<T *()>;

    QCheckBox *addCheck(QBoxLayout *box, const QString &text, Field<bool> field);
    QSpinBox *addSpin(QFormLayout *form, const QString &label, int min, int max,
                      Field<qint32> field);
    // A stored double edited as a whole number: shown rounded, written only
    // when the user edits it.
    QSpinBox *addRoundedSpin(QFormLayout *form, const QString &label, int min, int max,
                             Field<double> field);
    // items[i] stands for ordinals[i] (ordinals empty: the item index).
    QComboBox *addCombo(QFormLayout *form, const QString &label, const QStringList &items,
                        Field<quint8> field, QList<int> ordinals = {});
    QLineEdit *addLine(QFormLayout *form, const QString &label, Field<QString> field);
    QPushButton *addColor(QBoxLayout *box, const QString &text, Field<TColor> field);
    QPushButton *addPen(QBoxLayout *box, const QString &text, const QString &caption,
                        Field<TChartPen> field);
    QPushButton *addBrush(QBoxLayout *box, const QString &text, const QString &caption,
                          Field<TChartBrush> field);
    QPushButton *addFont(QBoxLayout *box, const QString &text, Field<TFont> field);
    void onLoad(std::function<void()> load) { m_loaders << std::move(load); }
    // A user change was applied.
    virtual void applied();
    void addCloseButton(QBoxLayout *box);
    // Called before every change: remembers the state Ctrl+Z goes back to.
    void beforeChange();
    // Returns what puts the edited element back as it is now.
    std::function<std::function<void()>()> m_capture;
    void showEvent(QShowEvent *event) override;

    ChartEditContext m_context;

private:
    QList<std::function<void()>> m_loaders;
    QList<std::function<void()>> m_undo;
};

} // namespace pw
