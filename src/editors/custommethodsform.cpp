/*
 * Edits a group of custom methods in place. Each tree row stores the address of its TAuActions in
 * the group, so renaming, adding, deleting, clearing and moving change the list and the group
 * together. m_stored keeps each method's name from when the dialog opened, and delete, clear and
 * close look up action calls by that name through options.usesOf. In script syntax a name is
 * checked only when the box is left, the row changes, or add, actions or close is pressed; other
 * syntaxes write every keystroke straight into the method. m_loading mutes the list's own signals
 * while the code changes the tree, and every way out goes through CloseClick.
 */
#include "editors/custommethodsform.h"

#include "common/identifier.h"
#include "editors/listkeys.h"
#include "platform/messagebox.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pw {

namespace {

// Shows a Yes/No question; true only for Yes.
bool ask(const QString &text, const QString &caption)
{
    return platform::ShowMessage({text, caption, platform::MessageIcon::Question,
                                  platform::MessageButtons::YesNo}) == platform::MessageResult::Yes;
}

QString quoted(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// Without auto-default, Enter in the name box does not press whichever button last had focus. The
// accessible name drops the mnemonic and ellipsis, so "Delete..." gives "Delete" and "&Close"
// gives "Close".
QPushButton *button(const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setAutoDefault(false);
    b->setAccessibleName(QString(text).remove(QLatin1Char('&')).remove(QStringLiteral("...")));
    return b;
}

// With no hook, an information box is shown and the list counts as unchanged. Otherwise the hook's
// own result says whether the list changed.
bool openActions(const ActionsEditorHook &hook, QWidget *parent, TAuActions &list,
                 const QString &caption, bool projectList)
{
    if (!hook) {
        platform::ShowMessage(QStringLiteral("The action editor is not available yet."),
                              QStringLiteral("Actions"), platform::MessageIcon::Information);
        return false;
    }
    return hook(parent, list, caption, projectList);
}

} // namespace

TCustomMethodsForm::TCustomMethodsForm(bool isProject, TAuActionsGroup &methods,
                                       const CustomMethodsOptions &options, QWidget *parent)
    : QDialog(parent), m_project(isProject), m_methods(methods), m_options(options)
{
    setObjectName(QStringLiteral("CustomMethodsForm"));
    setWindowTitle(isProject ? QStringLiteral("Application Custom Methods")
                             : QStringLiteral("Form Custom Methods"));
    m_list = new QTreeWidget(this);
    m_list->setAccessibleName(QStringLiteral("Custom methods"));
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Actions")});
    m_list->setColumnWidth(0, 300);
    m_list->setColumnWidth(1, 140);
    m_list->setRootIsDecorated(false);
    m_list->setItemsExpandable(false);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Drag and drop only reorders rows inside this list. The rowsInserted handler below then
    // brings the group into the same order.
    m_list->setDragDropMode(QAbstractItemView::InternalMove);
    m_list->setDefaultDropAction(Qt::MoveAction);

    m_name = new QLineEdit(this);
    m_name->setAccessibleName(QStringLiteral("Method Name"));
    auto *nameLabel = new QLabel(QStringLiteral("Method Name:"), this);
    nameLabel->setBuddy(m_name);
    m_actions = button(QStringLiteral("Actions..."), this);
    m_add = button(QStringLiteral("Add"), this);
    m_delete = button(QStringLiteral("Delete..."), this);
    m_clear = button(QStringLiteral("Clear..."), this);
    m_up = button(QStringLiteral("Up"), this);
    m_down = button(QStringLiteral("Down"), this);
    m_close = button(QStringLiteral("&Close"), this);

    auto *side = new QVBoxLayout;
    for (QPushButton *b : {m_actions, m_add, m_delete, m_clear, m_up, m_down})
        side->addWidget(b);
    side->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(m_list, 1);
    top->addLayout(side);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(m_name, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(nameRow);
    layout->addLayout(bottom);
    resize(580, 360);

    // m_loading keeps rowsInserted from calling syncOrder for every row appended here. Each
    // method's opening name is recorded under its address.
    m_loading = true;
    for (TAuActions &method : m_methods.ActionsGroup) {
        m_stored.insert(&method, method.StringParam);
        appendItem(method);
    }
    m_loading = false;
    // The change handlers are not connected yet, so selecting the first row does nothing by
    // itself, and loadEditors is called directly.
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    loadEditors();

    // m_nameItem still points at the row being left, so in script syntax its pending name is
    // checked first. A failed check only reverts that name and does not stop the switch.
    // loadEditors then moves m_nameItem to the new row.
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this] {
        if (m_loading)
            return;
        if (m_options.syntax == apstScript)
            NameValidate();
        loadEditors();
    });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { ActionsClick(); });
    // A drop removes rows and inserts them again. Once they are inserted, the group is reordered
    // to match. Add, delete and move set m_loading and do their own syncing.
    connect(m_list->model(), &QAbstractItemModel::rowsInserted, this, [this] {
        if (!m_loading)
            syncOrder();
    });
    connect(m_name, &QLineEdit::textEdited, this, &TCustomMethodsForm::NameEdited);
    connect(m_name, &QLineEdit::editingFinished, this, [this] {
        if (m_options.syntax == apstScript)
            NameValidate();
    });
    connect(m_actions, &QPushButton::clicked, this, &TCustomMethodsForm::ActionsClick);
    connect(m_add, &QPushButton::clicked, this, &TCustomMethodsForm::AddClick);
    connect(m_delete, &QPushButton::clicked, this, &TCustomMethodsForm::DeleteClick);
    connect(m_clear, &QPushButton::clicked, this, &TCustomMethodsForm::ClearClick);
    connect(m_up, &QPushButton::clicked, this, [this] { MoveClick(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { MoveClick(1); });
    connect(m_close, &QPushButton::clicked, this, &TCustomMethodsForm::CloseClick);

    // Keyboard shortcuts on the list and name box call add, delete and move by a step.
    AddNameListKeys(
        this, m_list, m_name, [this] { AddClick(); }, [this] { DeleteClick(); },
        [this](int step) { MoveClick(step); });
}

TAuActions *TCustomMethodsForm::methodOf(QTreeWidgetItem *item) const
{
    // Reads back the address appendItem stored in column 0 under UserRole. A null item gives null.
    return item ? reinterpret_cast<TAuActions *>(item->data(0, Qt::UserRole).value<quintptr>())
                : nullptr;
}

QTreeWidgetItem *TCustomMethodsForm::appendItem(TAuActions &method)
{
    auto *item = new QTreeWidgetItem;
    // Rows can be dragged but are not drop targets, so a drop lands between rows and never makes a
    // child row.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled);
    item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(&method)));
    m_list->addTopLevelItem(item);
    refreshItem(item);
    return item;
}

