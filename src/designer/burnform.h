#pragma once

// The "Burn CD/DVD" window: the folder's disc layout, the writers with their
// speeds, and writing to a disc or to an ISO image file. Work runs in the
// writer process; the window only shows what it reports.
#include "distribution/disclayout.h"
#include "distribution/discwriter.h"

#include <QDialog>

#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace pw {

class TBurnForm : public QDialog
{
    Q_OBJECT
public:
    TBurnForm(const QString &folder, const QString &discLabel, const QString &projectFile,
              QWidget *parent = nullptr);
    ~TBurnForm() override;

    // Asks for the image file (a save dialog unless replaced, as tests do).
    void setIsoFileChooser(std::function<QString()> chooser) { m_chooseIso = std::move(chooser); }

    bool isBusy() const;
    QComboBox *deviceList() const { return m_devices; }
    QComboBox *speedList() const { return m_speeds; }
    QListWidget *logList() const { return m_log; }
    QLabel *statusLine() const { return m_status; }
    QProgressBar *progressBar() const { return m_progress; }
    QPushButton *button(const QString &caption) const;

    void Write1Click();
    void Abort1Click();
    void SaveIso1Click();
    void QuickErase1Click();
    void Eject1Click();
    void CloseTray1Click();

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    enum class Pending
    {
        None,
        Drives,
        Speeds,
        Write,
        Erase
    };

    void addLog(dist::LogKind kind, const QString &text);
    void setBusy(bool busy);
    void fillDevices();
    void deviceChanged();
    void probeFinished();
    void operationFinished(bool ok, const QString &message);
    QString currentDrive() const;
    bool refuseWhileBusy();

    QString m_folder;
    QString m_label;
    QString m_projectFile;
    dist::DiscLayout m_layout;
    dist::DiscWriter *m_writer = nullptr; // writes, erases, ejects
    dist::DiscWriter *m_probe = nullptr;  // drives and media
    Pending m_pending = Pending::None;
    bool m_closeWhenIdle = false;
    std::function<QString()> m_chooseIso;
    std::vector<dist::DriveInfo> m_configuredDrives;

    QComboBox *m_devices = nullptr;
    QComboBox *m_speeds = nullptr;
    QListWidget *m_log = nullptr;
    QLabel *m_status = nullptr;
    QProgressBar *m_progress = nullptr;
    QList<QPushButton *> m_buttons;
    QPushButton *m_abort = nullptr;
};

} // namespace pw
