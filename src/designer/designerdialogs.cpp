/*
 * Small dialogs of the designer: choosing a new project's kind, the grid size, opening a recent or
 * demo project, and the "What's New" text. The new-project and open-project lists group their rows
 * under bold top-level headers made by `groupItem`. Each child keeps its choice in item data: an
 * index into `NewProjectRows` or a file path. In both lists OK is enabled only while the current
 * item is selected and carries a usable choice, and a double-click accepts under the same
 * condition. `ProjectKindImage` paints the small kind icon used in those lists.
 */
#include "designer/designerdialogs.h"

#include "common/rtf.h"
#include "platform/fileaccess.h"
#include "platform/system.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pw {

namespace {

// `KindRole` holds the row's index into `NewProjectRows()`, and `FileRole` holds the full path of
// a project file.
constexpr int KindRole = Qt::UserRole;
constexpr int FileRole = Qt::UserRole + 1;

// OK and Cancel, accepting and rejecting the dialog.
QDialogButtonBox *okCancelButtons(QDialog *dialog)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// Rows that share a group text reuse one header. Headers are only enabled, not selectable, and
// carry no role data, so they are never a valid choice.
QTreeWidgetItem *groupItem(QTreeWidget *list, const QString &text)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == text)
            return list->topLevelItem(i);
    auto *item = new QTreeWidgetItem(list, {text});
    QFont bold = item->font(0);
    bold.setBold(true);
    item->setFont(0, bold);
    item->setFlags(Qt::ItemIsEnabled);
    item->setExpanded(true);
    return item;
}

} // namespace

// Built once. `KindRole` stores positions in this list, so reordering it changes which kind each
// list item returns.
const QList<NewProjectRow> &NewProjectRows()
{
    static const QList<NewProjectRow> rows = {
        {QStringLiteral("Desktop Application"),
         QStringLiteral("Desktop Application with Scripts"),
         QStringLiteral("Desktop application with database, scripts and actions"),
         {atNormal, apstScript, 0}},
        {QStringLiteral("Desktop Application"),
         QStringLiteral("Desktop Application"),
         QStringLiteral("Desktop application with database and actions"),
         {atNormal, apstNone, 0}},
        {QStringLiteral("Web Application"),
         QStringLiteral("Web Application with Scripts"),
         QStringLiteral("Web application with database, scripts and actions"),
         {atWebStandAlone, apstScript, 0}},
        {QStringLiteral("Web Application"),
         QStringLiteral("Web Application"),
         QStringLiteral("Web application with database and actions"),
         {atWebStandAlone, apstNone, 0}},
        {QStringLiteral("AutoRun CD Menu"),
         QStringLiteral("AutoRun CD Menu with Script"),
         QStringLiteral("Application for autorun CD menu with actions and scripts"),
         {atNormal, apstScript, 2}},
    };
    return rows;
}

// `icon` is clamped to 0..6 when picking the colour. Odd values below 6 get an "S", and `changed`
// adds a red dot in the top-right corner. For example 5 gives orange with an "S", and 9 gives grey
// with no "S".
QIcon ProjectKindImage(int icon, bool changed)
{
    // Desktop blue, web green, CD menu orange; scripts get an "S".
    static const QColor colors[] = {QColor(0x2F6FB5), QColor(0x2F6FB5), QColor(0x3C9A4B),
                                    QColor(0x3C9A4B), QColor(0xD27D1E), QColor(0xD27D1E),
                                    QColor(0x808080)};
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colors[std::clamp(icon, 0, 6)]);
    p.setPen(Qt::NoPen);
    // The rounded box leaves a margin of one pixel at the sides and two at the top and bottom of
    // the 16x16 pixmap.
    p.drawRoundedRect(QRectF(1, 2, 14, 12), 2, 2);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    if (icon % 2 == 1 && icon < 6)
        p.drawText(QRect(1, 2, 14, 12), Qt::AlignCenter, QStringLiteral("S"));
    if (changed) {
        p.setBrush(QColor(0xD03030));
        p.setPen(Qt::NoPen);
        // The dot covers pixels 10 to 16 across and 0 to 6 down, overlapping the box's corner.
        p.drawEllipse(QRectF(10, 0, 6, 6));
    }
    return QIcon(pixmap);
}

// --- New Project -------------------------------------------------------------

TNewProjectForm::TNewProjectForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NewProjectForm"));
    setWindowTitle(QStringLiteral("New Project"));
    auto *layout = new QVBoxLayout(this);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("ListView1"));
    m_list->setColumnCount(2);
    m_list->setHeaderLabels(
        {QStringLiteral("Application Type Name"), QStringLiteral("Description")});
    m_list->setRootIsDecorated(false);
    const QList<NewProjectRow> &rows = NewProjectRows();
    for (int i = 0; i < rows.size(); ++i) {
        const NewProjectRow &row = rows.at(i);
        // Each row goes under its group's header and remembers its table index `i` for
        // `chosenKind`.
        auto *item = new QTreeWidgetItem(groupItem(m_list, row.group), {row.name, row.description});
        item->setData(0, KindRole, i);
        item->setIcon(0, ProjectKindImage(
                             ProjectKindIcon(row.kind.type, row.kind.scriptType, row.kind.detail)));
        // A row that is not available cannot be selected at all; `chosenKind` also checks
        // `available` again.
        if (!row.available)
            item->setFlags(Qt::NoItemFlags);
    }
    m_list->expandAll();
    m_list->header()->resizeSection(0, 240);
    layout->addWidget(m_list);
    auto *buttons = okCancelButtons(this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &TNewProjectForm::updateOk);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (chosenKind())
            accept();
    });
    // Preselects the first table row, provided the first group has one.
    if (QTreeWidgetItem *first = m_list->topLevelItem(0); first && first->childCount() > 0)
        m_list->setCurrentItem(first->child(0));
    // Sets OK for that initial selection, since no selection signal fires during construction.
    updateOk();
    resize(620, 300);
}

