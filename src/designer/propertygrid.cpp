/*
 * Shows and edits the properties of whatever the project tree has selected: the project root, the
 * loaded page, or one object on that page. ShowProperties builds the rows and resets the model
 * with a GridTarget of pointers into the application state. The delegate paints colour swatches
 * and font previews and opens a combo, line-edit or ellipsis editor for each row. Edits come back
 * through setData, applyValue and validateAndApply, which check the value, write it with
 * SetGridRowValue, update the live surface in applyEffects and push a PropertyCommand. Project
 * edits go on the grid's own undo stack and page or object edits go on the surface's stack, and
 * the shared undo group switches between them as the selection moves. Commands find their target
 * again through targetFor on every undo and redo, and list editors are recorded as before/after
 * snapshots.
 */
#include "designer/propertygrid.h"

#include "common/graphics.h"
#include "common/identifier.h"
#include "common/namedcolors.h"
#include "designer/editform.h"
#include "designer/mainform.h"
#include "designer/undocommands.h"
#include "host/autorunform.h"
#include "host/objectfactory.h"
#include "model/appstate.h"
#include "model/projectops.h"
#include "objects/props/connectionprops.h"
#include "objects/props/dbprops.h"
#include "objects/props/objectcodec.h"
#include "objects/widgets/control.h"
#include "platform/messagebox.h"
#include "storage/pageblock.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QShortcut>
#include <QToolButton>
#include <QTreeWidget>
#include <QUndoGroup>
#include <QUndoStack>

namespace pw {

namespace {

// The three kinds of target the grid can show: the project, the loaded page, or an object on that
// page. They are stored in m_kind and passed to targetFor, so their values must match the checks
// made there.
constexpr int kProject = 0;
constexpr int kPage = 1;
constexpr int kObject = 2;

// Shows an information box; the caption defaults to "Information" unless a caller such as
// checkName supplies its own.
void inform(const QString &text, const QString &caption = QStringLiteral("Information"))
{
    platform::ShowMessage(text, caption, platform::MessageIcon::Information);
}

// Wraps text in double quotes for messages, so abc becomes "abc" and an empty name still shows as
// "".
QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Rows bound to an object's or a page's name. They are not applied while typing but only when the
// cell is left, and checkName validates them.
bool isNameRow(const GridRow &row)
{
    return row.binding == QLatin1String("@name") || row.binding == QLatin1String("@formname");
}

// A dialog row counts as a colour when its name ends in "Color" or its binding contains "color" in
// any case. paint draws a swatch for these rows and openDialog opens a colour picker.
bool isColorRow(const GridRow &row)
{
    return row.editor == RowEditor::Dialog &&
           (row.name.endsWith(QLatin1String("Color")) ||
            row.binding.contains(QLatin1String("color"), Qt::CaseInsensitive));
}

// A dialog row counts as a font when its display name ends in "Font". paint previews the font in
// the cell and openDialog treats it as a font only by the value's type.
bool isFontRow(const GridRow &row)
{
    return row.editor == RowEditor::Dialog &&
           (row.name == QLatin1String("Font") || row.name.endsWith(QLatin1String("Font")));
}

// Picks a standard style icon for the first row of a section. Any section without a case returns a
// null icon, and paint then draws nothing before the name.
QIcon sectionIcon(RowSection section)
{
    QStyle *s = QApplication::style();
    switch (section) {
    case RowSection::Actions:
    case RowSection::CustomEvents:
        return s->standardIcon(QStyle::SP_MediaPlay);
    case RowSection::Location:
        return s->standardIcon(QStyle::SP_TitleBarNormalButton);
    case RowSection::Alpha:
    case RowSection::FontEffect:
        return s->standardIcon(QStyle::SP_DesktopIcon);
    case RowSection::Variables:
        return s->standardIcon(QStyle::SP_FileDialogDetailedView);
    case RowSection::Security:
        return s->standardIcon(QStyle::SP_MessageBoxWarning);
    case RowSection::Web:
        return s->standardIcon(QStyle::SP_DriveNetIcon);
    case RowSection::Database:
        return s->standardIcon(QStyle::SP_DriveHDIcon);
    case RowSection::Align:
        return s->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    case RowSection::Cursor:
        return s->standardIcon(QStyle::SP_ArrowRight);
    case RowSection::MenuBar:
        return s->standardIcon(QStyle::SP_TitleBarMenuButton);
    default:
        return {};
    }
}

// Walks the tree depth-first, testing each child before descending into it. Names are therefore
// appended in pre-order, and the parent passed in is never tested itself.
void collectNames(const TAuObject &parent, const std::function<bool(const TAuObject &)> &take,
                  QStringList &out)
{
    for (const TAuObject &child : parent.Objects) {
        if (take(child))
            out << child.ObjectName;
        collectNames(child, take, out);
    }
}

// Depth-first search that returns the first object in pre-order with the given name, not counting
// the starting object. The pointer refers into the page's tree and stays valid only while that
// tree is unchanged.
const TAuObject *findOnPage(const TAuObject &parent, const QString &name)
{
    for (const TAuObject &child : parent.Objects) {
        if (child.ObjectName == name)
            return &child;
        if (const TAuObject *o = findOnPage(child, name))
            return o;
    }
    return nullptr;
}

// A value cell with an ellipsis button.
class DialogCell : public QWidget
{
public:
    // Builds a read-only frameless text showing the row's summary, with a "..." button beside it.
    // A click calls openDialog with the row number captured at creation. The grid is the
    // connection's context, so the connection ends when the grid is destroyed.
    DialogCell(QWidget *parent, TPropertyGrid &grid, int row) : QWidget(parent)
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        m_text = new QLineEdit(this);
        m_text->setReadOnly(true);
        m_text->setFrame(false);
        auto *button = new QToolButton(this);
        button->setText(QStringLiteral("..."));
        button->setObjectName(QStringLiteral("EllipsisButton"));
        layout->addWidget(m_text, 1);
        layout->addWidget(button);
        // Sends focus given to the cell on to its text, so the view's focus handling lands on the
        // visible field.
        setFocusProxy(m_text);
        QObject::connect(button, &QToolButton::clicked, &grid,
                         [&grid, row] { grid.openDialog(row); });
    }
    // Filled by setEditorData with the row's cached text; the cell itself never writes a value
    // back.
    void setText(const QString &text) { m_text->setText(text); }

private:
    QLineEdit *m_text;
};

} // namespace

