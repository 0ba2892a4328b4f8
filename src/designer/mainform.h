#pragma once

#include <QMainWindow>

class QTreeWidget;
class QListWidget;

namespace pw {

struct TAutoRunProject;

// The designer's main window: the project tree, the page being edited, the
// property grid and the message list.
class TMainForm : public QMainWindow
{
    Q_OBJECT

public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    // Rebuilds the project tree: the project, then its pages with their objects.
    void refreshProjectTree(const TAutoRunProject &project);

    // Adds a line to the message list at the bottom of the window.
    void logMessage(const QString &text);

private:
    QTreeWidget *m_projectTree = nullptr;
    QListWidget *m_messages = nullptr;
};

} // namespace pw
