#include "designer/mainform.h"

#include "model/records.h"

#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QStatusBar>
#include <QTreeWidget>

namespace pw {

TMainForm::TMainForm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Veltrane Pagewright"));
    resize(1024, 700);

    QMenu *file = menuBar()->addMenu(tr("&File"));
    QAction *exit = file->addAction(tr("E&xit"));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    auto *treeDock = new QDockWidget(tr("Project"), this);
    treeDock->setObjectName(QStringLiteral("ProjectDock"));
    m_projectTree = new QTreeWidget(treeDock);
    m_projectTree->setHeaderHidden(true);
    treeDock->setWidget(m_projectTree);
    addDockWidget(Qt::LeftDockWidgetArea, treeDock);

    auto *messageDock = new QDockWidget(tr("Messages"), this);
    messageDock->setObjectName(QStringLiteral("MessageDock"));
    m_messages = new QListWidget(messageDock);
    messageDock->setWidget(m_messages);
    addDockWidget(Qt::BottomDockWidgetArea, messageDock);

    auto *surface = new QLabel(this);
    surface->setObjectName(QStringLiteral("DesignArea"));
    surface->setAlignment(Qt::AlignCenter);
    surface->setAutoFillBackground(true);
    setCentralWidget(surface);

    statusBar()->showMessage(tr("Ready"));
}

TMainForm::~TMainForm() = default;

namespace {

void addSummary(QTreeWidgetItem *parent, const TObjectInfo &info)
{
    for (const TObjectInfo &child : info.Objects) {
        auto *item = new QTreeWidgetItem(parent, {child.ObjectName});
        item->setToolTip(0, ObjectTypeStem(child.ObjectType));
        addSummary(item, child);
    }
}

} // namespace

void TMainForm::refreshProjectTree(const TAutoRunProject &project)
{
    m_projectTree->clear();
    auto *root = new QTreeWidgetItem(m_projectTree, {project.AppTitle});
    for (const TFormData &page : project.Forms) {
        auto *item = new QTreeWidgetItem(root, {page.FormName});
        if (page.ObjectInfo)
            addSummary(item, *page.ObjectInfo);
    }
    m_projectTree->expandAll();
}

void TMainForm::logMessage(const QString &text)
{
    m_messages->addItem(text);
    m_messages->scrollToBottom();
}

} // namespace pw