// What another editor changes in the page itself (its variables, methods,
// events, menus and status bar, its own action lists): the page block before
// and after, of which only those parts are put back.
class PageFieldsCommand : public QUndoCommand
{
public:
    // The two QByteArrays are whole page blocks produced by pageBlock, taken before and after the
    // editor ran.
    PageFieldsCommand(TPropertyGrid &grid, const QString &text, QByteArray before, QByteArray after)
        : QUndoCommand(text), m_grid(grid), m_before(std::move(before)), m_after(std::move(after))
    {}
    void undo() override { set(m_before); }
    // QUndoStack::push calls redo at once, but the editor has already made the change, so that
    // first call only clears m_applied. Later redos restore the after-block.
    void redo() override
    {
        if (m_applied) {
            m_applied = false;
            return;
        }
        set(m_after);
    }

private:
    // Finds the loaded page again through targetFor, because the page in the host may differ from
    // the one the command was made for. If no page is loaded or the block does not decode, nothing
    // is restored.
    void set(const QByteArray &bytes)
    {
        GridTarget t;
        if (!m_grid.targetFor(kPage, {}, t))
            return;
        // Decodes into a scratch page and moves across only the listed fields, so geometry and
        // objects changed by other commands stay untouched.
        TPageData copy;
        InStream in(bytes);
        if (!ReadPageBlock(in, copy, DefaultStorageContext()))
            return;
        TPageData &p = *t.page;
        p.Variables = std::move(copy.Variables);
        p.CustomMethods = std::move(copy.CustomMethods);
        p.CustomEvents = std::move(copy.CustomEvents);
        p.MainMenu = std::move(copy.MainMenu);
        p.StatusPanels = std::move(copy.StatusPanels);
        p.OnShowActions = std::move(copy.OnShowActions);
        p.OnCloseActions = std::move(copy.OnCloseActions);
        // For the page's panel object only its popup menu and event lists are taken. eventLists
        // gives pointers to each list, and they are paired by position up to the target's count.
        if (p.PanelObject && copy.PanelObject) {
            TAuObject &to = *p.PanelObject;
            TAuObject &from = *copy.PanelObject;
            to.PopupMenu = std::move(from.PopupMenu);
            auto target = to.eventLists();
            auto source = from.eventLists();
            for (std::size_t i = 0; i < target.size(); ++i)
                *target[i] = std::move(*source[i]);
        }
        // Marks the page edited, redraws the surface and refreshes the grid's texts so that list
        // summaries match what was restored.
        m_grid.mainForm().SetEditChanged(true);
        if (TEditForm *surface = m_grid.mainForm().editForm())
            surface->UpdateForm();
        m_grid.refreshValues();
    }

    TPropertyGrid &m_grid;
    QByteArray m_before;
    QByteArray m_after;
    // True only until the first redo, which is the one issued by push.
    bool m_applied = true;
};

// Serialises the page with WritePageBlock into a byte array. Callers compare two such blocks to
// learn whether an editor really changed anything.
QByteArray pageBlock(const TPageData &page)
{
    QByteArray block;
    OutStream out(&block);
    WritePageBlock(out, page, DefaultStorageContext());
    out.flush();
    return block;
}

// Runs the menu editor when the binding is "@menubar" and the status-bar editor otherwise, on the
// loaded page. Returns false when no page is loaded or the dialog reports no change.
bool TPropertyGrid::editPageList(const QString &binding)
{
    GridTarget t;
    if (!targetFor(kPage, {}, t))
        return false;
    const QByteArray before = pageBlock(*t.page);
    DesignerDialogs &d = m_main.dialogs();
    const bool changed = binding == QLatin1String("@menubar")
                             ? d.editMenu(this, t.page->MainMenu, QString())
                             : d.editStatusBar(this, *t.page, QString());
    if (!changed)
        return false;
    TEditForm *surface = m_main.editForm();
    QByteArray after = pageBlock(*t.page);
    // An undo command is pushed only when a surface stack exists and the bytes differ, while the
    // page is still marked changed and redrawn whenever the dialog reported a change.
    if (surface && surface->undoStack() && after != before)
        surface->undoStack()->push(new PageFieldsCommand(
            *this,
            binding == QLatin1String("@menubar") ? QStringLiteral("Change MenuBarItems")
                                                 : QStringLiteral("Change StatusBarPanels"),
            before, std::move(after)));
    m_main.SetEditChanged(true);
    if (surface)
        surface->UpdateForm();
    // Rebuilds the rows because list summaries shown in the grid may now differ.
    ShowProperties();
    return true;
}

// --- Model --------------------------------------------------------------------------

void PropertyGridModel::reset(QList<GridRow> rows, const GridTarget &target, bool web)
{
    // The reset drops every index and closes any editor in the view. m_texts is rebuilt as a cache
    // running parallel to m_rows, one display text per row.
    beginResetModel();
    m_rows = std::move(rows);
    m_target = target;
    m_web = web;
    m_texts.clear();
    for (const GridRow &r : std::as_const(m_rows))
        m_texts << GridRowText(r, m_target);
    endResetModel();
}

// Recomputes each row's text and signals only the value cells whose text changed. This keeps
// repaints small and leaves an open editor alone unless its own row changed.
void PropertyGridModel::refreshTexts()
{
    for (int i = 0; i < m_rows.size(); ++i) {
        const QString text = GridRowText(m_rows[i], m_target);
        if (text != m_texts[i]) {
            m_texts[i] = text;
            emit dataChanged(index(i, 1), index(i, 1));
        }
    }
}

// Rows are greyed out only in web stand-alone projects and only when flagged webDisabled. An index
// outside the rows is never disabled.
bool PropertyGridModel::isDisabled(int row) const
{
    return m_web && row >= 0 && row < m_rows.size() && m_rows[row].webDisabled;
}

// A flat list: only the invisible root has children.
int PropertyGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int PropertyGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

// Column 0 shows the row name and column 1 the cached text, replaced by "Disabled" for
// web-disabled rows.
QVariant PropertyGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const GridRow &r = m_rows[index.row()];
    if (role == Qt::DisplayRole) {
        if (index.column() == 0)
            return r.name;
        if (isDisabled(index.row()))
            return QStringLiteral("Disabled");
        // The login password never shows in the clear.
        if (r.isPassword())
            return m_texts[index.row()].isEmpty() ? QString() : QStringLiteral("********");
        return m_texts[index.row()];
    }
    // The edit role returns the cached text unmasked. The delegate uses it to fill editors and to
    // test whether a combo really changed.
    if (role == Qt::EditRole && index.column() == 1)
        return m_texts[index.row()];
    return {};
}

QVariant PropertyGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return section == 0 ? QStringLiteral("Name") : QStringLiteral("Value");
    return {};
}

// A value cell is editable only when it is not disabled and GridRowBound reports the row bound to
// the current target. Name cells are never editable.
Qt::ItemFlags PropertyGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 1 && !isDisabled(index.row()) &&
        GridRowBound(m_rows[index.row()], m_target))
        f |= Qt::ItemIsEditable;
    return f;
}

// The model stores nothing itself. applyValue decides, and its result tells the view whether the
// edit took; texts update later through refreshTexts.
bool PropertyGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || index.column() != 1)
        return false;
    return m_grid.applyValue(index.row(), value);
}

// --- Delegate -----------------------------------------------------------------------

PropertyGridDelegate::PropertyGridDelegate(TPropertyGrid &grid)
    : QStyledItemDelegate(&grid), m_grid(grid)
{}