void TCustomMethodsForm::refreshItem(QTreeWidgetItem *item)
{
    const TAuActions &m = *methodOf(item);
    item->setText(0, m.StringParam);
    // "[None]" when the method has no actions, otherwise "[Actions]".
    item->setText(1, m.Actions.isEmpty() ? QStringLiteral("[None]") : QStringLiteral("[Actions]"));
}

void TCustomMethodsForm::loadEditors()
{
    // m_nameItem is the row whose name the box shows, and NameEdited and NameValidate work on it.
    // With no current row, every editor except Add and Clear is disabled.
    m_nameItem = m_list->currentItem();
    TAuActions *m = methodOf(m_nameItem);
    for (QWidget *w : {static_cast<QWidget *>(m_name), static_cast<QWidget *>(m_actions),
                       static_cast<QWidget *>(m_delete), static_cast<QWidget *>(m_up),
                       static_cast<QWidget *>(m_down)})
        w->setEnabled(m);
    m_name->setText(m ? m->StringParam : QString());
    // Text set by code is marked unmodified, so NameValidate ignores it until the user types.
    m_name->setModified(false);
}

bool TCustomMethodsForm::nameTaken(const QString &name, const TAuActions *except) const
{
    // except leaves one method out, so a method never clashes with itself. Names are compared with
    // SameName under the current syntax.
    for (const TAuActions &m : m_methods.ActionsGroup)
        if (&m != except && SameName(m.StringParam, name, m_options.syntax))
            return true;
    return false;
}

void TCustomMethodsForm::NameEdited(const QString &text)
{
    // Script syntax waits for NameValidate. Other syntaxes store the trimmed text at once, without
    // checks; blank and repeated names are caught only by CloseClick.
    if (m_options.syntax == apstScript)
        return;
    if (TAuActions *m = methodOf(m_nameItem)) {
        m->StringParam = text.trimmed();
        refreshItem(m_nameItem);
        m_changed = true;
    }
}

bool TCustomMethodsForm::NameValidate()
{
    TAuActions *m = methodOf(m_nameItem);
    // Returns true when there is nothing to check: a nested call, no row, or a name the user has
    // not changed.
    if (m_validating || !m || !m_name->isModified())
        return true;
    // The message box below takes focus from the name box, and the editingFinished that follows
    // can call back in here. m_validating makes that nested call return at once.
    m_validating = true;
    const QString text = m_name->text();
    QString problem;
    if (!IsValidIdentifier(text))
        problem = QStringLiteral("Invalid method name ") + quoted(text) + QLatin1Char('.');
    else if (nameTaken(text, m))
        problem =
            QStringLiteral("A method named ") + quoted(text) + QStringLiteral(" already exists.");
    // The flag is cleared before any message box, so a nested call finds nothing pending.
    m_name->setModified(false);
    if (!problem.isEmpty()) {
        platform::ShowMessage(problem, QStringLiteral("Method Name"),
                              platform::MessageIcon::Information);
        // A rejected name reverts to the method's current name, and the false result stops callers
        // such as AddClick and CloseClick.
        m_name->setText(m->StringParam);
        m_name->setModified(false);
    } else if (m->StringParam != text) {
        m->StringParam = text;
        refreshItem(m_nameItem);
        m_changed = true;
    }
    m_validating = false;
    return problem.isEmpty();
}