// Returns nothing for no current item, an unselected item, a header (no `KindRole` data) or an
// unavailable row.
std::optional<NewProjectKind> TNewProjectForm::chosenKind() const
{
    const QTreeWidgetItem *item = m_list->currentItem();
    if (!item || !item->isSelected() || !item->data(0, KindRole).isValid())
        return std::nullopt;
    const NewProjectRow &row = NewProjectRows().at(item->data(0, KindRole).toInt());
    if (!row.available)
        return std::nullopt;
    return row.kind;
}

void TNewProjectForm::updateOk()
{
    m_ok->setEnabled(chosenKind().has_value());
}

// --- Grid size ---------------------------------------------------------------

TGridSizeForm::TGridSizeForm(int x, int y, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GridSizeForm"));
    setWindowTitle(QStringLiteral("Grid Size"));
    auto *layout = new QFormLayout(this);
    m_x = new QSpinBox(this);
    m_y = new QSpinBox(this);
    // The range is set before the values, so a value outside MinGridSize..MaxGridSize is clamped
    // by the spin box.
    for (QSpinBox *box : {m_x, m_y})
        box->setRange(MinGridSize, MaxGridSize);
    m_x->setValue(x);
    m_y->setValue(y);
    layout->addRow(QStringLiteral("Grid Size X:"), m_x);
    layout->addRow(QStringLiteral("Grid Size Y:"), m_y);
    auto *buttons = okCancelButtons(this);
    layout->addRow(buttons);
}

int TGridSizeForm::gridX() const
{
    return m_x->value();
}

int TGridSizeForm::gridY() const
{
    return m_y->value();
}

// --- Recent projects ---------------------------------------------------------

TRecentProjectsForm::TRecentProjectsForm(const TRecentList &recent, const TRecentList &demos,
                                         const QString &projectsFolder, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("RecentProjectsForm"));
    setWindowTitle(QStringLiteral("Open Project"));
    auto *layout = new QVBoxLayout(this);
    m_list = new QTreeWidget(this);
    m_list->setColumnCount(2);
    m_list->setHeaderLabels(
        {QStringLiteral("Project [Application Title]"), QStringLiteral("File Name")});
    m_list->setRootIsDecorated(false);
    // Skips entries with no stored file name or whose file is not an existing file; the first row
    // actually added becomes current.
    auto add = [&](const QString &group, const TRecentProject &p, const QString &file) {
        if (p.ProjectFileName.isEmpty() || !QFileInfo(file).isFile())
            return;
        auto *item = new QTreeWidgetItem(groupItem(m_list, group), {p.ProjectName, file});
        item->setIcon(0, ProjectKindImage(p.Icon));
        item->setData(0, FileRole, file);
        if (++m_rows == 1)
            m_list->setCurrentItem(item);
    };
    for (const TRecentProject &p : recent)
        add(QStringLiteral("Recently Saved Projects"), p, p.ProjectFileName);
    for (const TRecentProject &p : demos)
        add(QStringLiteral("Demo Projects"), p,
            QDir(projectsFolder).filePath(platform::FromStoredPath(p.ProjectFileName)));
    m_list->expandAll();
    m_list->header()->resizeSection(0, 260);
    layout->addWidget(m_list);
    auto *buttons = okCancelButtons(this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons);
    // Headers carry no `FileRole`, so selecting one gives an empty path and disables OK.
    connect(m_list, &QTreeWidget::itemSelectionChanged, this,
            [this] { m_ok->setEnabled(!chosenFile().isEmpty()); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (!chosenFile().isEmpty())
            accept();
    });
    m_ok->setEnabled(!chosenFile().isEmpty());
    resize(640, 320);
}

QString TRecentProjectsForm::chosenFile() const
{
    const QTreeWidgetItem *item = m_list->currentItem();
    return item && item->isSelected() ? item->data(0, FileRole).toString() : QString();
}

// --- What's New --------------------------------------------------------------

TWhatsNewForm::TWhatsNewForm(const QString &tipsFile, bool showStartupCheck, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("WhatsNewForm"));
    setWindowTitle(QStringLiteral("What's New?"));
    auto *layout = new QVBoxLayout(this);
    auto *text = new QTextBrowser(this);
    layout->addWidget(text);
    QByteArray tips;
    // The file is read with a 16 MiB limit; `m_loaded` takes the conversion result only when the
    // read succeeds.
    if (platform::ReadWholeFile(tipsFile, 16 * 1024 * 1024, tips))
        m_loaded = RtfToDocument(tips, *text->document());
    m_check = new QCheckBox(QStringLiteral("Show this on startup"), this);
    m_check->setChecked(true);
    // When hidden, the box stays checked, so `showOnStartup()` returns true.
    m_check->setVisible(showStartupCheck);
    layout->addWidget(m_check);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    layout->addWidget(buttons);
    // Close is a reject-role button; it is wired to accept so the dialog always ends as Accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
    resize(560, 420);
}

bool TWhatsNewForm::showOnStartup() const
{
    return m_check->isChecked();
}

} // namespace pw