// Draws the name column, disabled cells, colour swatches and font previews itself. Any other value
// cell falls back to the default drawing.
void PropertyGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    const PropertyGridModel &model = m_grid.model();
    const GridRow &row = model.rows()[index.row()];
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    painter->save();
    const QRect r = option.rect;
    if (index.column() == 0) {
        // The section's first row carries its icon; the name starts 17 pixels in.
        QIcon icon = row.startsSection ? sectionIcon(row.section) : QIcon();
        // The very first row shows the icon of the tree node being inspected instead of a section
        // icon.
        if (index.row() == 0)
            if (QTreeWidgetItem *node = m_grid.mainForm().projectTree()->currentItem())
                icon = node->icon(0);
        // A selected name cell is filled with the palette's alternate base, not the usual
        // highlight.
        if (option.state & QStyle::State_Selected)
            painter->fillRect(r, option.palette.alternateBase());
        if (!icon.isNull())
            icon.paint(painter, QRect(r.left() + 1, r.top() + (r.height() - 14) / 2, 14, 14));
        QFont f = option.font;
        // The current row's name is bold and underlined. currentChanged repaints the viewport so
        // this marker follows the cursor.
        if (m_grid.currentIndex().row() == index.row()) {
            f.setBold(true);
            f.setUnderline(true);
        }
        painter->setFont(f);
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawText(r.adjusted(17, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, row.name);
        painter->restore();
        return;
    }
    // Web-disabled cells get a light grey fill and a bold silver "Disabled", whatever their value.
    if (model.isDisabled(index.row())) {
        painter->fillRect(r, QColor(0xF5, 0xF5, 0xF5));
        QFont f = option.font;
        f.setBold(true);
        painter->setFont(f);
        painter->setPen(QColor(0xC0, 0xC0, 0xC0));
        painter->drawText(r.adjusted(3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                          QStringLiteral("Disabled"));
        painter->restore();
        return;
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    // Draws a 14-pixel outlined box at the left and the text 20 pixels in. With clNone the box
    // stays empty; an invalid value draws no box, though the text stays 20 pixels in.
    if (isColorRow(row)) {
        const QVariant v = GridRowValue(row, model.target());
        if (v.isValid()) {
            const QRect swatch(r.left() + 2, r.top() + (r.height() - 14) / 2, 14, 14);
            const TColor c = v.toInt();
            if (c != clNone)
                painter->fillRect(swatch, ToQColor(c));
            painter->setPen(Qt::black);
            painter->drawRect(swatch.adjusted(0, 0, -1, -1));
        }
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawText(r.adjusted(20, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
        painter->restore();
        return;
    }
    if (isFontRow(row)) {
        const QVariant v = GridRowValue(row, model.target());
        if (v.canConvert<TFont>()) {
            const TFont font = v.value<TFont>();
            QFont f(font.Name);
            // QFont::pointSize gives -1 when the view's font is set in pixels, so 9 points is used
            // in that case.
            f.setPointSize(option.font.pointSize() > 0 ? option.font.pointSize() : 9);
            f.setBold(font.Style & TFont::fsBold);
            f.setItalic(font.Style & TFont::fsItalic);
            const QColor color = ToQColor(font.Color);
            const QColor back = option.palette.color(QPalette::Base);
            // A font colour as light (or as dark) as the grid gets a silver box.
            if ((color.lightness() > 127) == (back.lightness() > 127))
                painter->fillRect(r.adjusted(1, 1, -1, -1), QColor(0xC0, 0xC0, 0xC0));
            painter->setFont(f);
            painter->setPen(color);
            painter->drawText(r.adjusted(3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
            painter->restore();
            return;
        }
    }
    // The painter is restored before the base class paints, so it receives the state it was given.
    // A font row whose value is not a TFont ends up here too.
    painter->restore();
    QStyledItemDelegate::paint(painter, option, index);
}

// Rows are at least 18 pixels high, so a style hint of 16 becomes 18 and leaves room for the
// 14-pixel icons and swatches.
QSize PropertyGridDelegate::sizeHint(const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    s.setHeight(std::max(s.height(), 18));
    return s;
}

// Chooses the editor from row.editor: a fixed list of row.words, an editable list of names found
// at the moment of opening, the ellipsis cell, or a plain line edit.
QWidget *PropertyGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                            const QModelIndex &index) const
{
    const int rowIndex = index.row();
    const GridRow &row = m_grid.model().rows()[rowIndex];
    QWidget *editor = nullptr;
    switch (row.editor) {
    case RowEditor::Fixed: {
        auto *combo = new QComboBox(parent);
        combo->addItems(row.words);
        editor = combo;
        break;
    }
    case RowEditor::Dynamic: {
        auto *combo = new QComboBox(parent);
        combo->setEditable(true);
        // dynamicNames may show an information box, for example when the data set a field list
        // depends on is missing, and then the list is empty.
        combo->addItems(m_grid.dynamicNames(rowIndex));
        editor = combo;
        break;
    }
    case RowEditor::Dialog:
        editor = new DialogCell(parent, m_grid, rowIndex);
        break;
    default: {
        auto *edit = new QLineEdit(parent);
        edit->setFrame(false);
        if (row.isPassword())
            edit->setEchoMode(QLineEdit::Password);
        // Typed text is applied as typed; names and numbers when the cell is left.
        if (row.editor == RowEditor::Text && !isNameRow(row)) {
            // Each keystroke goes through applyValue with fromTyping set, so each one pushes a
            // mergeable command. PropertyCommand::mergeWith folds these into one undo step.
            TPropertyGrid *grid = &m_grid;
            connect(edit, &QLineEdit::textEdited, grid, [grid, rowIndex](const QString &text) {
                grid->applyValue(rowIndex, text, true);
            });
        }
        editor = edit;
    }
    }
    // Recording the editor lets commitPending flush it, and keeps the undo group's index signal
    // from refreshing values under the open cell.
    m_grid.setEditorOpen(editor);
    return editor;
}

// A fixed combo selects the matching word, or nothing when findText returns -1; an editable combo
// takes the text as typed.
void PropertyGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const GridRow &row = m_grid.model().rows()[index.row()];
    const QString text = index.data(Qt::EditRole).toString();
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        const int i = combo->findText(text);
        if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->setCurrentIndex(i);
    } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        // The line edit is rewritten only when its text differs, so a refresh that arrives while
        // typing leaves the typed text and caret alone. A password row is given the stored value
        // rather than the cached text.
        if (edit->text() != text)
            edit->setText(row.isPassword() ? GridRowValue(row, m_grid.model().target()).toString()
                                           : text);
    } else if (auto *cell = dynamic_cast<DialogCell *>(editor)) {
        cell->setText(text);
    }
}

// A combo commits only when its text differs from the cell's current text. The ellipsis cell
// commits nothing, because its dialog applies the value itself.
void PropertyGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                        const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        if (combo->currentText() != index.data(Qt::EditRole).toString())
            model->setData(index, combo->currentText(), Qt::EditRole);
    } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        const GridRow &row = m_grid.model().rows()[index.row()];
        // Typed text went in as typed; names and numbers are checked here.
        if (row.editor != RowEditor::Text || isNameRow(row))
            model->setData(index, edit->text(), Qt::EditRole);
    }
}

// --- Grid ---------------------------------------------------------------------------