void TCustomMethodsForm::syncOrder()
{
    // Moves the method shown at position i to index i of the group. Positions before i already
    // match, so each move settles one place. Example: list B,A,C and group A,B,C; at i=0 B is
    // found at 1 and moved to 0, and the rest already match. A row whose method is not found is
    // skipped.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const int at = m_methods.ActionsGroup.indexOf(methodOf(m_list->topLevelItem(i)));
        if (at != i && at >= 0)
            m_methods.ActionsGroup.move(std::size_t(at), std::size_t(i));
    }
    m_changed = true;
}

void TCustomMethodsForm::AddClick()
{
    // In script syntax an invalid pending name blocks the add.
    if (m_options.syntax == apstScript && !NameValidate())
        return;
    const QString stem = m_project ? QStringLiteral("AppMethod") : QStringLiteral("Method");
    QString name;
    // Script names ignore case: a number is free only if no name differs in case alone.
    for (int n = 1; name.isEmpty(); ++n)
        if (!nameTaken(stem + QString::number(n), nullptr))
            name = stem + QString::number(n);
    TAuActions &method = m_methods.ActionsGroup.append();
    method.StringParam = name;
    // The method is already last in the group, so the insert needs no syncOrder. Selecting the row
    // afterwards fires the change handler, which loads it into the editors.
    m_loading = true;
    QTreeWidgetItem *item = appendItem(method);
    m_loading = false;
    m_list->setCurrentItem(item);
    m_list->scrollToItem(item);
    m_changed = true;
}

QList<QPair<QString, QList<NameUse>>>
TCustomMethodsForm::usesOfStored(const QList<TAuActions *> &methods) const
{
    // Pairs each given method's quoted opening name with the uses found for that name. Methods
    // added in this session (not in m_stored) and names with no uses are left out. The result is
    // empty when no lookup is set.
    QList<QPair<QString, QList<NameUse>>> used;
    if (!m_options.usesOf)
        return used;
    for (TAuActions *m : methods)
        if (const auto stored = m_stored.constFind(m); stored != m_stored.cend())
            if (QList<NameUse> uses = m_options.usesOf(*stored); !uses.isEmpty())
                used.append({quoted(*stored), uses});
    return used;
}

void TCustomMethodsForm::DeleteClick()
{
    QTreeWidgetItem *item = m_list->currentItem();
    TAuActions *m = methodOf(item);
    if (!m)
        return;
    QString question = QStringLiteral("Delete the selected method?");
    // When actions still call the method by its opening name, the question lists those calls
    // before asking.
    if (const auto used = usesOfStored({m}); !used.isEmpty())
        question = UsesQuestionText(QStringLiteral("The method is called by these actions:"), used,
                                    question);
    if (!ask(question, QStringLiteral("Confirm")))
        return;
    // The position is taken before the row is freed, so the row that moves into that place can be
    // selected afterwards.
    const int index = m_list->indexOfTopLevelItem(item);
    // m_loading keeps the change handler from validating or loading the row that is being freed.
    m_loading = true;
    delete item;
    m_loading = false;
    m_stored.remove(m);
    m_methods.ActionsGroup.take(std::size_t(m_methods.ActionsGroup.indexOf(m)));
    const int count = m_list->topLevelItemCount();
    // Selects the row that now holds the deleted row's position, or the last row. Example:
    // deleting the third of three rows leaves 2, and row min(2, 1) = 1 is selected.
    m_list->setCurrentItem(count ? m_list->topLevelItem(std::min(index, count - 1)) : nullptr);
    // Called directly because setCurrentItem may not emit a change, for instance when no rows are
    // left.
    loadEditors();
    m_changed = true;
}

void TCustomMethodsForm::ClearClick()
{
    // An empty group asks nothing.
    if (m_methods.ActionsGroup.isEmpty())
        return;
    QList<TAuActions *> all;
    for (TAuActions &m : m_methods.ActionsGroup)
        all << &m;
    QString question = QStringLiteral("Delete all the method?");
    if (const auto used = usesOfStored(all); !used.isEmpty())
        question = UsesQuestionText(QStringLiteral("These methods are called by actions:"), used,
                                    question);
    if (!ask(question, QStringLiteral("Confirm")))
        return;
    // The tree is emptied under m_loading, so its change signals leave the group alone while it is
    // still being cleared.
    m_loading = true;
    m_list->clear();
    m_loading = false;
    m_stored.clear();
    m_methods.clear();
    loadEditors();
    m_changed = true;
}