TPropertyGrid::TPropertyGrid(TMainForm &main, QWidget *parent)
    : QTreeView(parent), m_main(main), m_model(*this), m_delegate(*this)
{
    // The model and delegate are members, so the grid owns them and they live exactly as long as
    // it does.
    setObjectName(QStringLiteral("ValueListEditor1"));
    setModel(&m_model);
    setItemDelegate(&m_delegate);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Typing letters is not an edit trigger. A plain keystroke therefore reaches keyboardSearch
    // and jumps between rows, while F2, Enter, a double-click or a second click opens the editor.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed);
    header()->setStretchLastSection(true);
    // The name column starts 130 pixels wide and the value column takes the rest.
    header()->resizeSection(0, 130);
    // Project-level edits get their own stack, separate from the page's. It joins the surface's
    // undo group so the shared Undo and Redo follow whichever stack is active.
    m_projectHistory = new QUndoStack(this);
    // The group is taken once here. If there is no edit form yet, the project stack never joins a
    // group and ShowProperties makes no switches.
    m_group = main.editForm() ? main.editForm()->undoGroup() : nullptr;
    if (QUndoGroup *group = m_group) {
        group->addStack(m_projectHistory);
        // New and Open start without history, the project's included.
        connect(group, &QUndoGroup::activeStackChanged, this, [this](QUndoStack *stack) {
            // A null active stack is taken as the start of a New or Open, and the project history
            // is cleared then.
            if (!stack)
                m_projectHistory->clear();
        });
        connect(group, &QUndoGroup::indexChanged, this, [this] {
            // Any undo or redo in the group updates the shown values, except while an editor is
            // open, where a refresh would overwrite the cell being edited.
            if (!m_editor)
                refreshValues();
        });
    }
    // Edits of the surface move the tree's selection with its signals held
    // back; the grid follows the selection itself.
    connect(main.m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { ShowProperties(); });
    // F11 puts the keyboard on the grid's current row.
    auto *focus = new QShortcut(QKeySequence(Qt::Key_F11), &main);
    connect(focus, &QShortcut::activated, this, [this] {
        setFocus(Qt::ShortcutFocusReason);
        // With no current row, F11 lands on the first value cell.
        if (!currentIndex().isValid() && m_model.rowCount() > 0)
            setCurrentIndex(m_model.index(0, 1));
    });
}

TPropertyGrid::~TPropertyGrid()
{
    // The history leaves the group before the window's parts go.
    if (m_group)
        m_group->disconnect(this);
    delete m_projectHistory;
}

// Turns a kind and object path into live pointers, starting from an empty target so that unused
// levels stay null. The project always resolves. The page needs m_loadedPage to index Forms, and
// the object needs the path to resolve under the page's panel object. For example, with
// m_loadedPage at -1 a page request returns false with only project set.
bool TPropertyGrid::targetFor(int kind, const ObjectPath &path, GridTarget &out) const
{
    AppState &state = m_main.m_state;
    out = GridTarget{};
    out.project = &state.Project;
    if (kind == kProject)
        return true;
    if (m_main.m_loadedPage < 0 || m_main.m_loadedPage >= int(state.Project.Forms.size()))
        return false;
    out.form = &state.Project.Forms[std::size_t(m_main.m_loadedPage)];
    // The page's data comes from the host's open page, not from the form entry in the project.
    out.page = &m_main.m_host.page();
    if (kind == kPage)
        return true;
    out.object = out.page->PanelObject ? ObjectAt(*out.page->PanelObject, path) : nullptr;
    return out.object != nullptr;
}

// Rebuilds the rows from the current tree node. m_showing makes applyValue ignore anything
// committed while the model resets. The typed search prefix and the recorded editor are dropped
// here.
void TPropertyGrid::ShowProperties()
{
    m_showing = true;
    m_editor = nullptr;
    m_typed.clear();
    QTreeWidgetItem *node = m_main.m_tree->currentItem();
    QUndoGroup *group = m_main.editForm() ? m_main.editForm()->undoGroup() : nullptr;
    const bool web = m_main.m_state.Project.ApplicationType == atWebStandAlone;
    GridTarget target;
    QList<GridRow> rows;
    // Selecting the root remembers the page's active stack and activates the project history. Any
    // other node puts the remembered page stack back.
    if (node && node == m_main.rootNode()) {
        m_kind = kProject;
        targetFor(kProject, {}, target);
        rows = ProjectGridRows(m_main.m_state.Project);
        if (group && group->activeStack() != m_projectHistory) {
            m_pageHistory = group->activeStack();
            group->setActiveStack(m_projectHistory);
        }
    } else if (node) {
        if (group && group->activeStack() == m_projectHistory && m_pageHistory)
            group->setActiveStack(m_pageHistory);
        TAuObject *object = m_main.objectOf(node);
        if (object && targetFor(kPage, {}, target) && target.page->PanelObject) {
            m_kind = kObject;
            // The path is kept so that commands and refreshValues can find the same object again
            // after its pointer changes.
            m_path = PathOf(*target.page->PanelObject, *object);
            target.object = object;
            rows = ObjectGridRows(*object, web);
        } else if (m_main.pageIndexOf(node) == m_main.m_loadedPage &&
                   targetFor(kPage, {}, target)) {
            m_kind = kPage;
            // A page node counts only when it is the page loaded in the host. Any other node
            // leaves the grid empty, with a target that may be only partly filled.
            rows = PageGridRows(*target.page, web);
        }
    }
    // rows may be empty here, which clears the grid.
    m_model.reset(rows, target, web);
    m_showing = false;
}

// If the target no longer resolves, or the path now leads to a different object, the whole grid is
// rebuilt. Otherwise only the pointers and changed texts are updated.
void TPropertyGrid::refreshValues()
{
    GridTarget fresh;
    if (!targetFor(m_kind, m_path, fresh) ||
        (m_kind == kObject && fresh.object != m_model.target().object)) {
        ShowProperties();
        return;
    }
    m_model.target() = fresh;
    m_model.refreshTexts();
    // Repaints even when no text changed, because swatches and font previews read live values.
    viewport()->update();
}

// Pushes an open editor's value through setModelData before closing it. Returns false if that
// value was refused, so the caller can stop what it was doing.
bool TPropertyGrid::commitPending()
{
    m_failed = false;
    if (QWidget *editor = m_editor) {
        m_committing = true;
        // Committing must come before closing, since closing would throw the typed text away.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
        m_committing = false;
        m_editor = nullptr;
    }
    return !m_failed;
}

void TPropertyGrid::refuse()
{
    // Inside a commit the refusal cancels the command that asked for it.
    m_failed = true;
    if (m_committing)
        m_main.UpDateValueEditOk = false;
    // Refreshing the cached texts puts the old value back into the cell.
    m_model.refreshTexts();
}

// Returns the first row with that exact display name, or -1, for example when the row belongs to
// another kind of target.
int TPropertyGrid::rowNamed(const QString &name) const
{
    const QList<GridRow> &rows = m_model.rows();
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].name == name)
            return i;
    return -1;
}

// Returns what the cell shows, so "Disabled" or the password mask comes back as shown, and an
// empty string for a missing row.
QString TPropertyGrid::cellText(const QString &name) const
{
    const int row = rowNamed(name);
    return row < 0 ? QString() : m_model.data(m_model.index(row, 1), Qt::DisplayRole).toString();
}

bool TPropertyGrid::applyValue(int row, const QVariant &value, bool fromTyping)
{
    // Edits are ignored while ShowProperties resets the model, for rows outside the list, and for
    // web-disabled rows.
    if (m_showing || row < 0 || row >= m_model.rows().size() || m_model.isDisabled(row))
        return false;
    return validateAndApply(row, value, fromTyping);
}