void TCustomMethodsForm::MoveClick(int by)
{
    QTreeWidgetItem *item = m_list->currentItem();
    if (!item)
        return;
    const int from = m_list->indexOfTopLevelItem(item);
    const int to = from + by;
    // A move past either end does nothing, e.g. Up on the first row gives to = -1.
    if (to < 0 || to >= m_list->topLevelItemCount())
        return;
    // The take and insert run under m_loading, so neither the change handler nor rowsInserted acts
    // halfway through. The same item comes back, so m_nameItem is set to it again and the order is
    // synced once.
    m_loading = true;
    m_list->takeTopLevelItem(from);
    m_list->insertTopLevelItem(to, item);
    m_list->setCurrentItem(item);
    m_loading = false;
    m_nameItem = item;
    syncOrder();
}

void TCustomMethodsForm::ActionsClick()
{
    // In script syntax an invalid pending name stops the action editor from opening.
    if (m_options.syntax == apstScript && !NameValidate())
        return;
    QTreeWidgetItem *item = m_list->currentItem();
    TAuActions *m = methodOf(item);
    if (!m)
        return;
    // The editor is captioned with the method's name, and the row is refreshed only when it
    // reports a change.
    if (openActions(m_options.editActions, this, *m, m->StringParam, m_project)) {
        refreshItem(item);
        m_changed = true;
    }
}

bool TCustomMethodsForm::CloseClick()
{
    // m_closing makes any call that arrives while accept is running return false at once.
    if (m_closing)
        return false;
    if (m_options.syntax == apstScript && !NameValidate())
        return false;
    const int count = m_list->topLevelItemCount();
    // Each row is checked for a blank name or a later row with the same name under SameName. A No
    // answer selects the offending row and keeps the dialog open. A repeated name is reported
    // once, at its first row.
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem *item = m_list->topLevelItem(i);
        const QString name = methodOf(item)->StringParam;
        QString question;
        if (name.trimmed().isEmpty()) {
            question = QStringLiteral("Invalid Custom Method Name, close, anyway?");
        } else {
            for (int j = i + 1; j < count && question.isEmpty(); ++j)
                if (SameName(methodOf(m_list->topLevelItem(j))->StringParam, name,
                             m_options.syntax))
                    question = QStringLiteral("Custom Method ") + quoted(name) +
                               QStringLiteral(" Redeclared, close, anyway?");
        }
        if (!question.isEmpty() && !ask(question, QStringLiteral("Close"))) {
            m_list->setCurrentItem(item);
            return false;
        }
    }
    // Methods whose current name no longer matches their opening name under SameName count as
    // renamed. Actions that call the old name are listed next to the new one.
    QList<TAuActions *> renamed;
    for (TAuActions &m : m_methods.ActionsGroup)
        if (const auto stored = m_stored.constFind(&m);
            stored != m_stored.cend() && !SameName(*stored, m.StringParam, m_options.syntax))
            renamed << &m;
    auto used = usesOfStored(renamed);
    if (!used.isEmpty()) {
        for (int i = 0; i < used.size(); ++i)
            used[i].first +=
                QStringLiteral(" (now ") + quoted(renamed.at(i)->StringParam) + QLatin1Char(')');
        if (!ask(UsesQuestionText(QStringLiteral("Actions still call renamed methods by their old "
                                                 "names, and those calls will do nothing:"),
                                  used, QStringLiteral("Close anyway?")),
                 QStringLiteral("Close")))
            return false;
    }
    m_closing = true;
    // accept is the only way this dialog closes, so exec returns only after these checks.
    QDialog::accept();
    m_closing = false;
    return true;
}

void TCustomMethodsForm::reject()
{
    // The group is edited in place: every way out runs the close checks.
    CloseClick();
}

bool EditCustomMethods(QWidget *parent, bool isProject, TAuActionsGroup &group,
                       const CustomMethodsOptions &options)
{
    TCustomMethodsForm form(isProject, group, options, parent);
    form.exec();
    return form.changed();
}

bool EditCustomEvent(QWidget *parent, TAuActionsGroup &events, const QString &name,
                     bool projectList, const ActionsEditorHook &editActions)
{
    // Event names are fixed by the classes that raise them: compared exactly.
    for (TAuActions &event : events.ActionsGroup)
        if (event.StringParam == name)
            return openActions(editActions, parent, event, name, projectList);
    // No event has that exact name: nothing opens, and false is returned.
    return false;
}

} // namespace pw