// Checks a new name before it is applied. In script projects it must be a valid identifier;
// otherwise it only has to be non-blank. The checks differ for a page name and an object name.
bool TPropertyGrid::checkName(const GridRow &row, const QString &name)
{
    const TAutoRunProject &project = m_main.m_state.Project;
    const bool scripts = project.AppScriptType == apstScript;
    const bool page = row.binding == QLatin1String("@formname");
    const QString current = GridRowValue(row, m_model.target()).toString();
    const QString caption = page ? QStringLiteral("Form Name") : QStringLiteral("Object Name");
    const QString invalid =
        page ? QStringLiteral("Invalid form name ") : QStringLiteral("Invalid object name ");
    if (scripts ? !IsValidIdentifier(name) : name.trimmed().isEmpty()) {
        inform(invalid + quoted(name) + QLatin1Char('.'), caption);
        return false;
    }
    // A script project may change only the case of the current name, for example button1 to
    // Button1, without a uniqueness check.
    if (scripts && name.compare(current, Qt::CaseInsensitive) == 0)
        return true;
    bool used = false;
    if (page) {
        // A form name must differ from every other form's name under the project's script-type
        // comparison, and the form being renamed is skipped.
        for (const TFormData &f : project.Forms)
            used = used || (&f != m_model.target().form &&
                            SameName(f.FormName, name, project.AppScriptType));
        if (used) {
            inform(QStringLiteral("The project already contains a form named ") + quoted(name) +
                       QLatin1Char('.'),
                   caption);
            return false;
        }
        return true;
    }
    TAuObject *object = m_model.target().object;
    TAuObject *root = m_model.target().page ? m_model.target().page->PanelObject.get() : nullptr;
    if (scripts) {
        // In script projects an object name must be unused on the whole page; otherwise it only
        // has to differ from its siblings, compared exactly. An object without a parent on the
        // page gets no uniqueness check.
        used = root && NameUsedOnPage(*root, name);
    } else if (TAuObject *parent = root ? ParentOf(*root, *object) : nullptr) {
        // Without scripts objects are found by their container's names.
        for (const TAuObject &sibling : parent->Objects)
            used = used || (&sibling != object && sibling.ObjectName == name);
    }
    if (used) {
        inform(QStringLiteral("An object named ") + quoted(name) +
                   QStringLiteral(" already exists."),
               caption);
        return false;
    }
    return true;
}

bool TPropertyGrid::validateAndApply(int rowIndex, const QVariant &value, bool fromTyping)
{
    // The row is copied so it stays valid even if the model's rows are replaced during the apply.
    const GridRow row = m_model.rows()[rowIndex];
    GridTarget &target = m_model.target();
    const QVariant before = GridRowValue(row, target);
    QVariant after = value;
    if (isNameRow(row)) {
        const QString name = value.toString();
        // An unchanged name is accepted with no check and no command.
        if (name == before.toString())
            return true;
        if (!checkName(row, name)) {
            // A refused name restores the cell's text but does not go through refuse(), so a
            // surrounding commit is not marked as cancelled.
            m_model.refreshTexts();
            return false;
        }
    } else if (row.editor == RowEditor::Number) {
        qint64 n = 0;
        if (!ParseGridInt(value.toString(), n)) {
            inform(quoted(value.toString()) + QStringLiteral(" is not a valid value."));
            refuse();
            return false;
        }
        // Out-of-range numbers are clamped rather than refused. With max 100, typing 250 stores
        // 100.
        if (n > row.max)
            n = row.max;
        if (n < row.min)
            n = row.min;
        after = int(n);
        // If the clamped number equals the stored one, nothing is pushed. The explicit dataChanged
        // redraws the cell, whose cached text did not change, so a typed 250 shows 100 again.
        if (before.isValid() && before.toLongLong() == n) {
            m_model.refreshTexts();
            emit m_model.dataChanged(m_model.index(rowIndex, 1), m_model.index(rowIndex, 1));
            return true;
        }
    } else if (row.editor == RowEditor::Float) {
        double d = 0;
        if (!ParseGridFloat(value.toString(), d)) {
            inform(quoted(value.toString()) + QStringLiteral(" is not a float value."));
            refuse();
            return false;
        }
        after = d;
    } else if (row.editor == RowEditor::Fixed && !row.words.contains(value.toString())) {
        // Text that is not one of row.words is dropped without a message, and the cell keeps its
        // old value.
        return false; // an unmatched word changes nothing
    }
    // Equal values push no command, so the undo history only records real changes.
    if (before == after)
        return true;
    // The geometry is taken before writing, because a location or alignment change can move the
    // object. The command needs both rectangles to restore it.
    const QRect rect = objectRect();
    if (!SetGridRowValue(row, target, after))
        return false;
    // The live control is updated before the command is pushed, since push's first redo does
    // nothing.
    applyEffects(row, target);
    push(row, before, after, rect, fromTyping);
    m_model.refreshTexts();
    return true;
}

// Uses the geometry stored in the model. For a page or project the rectangle is null and therefore
// invalid, so PropertyCommand::set skips restoring geometry.
QRect TPropertyGrid::objectRect() const
{
    const TAuObject *o = m_model.target().object;
    return o ? QRect(o->Left, o->Top, o->Width, o->Height) : QRect();
}

void TPropertyGrid::push(const GridRow &row, const QVariant &before, const QVariant &after,
                         const QRect &rectBefore, bool merge)
{
    // Project rows go on the grid's own history and page or object rows on the surface's stack.
    // Without a surface, page and object edits are not recorded at all.
    QUndoStack *stack = m_kind == kProject  ? m_projectHistory
                        : m_main.editForm() ? m_main.editForm()->undoStack()
                                            : nullptr;
    if (!stack)
        return;
    // objectRect is read again here, after applyEffects, so the command holds the geometry that
    // results from the change.
    stack->push(new PropertyCommand(*this, m_kind, m_path, row, before, after, rectBefore,
                                    objectRect(), merge));
}

// Carries a model change out to the live designer. A target with neither page nor object is the
// project, so only the project-changed flag is set.
void TPropertyGrid::applyEffects(const GridRow &row, GridTarget &target)
{
    TEditForm *surface = m_main.editForm();
    if (!target.page && !target.object) {
        m_main.SetProjectChanged(true);
        return;
    }
    if (TAuObject *o = target.object) {
        // The object's control reapplies all its properties. Enabled is also pushed to the widget
        // directly, because the designer widget's state follows Enable.
        if (TAuControl *c = ControlOf(o->ObjectControl.data())) {
            c->applyProps();
            if (row.binding == QLatin1String("@enabled"))
                c->widget()->setEnabled(o->Enable);
        }
        if (surface && row.section == RowSection::Location)
            surface->setObjectRect(*o, QRect(o->Left, o->Top, o->Width, o->Height));
        // A new alignment makes the parent lay out all its children again.
        if (row.binding == QLatin1String("@align") && target.page && target.page->PanelObject)
            if (TAuObject *parent = ParentOf(*target.page->PanelObject, *o)) {
                ObjectFactory::alignChildren(*parent);
                auto *w = qobject_cast<QWidget *>(o->ObjectControl.data());
                // A docked object takes the place its alignment gives it; an
                // undocked one keeps (or gets back) its own.
                if (w && o->Align != alNone) {
                    o->Left = w->x();
                    o->Top = w->y();
                    o->Width = w->width();
                    o->Height = w->height();
                } else if (surface) {
                    surface->setObjectRect(*o, QRect(o->Left, o->Top, o->Width, o->Height));
                }
            }
        if (row.binding == QLatin1String("@name"))
            m_main.UpdateTreeNodeTexts();
        m_main.SetEditChanged(true);
        if (surface)
            surface->DoRefresh(false);
        return;
    }
    // The page is set here, because a target with neither page nor object and any target with an
    // object have both returned already.
    if (row.binding.startsWith(QLatin1String("@panel")) && target.page->PanelObject)
        if (TAuControl *c = ControlOf(target.page->PanelObject->ObjectControl.data()))
            c->applyProps();
    // Renaming a form changes the project's form list as well as the page, and the tree shows the
    // new name.
    if (row.binding == QLatin1String("@formname")) {
        m_main.SetProjectChanged(true);
        m_main.UpdateTreeNodeTexts();
    }
    m_main.SetEditChanged(true);
    if (!surface)
        return;
    // Page width and height resize the design surface before it redraws.
    if (row.binding == QLatin1String("@pwidth") || row.binding == QLatin1String("@pheight"))
        surface->setPageSize(QSize(target.page->Width, target.page->Height));
    surface->UpdateForm();
}

// Fills the list of an editable combo according to row.list. Object lists come from the loaded
// page in tree order, field lists go through another row of this grid, and "tables" asks a dialog.
// A missing source shows a message and leaves the list empty.
QStringList TPropertyGrid::dynamicNames(int rowIndex)
{
    QStringList names;
    if (rowIndex < 0 || rowIndex >= m_model.rows().size())
        return names;
    const GridRow &row = m_model.rows()[rowIndex];
    const GridTarget &t = m_model.target();
    const TAuObject *root = t.page ? t.page->PanelObject.get() : nullptr;
    // With no page loaded, type-filtered lists stay empty.
    auto ofType = [&](std::initializer_list<TObjectType> types) {
        if (root)
            collectNames(
                *root,
                [types](const TAuObject &o) {
                    return std::find(types.begin(), types.end(), o.ObjectType) != types.end();
                },
                names);
    };
    // Reads another row of the same grid by its display name, for example "DataSet". It gives an
    // empty string when that row is not shown for this target.
    auto rowText = [&](const char *name) {
        const int r = rowNamed(QLatin1String(name));
        return r < 0 ? QString() : GridRowValue(m_model.rows()[r], t).toString();
    };
    // The fields a data set of the page declares.
    auto fieldsOf = [&](const char *setRow) {
        const QString set = rowText(setRow);
        if (set.isEmpty()) {
            inform(QStringLiteral("The %1 propery is missing.").arg(QLatin1String(setRow)));
            return;
        }
        const TAuObject *o = root ? findOnPage(*root, set) : nullptr;
        // The named object must be a query or a table; any other object of that name is reported
        // as not found.
        if (!o || (o->ObjectType != otDBQuery && o->ObjectType != otDBTable)) {
            inform(QStringLiteral("The %1 ").arg(QLatin1String(setRow)) + quoted(set) +
                   QStringLiteral(" can not be found."));
            return;
        }
        if (auto *ds = dynamic_cast<const TAuDataSetProps *>(o->Properties.get()))
            for (const TTableField &f : ds->Fields)
                names << f.FieldName;
    };
    const QString &l = row.list;
    // The target object's own data set properties, if it has any, which give the fields for
    // "indexfields".
    const TAuDataSetProps *own =
        t.object ? dynamic_cast<const TAuDataSetProps *>(t.object->Properties.get()) : nullptr;
    if (l == QLatin1String("datasets")) {
        ofType({otDBQuery, otDBTable});
    } else if (l == QLatin1String("imagelists")) {
        ofType({otImageList});
    } else if (l == QLatin1String("listviews")) {
        ofType({otListView});
    } else if (l == QLatin1String("repcontainers")) {
        ofType({otRepContainer});
    } else if (l == QLatin1String("sheets") && t.object) {
        for (const TAuObject &s : t.object->Objects)
            names << s.ObjectName;
    } else if (l == QLatin1String("connections")) {
        // Only entries that are database connection properties contribute a name.
        for (const TObjectProps &c : m_main.m_state.DBConnections)
            if (auto *p = dynamic_cast<const TAuDBConnectionProps *>(&c))
                names << p->DBConnectionName;
    } else if (l == QLatin1String("fields")) {
        fieldsOf("DataSet");
    } else if (l == QLatin1String("listfields")) {
        fieldsOf("ListDataSet");
    } else if (l == QLatin1String("masterfields")) {
        fieldsOf("MasterDataSet");
    } else if (l == QLatin1String("indexfields") && own) {
        for (const TTableField &f : own->Fields)
            names << f.FieldName;
    }
    // This check stands apart from the chain above, but no earlier branch matches "tables", so
    // only one source ever fills the list.
    if (l == QLatin1String("tables")) {
        const QString db = rowText("Database");
        if (db.isEmpty())
            inform(QStringLiteral("The Database property is missing."));
        else if (!connectionKnown(db))
            inform(QStringLiteral("The database connection ") + quoted(db) +
                   QStringLiteral(" can not be found."));
        else if (!m_main.dialogs().tableNames(this, db, names))
            names.clear();
    }
    return names;
}

// Runs the ellipsis action of a dialog row. Value dialogs produce an after-value that is applied
// like a typed edit, but with no merging and with a full rebuild. Other editors change the data in
// place and are recorded as snapshots.
bool TPropertyGrid::openDialog(int rowIndex)
{
    if (rowIndex < 0 || rowIndex >= m_model.rows().size() || m_model.isDisabled(rowIndex))
        return false;
    const GridRow row = m_model.rows()[rowIndex];
    if (row.editor != RowEditor::Dialog)
        return false;
    GridTarget &t = m_model.target();
    DesignerDialogs &d = m_main.dialogs();
    const QVariant before = GridRowValue(row, t);
    const QString summary = GridRowText(row, t);
    QVariant after;
    const QString &b = row.binding;
    const QString caption = QStringLiteral("Actions (") + row.name + QLatin1Char(')');
    // For editors that change data in place: when something changed, the live designer is updated
    // and the rows are rebuilt.
    auto later = [&](bool changed) {
        if (changed) {
            applyEffects(row, t);
            ShowProperties();
        }
        return changed;
    };
    // Adding a tab sheet is handed to the surface and changes no value here.
    if (b == QLatin1String("@addtabsheet")) {
        if (!m_main.editForm())
            return false;
        m_main.editForm()->NewTabSheet();
        return true;
    }
    if (b == QLatin1String("@prj:Icon")) {
        const QString file = d.openFile(this, QStringLiteral("Icons (*.ico)"));
        if (file.isEmpty())
            return false;
        // The file is read whole, and decoded as ICO only to check it. The raw bytes are stored.
        // An unreadable or empty file and an undecodable image all end in the same error.
        QFile f(file);
        QByteArray bytes;
        if (f.open(QIODevice::ReadOnly))
            bytes = f.readAll();
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer, "ico");
        if (bytes.isEmpty() || reader.read().isNull()) {
            platform::ShowMessage(QStringLiteral("Failed to load Icon file."),
                                  QStringLiteral("Error"), platform::MessageIcon::Error);
            return false;
        }
        after = bytes;
    } else if (QMetaType(before.metaType()) == QMetaType::fromType<TFont>()) {
        const std::optional<TFont> f = d.font(this, before.value<TFont>());
        if (!f)
            return false;
        after = QVariant::fromValue(*f);
    } else if (before.metaType() == QMetaType::fromType<TPicture>()) {
        TPicture pic = before.value<TPicture>();
        if (!d.editPicture(this, pic))
            return false;
        after = QVariant::fromValue(pic);
    } else if (isColorRow(row)) {
        const std::optional<QColor> c = d.color(this, ToQColor(before.toInt()));
        if (!c)
            return false;
        // Colours are stored as TColor integers, converted to and from QColor around the picker.
        after = int(FromQColor(*c));
    } else if (before.typeId() == QMetaType::QStringList ||
               (before.typeId() == QMetaType::QString && !b.startsWith(u'@'))) {
        // Plain strings are edited as CRLF-separated lines and joined back the same way, so
        // "a\r\nb" becomes ["a","b"] and returns as "a\r\nb". String values with an "@" binding
        // are not handled here.
        QStringList lines = before.typeId() == QMetaType::QStringList
                                ? before.toStringList()
                                : before.toString().split(QStringLiteral("\r\n"));
        if (!d.editText(this, row.name, lines))
            return false;
        after = before.typeId() == QMetaType::QStringList
                    ? QVariant(lines)
                    : QVariant(lines.join(QStringLiteral("\r\n")));
    } else if (row.name == QLatin1String("FileName") ||
               row.name == QLatin1String("URL, Folder or File")) {
        // The file filter follows the object's type: Flash or PDF objects get their own filter and
        // anything else gets all files.
        const QString filter = t.object && t.object->ObjectType == otFlashPlayer
                                   ? QStringLiteral("Flash files (*.swf)")
                               : t.object && t.object->ObjectType == otPDFReader
                                   ? QStringLiteral("Adobe PDF files (*.pdf)")
                                   : QStringLiteral("All files (*.*)");
        const QString file = d.openFile(this, filter);
        if (file.isEmpty())
            return false;
        after = file;
    } else if (row.name == QLatin1String("Date") || row.name == QLatin1String("DateTime")) {
        // Dates are kept as doubles; the flag asks the dialog to edit the time as well.
        const std::optional<double> when =
            d.dateTime(this, before.toDouble(), row.name == QLatin1String("DateTime"));
        if (!when)
            return false;
        after = *when;
    } else if (row.name == QLatin1String("Folder")) {
        const QString folder = d.folder(this, before.toString());
        if (folder.isEmpty())
            return false;
        after = folder;
    } else {
        // Editors of other parts of the designer: action lists, menus,
        // variables, methods, connections, data sets, reports, charts, items.
        bool changed = false;
        TPageData *page = t.page;
        TAutoRunProject &project = *t.project;
        // What such an editor changes in an object (lists, menus, items, new
        // report elements) is undone with the object's container as a whole.
        TEditForm *surface = m_main.editForm();
        TAuObject *root = page ? page->PanelObject.get() : nullptr;
        TAuObject *container = t.object && root ? ParentOf(*root, *t.object) : nullptr;
        // The container's children are saved only when the object has a parent on the page and a
        // surface exists. Without both, such edits leave no undo step.
        const QByteArray before =
            container && surface ? surface->saveChildren(*container) : QByteArray();
        // The same selection is given as both before and after, so undo and redo leave the
        // selection where it was.
        const SurfaceSelection selection = surface ? surface->selection() : SurfaceSelection{};
        // The page block is taken only when the page itself is selected, so object edits never
        // produce a PageFieldsCommand.
        const QByteArray pageBefore = page && !t.object ? pageBlock(*page) : QByteArray();
        DesignerEditContext context;
        context.state = &m_main.m_state;
        context.page = page;
        // At project level the page index is -1. A "@prj:" binding edits the project's lists even
        // when a page is shown.
        context.pageIndex = page ? m_main.m_loadedPage : -1;
        context.projectList = !page || b.startsWith(QLatin1String("@prj:"));
        if (TAuActions *actions = GridRowActions(row, t)) {
            changed = d.editActions(this, *actions, caption, summary, context);
        } else if (b == QLatin1String("@variables") || b == QLatin1String("@prj:Variables")) {
            // The page's own variables are used only when the page itself is selected; otherwise
            // the project's are.
            changed = d.editVariables(this,
                                      page && !t.object && b == QLatin1String("@variables")
                                          ? page->Variables
                                          : project.Variables,
                                      summary, context);
        } else if (b == QLatin1String("@custommethods") ||
                   b == QLatin1String("@prj:CustomMethods")) {
            // Custom methods are taken from the page whenever a page is loaded and the binding is
            // "@custommethods", even with an object selected.
            changed = d.editCustomMethods(this,
                                          page && b == QLatin1String("@custommethods")
                                              ? page->CustomMethods
                                              : project.CustomMethods,
                                          summary, context);
        } else if (b == QLatin1String("@popup") && t.object) {
            changed = d.editMenu(this, t.object->PopupMenu, summary);
        } else if (b == QLatin1String("@ppopup") && page && page->PanelObject) {
            changed = d.editMenu(this, page->PanelObject->PopupMenu, summary);
        } else if (b == QLatin1String("@menubar") && page) {
            changed = d.editMenu(this, page->MainMenu, summary);
        } else if (b == QLatin1String("@statuspanels") && page) {
            changed = d.editStatusBar(this, *page, summary);
        } else if (b == QLatin1String("@prj:Database")) {
            changed = m_main.EditDatabase(this, summary);
        } else if (t.object &&
                   (b == QLatin1String("@adddetailcolumns") || b == QLatin1String("@addcolumns"))) {
            // Report columns open only when dynamicNamesSource gives a data set. With none named
            // or found, nothing happens and the result is false.
            changed = !dynamicNamesSource(row).isEmpty() &&
                      d.editReport(this, *t.object, row.name, summary);
        } else if (t.object && t.object->ObjectType == otDBChart) {
            changed = d.editChart(this, *t.object, row.name, summary);
        } else if (t.object && t.object->ObjectType >= otReport &&
                   t.object->ObjectType <= otRepImage) {
            changed = d.editReport(this, *t.object, row.name, summary);
        } else if (t.object) {
            changed = d.editItems(this, *t.object, row.name, summary);
        }
        if (changed && container && surface && surface->undoStack()) {
            const QByteArray after = surface->saveChildren(*container);
            // A container snapshot that is unchanged pushes nothing, even when the editor reported
            // a change.
            if (after != before)
                surface->undoStack()->push(new ChildrenCommand(
                    *surface, QStringLiteral("Change ") + row.name, PathOf(*root, *container),
                    before, after, selection, selection));
        }
        if (changed && page && !t.object && surface && surface->undoStack()) {
            QByteArray pageAfter = pageBlock(*page);
            if (pageAfter != pageBefore)
                surface->undoStack()->push(new PageFieldsCommand(
                    *this, QStringLiteral("Change ") + row.name, pageBefore, std::move(pageAfter)));
        }
        return later(changed);
    }
    // An unchanged value counts as success but pushes nothing.
    if (before == after)
        return true;
    const QRect rect = objectRect();
    if (!SetGridRowValue(row, t, after))
        return false;
    applyEffects(row, t);
    push(row, before, after, rect, false);
    // A full rebuild, since a dialog value can change both summaries and which rows apply.
    ShowProperties();
    return true;
}

// Sets a picture row directly. The Delete key passes an empty TPicture to clear it. Unlike
// openDialog, an unchanged value returns false.
bool TPropertyGrid::applyPicture(int rowIndex, const TPicture &picture)
{
    if (m_model.isDisabled(rowIndex))
        return false;
    const GridRow row = m_model.rows()[rowIndex];
    GridTarget &t = m_model.target();
    const QVariant before = GridRowValue(row, t);
    const QVariant after = QVariant::fromValue(picture);
    if (before == after || !SetGridRowValue(row, t, after))
        return false;
    applyEffects(row, t);
    push(row, before, after, objectRect(), false);
    m_model.refreshTexts();
    return true;
}

bool TPropertyGrid::connectionKnown(const QString &name) const
{
    // Compares connection names with the script-project rules, whatever the project's own script
    // type.
    for (const TObjectProps &c : m_main.m_state.DBConnections)
        if (auto *p = dynamic_cast<const TAuDBConnectionProps *>(&c);
            p && SameName(p->DBConnectionName, name, apstScript))
            return true;
    return false;
}

QString TPropertyGrid::dynamicNamesSource(const GridRow &row)
{
    // The data set a report's column chooser reads.
    const int r =
        rowNamed(row.name == QLatin1String("AddColumns") ? QStringLiteral("DataSet")
                                                         : QStringLiteral("DetailDataSet"));
    const GridTarget &t = m_model.target();
    const QString set = r < 0 ? QString() : GridRowValue(m_model.rows()[r], t).toString();
    const TAuObject *root = t.page ? t.page->PanelObject.get() : nullptr;
    // A blank or missing data set row returns empty with no message; a named set that is not on
    // the page is reported first.
    if (!set.isEmpty() && !(root && findOnPage(*root, set))) {
        inform(QStringLiteral("The DataSet ") + quoted(set) + QStringLiteral(" can not be found."));
        return QString();
    }
    return set;
}

void TPropertyGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTreeView::currentChanged(current, previous);
    // Skipped during ShowProperties, whose model reset repaints the view anyway.
    if (!m_showing)
        viewport()->update(); // the bold name follows the current row
}

void TPropertyGrid::keyboardSearch(const QString &search)
{
    // Typing jumps to the first row whose name starts with the letters typed
    // so far; a letter that matches nothing after them starts anew.
    const QList<GridRow> &rows = m_model.rows();
    // Tries the longer prefix first, then the new letters alone. With rows Caption, Color and
    // Cursor: "c" gives Caption, then "o" makes "co" and gives Color, then "z" matches neither
    // "coz" nor "z", so the prefix clears and Color stays current.
    for (const QString &typed : {m_typed + search, search}) {
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].name.startsWith(typed, Qt::CaseInsensitive)) {
                m_typed = typed;
                // The cursor goes to the value cell so that F2 or Enter edits the row found.
                setCurrentIndex(m_model.index(i, 1));
                return;
            }
    }
    m_typed.clear();
}

void TPropertyGrid::keyPressEvent(QKeyEvent *event)
{
    // Keys act on the current row's value cell; with no current row the index is invalid and every
    // key goes to the base class.
    const QModelIndex value = m_model.index(currentIndex().row(), 1);
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool alt = event->modifiers() & Qt::AltModifier;
    // These shortcuts are ignored while an editor is open, so the editor receives its own keys.
    if (value.isValid() && state() != QAbstractItemView::EditingState) {
        // Ctrl+Enter opens the row's dialog; for a row that has none, openDialog returns at once.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && ctrl) {
            openDialog(value.row());
            return;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
            event->key() == Qt::Key_F2) {
            setCurrentIndex(value);
            edit(value);
            return;
        }
        // Delete clears a picture.
        if (event->key() == Qt::Key_Delete &&
            GridRowValue(m_model.rows()[value.row()], m_model.target()).metaType() ==
                QMetaType::fromType<TPicture>()) {
            applyPicture(value.row(), TPicture());
            return;
        }
        if (event->key() == Qt::Key_Down && alt) {
            setCurrentIndex(value);
            edit(value);
            // If the editor opened for the cell is a combo, its list drops down.
            if (auto *combo = qobject_cast<QComboBox *>(indexWidget(value)))
                combo->showPopup();
            return;
        }
    }
    QTreeView::keyPressEvent(event);
}

// --- Commands -----------------------------------------------------------------------

PropertyCommand::PropertyCommand(TPropertyGrid &grid, int kind, ObjectPath path, GridRow row,
                                 QVariant before, QVariant after, QRect rectBefore, QRect rectAfter,
                                 bool mergeable)
    : QUndoCommand(QStringLiteral("Change ") + row.name), m_grid(grid), m_kind(kind),
      m_path(std::move(path)), m_row(std::move(row)), m_before(std::move(before)),
      m_after(std::move(after)), m_rectBefore(rectBefore), m_rectAfter(rectAfter),
      m_mergeable(mergeable), m_session(grid.editSession())
{}

// Finds the target again from kind and path, so the command works after the object's pointer has
// changed. If it no longer resolves, nothing happens.
void PropertyCommand::set(const QVariant &value, const QRect &rect)
{
    GridTarget target;
    if (!m_grid.targetFor(m_kind, m_path, target))
        return;
    SetGridRowValue(m_row, target, value);
    // Stored geometry is written after the value, so the recorded rectangle overrides any move the
    // value change caused. Pages and the project have an invalid rectangle and skip this step.
    if (target.object && rect.isValid()) {
        target.object->Left = rect.x();
        target.object->Top = rect.y();
        target.object->Width = rect.width();
        target.object->Height = rect.height();
    }
    // Effects and the refresh run on every undo and redo, so the surface and the grid show the
    // restored value.
    m_grid.applyEffects(m_row, target);
    m_grid.refreshValues();
}

void PropertyCommand::undo()
{
    set(m_before, m_rectBefore);
}

void PropertyCommand::redo()
{
    // push calls redo right after the edit was applied, so that first call only clears the flag.
    if (m_applied) {
        m_applied = false;
        return;
    }
    set(m_after, m_rectAfter);
}

bool PropertyCommand::mergeWith(const QUndoCommand *other)
{
    const auto *next = static_cast<const PropertyCommand *>(other);
    // Only the incoming command must come from typing. It must also share the edit session, kind,
    // path, binding and row name with this one.
    if (!next->m_mergeable || next->m_session != m_session || next->m_kind != m_kind ||
        next->m_path != m_path || next->m_row.binding != m_row.binding ||
        next->m_row.name != m_row.name)
        return false;
    // This command keeps its own before-state and takes the newer after-state. Typing "a", "ab",
    // "abc" into one row thus undoes to the original text in a single step.
    m_after = next->m_after;
    m_rectAfter = next->m_rectAfter;
    return true;
}

} // namespace pw
