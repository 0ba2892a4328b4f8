/*
 * Shows a dialog that lays out a folder for a disc and drives disc work through two DiscWriter
 * instances: m_probe answers questions about drives and media, while m_writer writes, erases,
 * saves images, ejects and closes the tray. m_pending records which probe question is outstanding,
 * so probeFinished knows whether to fill the device list or the speed list, or to go on to a write
 * or erase once the medium passes its check. setBusy enables either the ordinary buttons or Abort,
 * and operationFinished returns to idle and asks about the medium again. Closing while work runs
 * is refused or turned into abort-then-close.
 */
#include "designer/burnform.h"

#include "distribution/discwriter.h"
#include "platform/messagebox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace pw {

using dist::LogKind;

namespace {

// Maps each log kind to a standard style icon; Warning and Progress share one call that picks by
// kind, and a value outside the enum gives a null icon.
QIcon logIcon(LogKind kind)
{
    // Standard pictures scale with the screen, so the log stays sharp on
    // HiDPI screens.
    QStyle *s = QApplication::style();
    switch (kind) {
    case LogKind::Header:
        return s->standardIcon(QStyle::SP_FileDialogInfoView);
    case LogKind::Folder:
        return s->standardIcon(QStyle::SP_DirIcon);
    case LogKind::File:
        return s->standardIcon(QStyle::SP_FileIcon);
    case LogKind::Warning:
    case LogKind::Progress:
        return s->standardIcon(kind == LogKind::Warning ? QStyle::SP_MessageBoxWarning
                                                        : QStyle::SP_ArrowRight);
    case LogKind::Error:
        return s->standardIcon(QStyle::SP_MessageBoxCritical);
    case LogKind::Success:
        return s->standardIcon(QStyle::SP_DialogApplyButton);
    }
    return {};
}

// Shows a message with a caption and icon and no choice of buttons.
void tell(const QString &text, const QString &caption, platform::MessageIcon icon)
{
    platform::ShowMessage(text, caption, icon);
}

} // namespace

TBurnForm::TBurnForm(const QString &folder, const QString &discLabel, const QString &projectFile,
                     QWidget *parent)
    : QDialog(parent), m_folder(folder), m_label(discLabel), m_projectFile(projectFile)
{
    setObjectName(QStringLiteral("BurnForm"));
    setWindowTitle(QStringLiteral("Burn CD/DVD"));
    // m_writer's finished signal goes to operationFinished and m_probe's to probeFinished, so a
    // medium check never ends a running operation; the configured drives are read once here and
    // added to every drive listing.
    m_writer = new dist::DiscWriter(this);
    m_configuredDrives = dist::ConfiguredDrives();
    m_probe = new dist::DiscWriter(this);

    m_devices = new QComboBox(this);
    m_devices->setObjectName(QStringLiteral("DeviceCombo"));
    m_devices->setMinimumWidth(320);
    m_speeds = new QComboBox(this);
    m_speeds->setObjectName(QStringLiteral("SpeedCombo"));
    auto *form = new QFormLayout;
    auto *deviceLabel = new QLabel(QStringLiteral("&Device:"), this);
    deviceLabel->setBuddy(m_devices);
    auto *speedLabel = new QLabel(QStringLiteral("Write &Speed:"), this);
    speedLabel->setBuddy(m_speeds);
    form->addRow(deviceLabel, m_devices);
    form->addRow(speedLabel, m_speeds);

    m_log = new QListWidget(this);
    m_log->setObjectName(QStringLiteral("LogList"));
    m_log->setMinimumHeight(220);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusLabel"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);

    auto *buttons = new QHBoxLayout;
    // Each row pairs a caption with its handler, and a null handler makes the button close the
    // dialog.
    const struct
    {
        const char *caption;
        void (TBurnForm::*handler)();
    } rows[] = {
        {"&Write", &TBurnForm::Write1Click},
        {"&Abort", &TBurnForm::Abort1Click},
        {"&Save ISO File...", &TBurnForm::SaveIso1Click},
        {"&Quick Erase", &TBurnForm::QuickErase1Click},
        {"&Eject", &TBurnForm::Eject1Click},
        {"Close &Tray", &TBurnForm::CloseTray1Click},
        {"&Close", nullptr},
    };
    for (const auto &row : rows) {
        auto *b = new QPushButton(QString::fromUtf8(row.caption), this);
        // With autoDefault off, a focused button never becomes the dialog's default, so Enter does
        // not press it.
        b->setAutoDefault(false);
        if (row.handler)
            connect(b, &QPushButton::clicked, this, row.handler);
        else
            connect(b, &QPushButton::clicked, this, &QDialog::close);
        buttons->addWidget(b);
        // Abort is kept apart from m_buttons so setBusy can enable it opposite to all the others.
        if (row.handler == &TBurnForm::Abort1Click)
            m_abort = b;
        else
            m_buttons << b;
    }
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_log, 1);
    layout->addWidget(m_status);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);
    resize(640, 460);

    connect(m_writer, &dist::DiscWriter::logLine, this, &TBurnForm::addLog);
    connect(m_writer, &dist::DiscWriter::progress, m_progress, &QProgressBar::setValue);
    connect(m_writer, &dist::DiscWriter::finished, this, &TBurnForm::operationFinished);
    connect(m_probe, &dist::DiscWriter::finished, this, &TBurnForm::probeFinished);
    // Each change of device starts a medium query that fills the speed list.
    connect(m_devices, &QComboBox::currentIndexChanged, this, &TBurnForm::deviceChanged);

    // The layout of the folder.
    QString error;
    // A failed layout is only logged; the layout's own log lines are shown either way.
    if (!dist::BuildLayout(m_folder, m_projectFile, {}, m_layout, &error))
        addLog(LogKind::Error, error);
    for (const dist::LogLine &line : m_layout.log)
        addLog(line.kind, line.text);

    // Starts idle: every button but Abort enabled.
    setBusy(false);
    // Without a writer program only the button captioned "&Close" stays enabled and no drive
    // listing starts.
    if (dist::WriterProgram().isEmpty()) {
        addLog(LogKind::Error, dist::MissingWriterMessage());
        for (QPushButton *b : std::as_const(m_buttons))
            b->setEnabled(b->text() == QLatin1String("&Close"));
        return;
    }
    // The first probe lists the drives; its result reaches fillDevices through probeFinished.
    m_pending = Pending::Drives;
    m_probe->listDrives();
}

TBurnForm::~TBurnForm() = default;

// Matches the caption including its ampersand, e.g. "&Write"; null when no button has that text.
QPushButton *TBurnForm::button(const QString &caption) const
{
    if (m_abort->text() == caption)
        return m_abort;
    for (QPushButton *b : m_buttons)
        if (b->text() == caption)
            return b;
    return nullptr;
}

bool TBurnForm::isBusy() const
{
    return m_writer->isBusy();
}

void TBurnForm::addLog(LogKind kind, const QString &text)
{
    // The kind is stored as an int under Qt::UserRole beside the text, and the status line always
    // repeats the latest entry.
    auto *item = new QListWidgetItem(logIcon(kind), text, m_log);
    item->setData(Qt::UserRole, int(kind));
    m_log->scrollToItem(item);
    m_status->setText(text);
}

// Abort is enabled only while busy, the buttons, device and speed lists only while idle.
void TBurnForm::setBusy(bool busy)
{
    for (QPushButton *b : std::as_const(m_buttons))
        b->setEnabled(!busy);
    m_devices->setEnabled(!busy);
    m_speeds->setEnabled(!busy);
    m_abort->setEnabled(busy);
}

QString TBurnForm::currentDrive() const
{
    return m_devices->currentData().toString();
}

void TBurnForm::fillDevices()
{
    // Probed drives come first and configured ones after; each item's data is the drive address
    // that currentDrive returns.
    std::vector<dist::DriveInfo> drives = m_probe->drives();
    for (const dist::DriveInfo &d : m_configuredDrives)
        drives.push_back(d);
    // Signals are blocked while refilling so clear and addItem start no medium queries; the one
    // query is made explicitly at the end, and blockSignals restores the earlier state.
    const bool blocked = m_devices->blockSignals(true);
    m_devices->clear();
    for (const dist::DriveInfo &d : drives)
        m_devices->addItem(style()->standardIcon(QStyle::SP_DriveCDIcon), d.name, d.address);
    m_devices->blockSignals(blocked);
    if (drives.empty()) {
        // Writing an image file needs no drive, so the window stays useful.
        addLog(LogKind::Warning, QStringLiteral("There is no compatible device!"));
        return;
    }
    m_devices->setCurrentIndex(0);
    deviceChanged();
}

void TBurnForm::deviceChanged()
{
    m_speeds->clear();
    // Only one probe request runs at a time, so choosing a device while the probe is busy leaves
    // the speed list empty.
    if (currentDrive().isEmpty() || m_probe->isBusy())
        return;
    m_pending = Pending::Speeds;
    m_probe->queryMedia(currentDrive());
}

void TBurnForm::probeFinished()
{
    // Pending is cleared before acting because acting can start a new probe, e.g. fillDevices
    // calls deviceChanged, which sets Speeds, and that must not be overwritten afterwards.
    const Pending pending = m_pending;
    m_pending = Pending::None;
    if (pending == Pending::Drives) {
        fillDevices();
        return;
    }
    const dist::MediaInfo &media = m_probe->media();
    if (pending == Pending::Speeds) {
        m_speeds->clear();
        m_speeds->addItems(media.speeds);
        return;
    }
    if (pending == Pending::Write) {
        // The write is refused, and the window returns to idle, when WriteRefusal gives text for
        // the medium and the estimated image size.
        const QString refusal = dist::WriteRefusal(media, dist::EstimatedImageBytes(m_layout));
        if (!refusal.isEmpty()) {
            tell(refusal, QStringLiteral("Information"), platform::MessageIcon::Information);
            setBusy(false);
            return;
        }
        if (!m_writer->write(m_layout, m_label, currentDrive(), m_speeds->currentText())) {
            tell(QStringLiteral("Disc write can not be started!\n") + m_writer->error(),
                 QStringLiteral("Error"), platform::MessageIcon::Error);
            setBusy(false);
            return;
        }
        // Abort is enabled only now that the writer has accepted the write.
        m_abort->setEnabled(true);
        return;
    }
    if (pending == Pending::Erase) {
        const QString refusal = dist::EraseRefusal(media);
        if (!refusal.isEmpty()) {
            tell(refusal, QStringLiteral("Information"), platform::MessageIcon::Information);
            setBusy(false);
            return;
        }
        if (!m_writer->erase(currentDrive())) {
            tell(QStringLiteral("Can not start erase operation!"), QStringLiteral("Error"),
                 platform::MessageIcon::Error);
            setBusy(false);
            return;
        }
        m_abort->setEnabled(true);
    }
}

void TBurnForm::Write1Click()
{
    if (m_probe->isBusy())
        return; // the drive is still being asked about its medium
    if (currentDrive().isEmpty()) {
        tell(QStringLiteral("Please insert writable media before continuing!"),
             QStringLiteral("Information"), platform::MessageIcon::Information);
        return;
    }
    setBusy(true);
    m_abort->setEnabled(false); // until the medium was checked and the write started
    m_progress->setValue(0);
    m_pending = Pending::Write;
    // The medium is checked afresh before every write; the write itself starts in probeFinished.
    m_probe->queryMedia(currentDrive());
}

void TBurnForm::QuickErase1Click()
{
    if (m_probe->isBusy())
        return;
    if (currentDrive().isEmpty()) {
        tell(QStringLiteral("No media loaded!"), QStringLiteral("Information"),
             platform::MessageIcon::Information);
        return;
    }
    setBusy(true);
    m_abort->setEnabled(false);
    m_pending = Pending::Erase;
    m_probe->queryMedia(currentDrive());
}

void TBurnForm::SaveIso1Click()
{
    // A chooser set by setIsoFileChooser replaces the save dialog.
    QString file = m_chooseIso
                       ? m_chooseIso()
                       : QFileDialog::getSaveFileName(this, QStringLiteral("Save ISO File"),
                                                      m_folder, QStringLiteral("ISO File (*.iso)"));
    if (file.isEmpty())
        return;
    // ".iso" is added only when the name has no suffix, so "disc.img" stays as it is.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".iso");
    // An image saved inside the folder never goes into itself.
    dist::DiscLayout layout;
    QString error;
    // A separate layout is built for the image instead of reusing m_layout; the writer's error is
    // appended only when it is not empty.
    if (!dist::BuildLayout(m_folder, m_projectFile, {file}, layout, &error) ||
        !m_writer->saveIso(layout, m_label, file)) {
        tell(QStringLiteral("Error creating ISO File.") +
                 (m_writer->error().isEmpty() ? QString() : u'\n' + m_writer->error()),
             QStringLiteral("Error"), platform::MessageIcon::Error);
        return;
    }
    // The window becomes busy only once the save has started; operationFinished ends that state.
    m_progress->setValue(0);
    setBusy(true);
}

void TBurnForm::Abort1Click()
{
    // Abort does nothing when the writer is idle.
    if (m_writer->isBusy())
        m_writer->abort();
}

void TBurnForm::Eject1Click()
{
    // Eject and close tray need a chosen drive and run on m_writer without making the window busy.
    if (!currentDrive().isEmpty())
        m_writer->eject(currentDrive());
}

void TBurnForm::CloseTray1Click()
{
    if (!currentDrive().isEmpty())
        m_writer->closeTray(currentDrive());
}

void TBurnForm::operationFinished(bool ok, const QString &message)
{
    setBusy(false);
    if (!message.isEmpty())
        tell(message, ok ? QStringLiteral("Information") : QStringLiteral("Error"),
             ok ? platform::MessageIcon::Information : platform::MessageIcon::Error);
    // m_closeWhenIdle is set when the user chose abort-and-close; calling QDialog::reject directly
    // skips this class's busy check.
    if (m_closeWhenIdle)
        QDialog::reject();
    else if (!currentDrive().isEmpty())
        deviceChanged(); // the medium changed
}

bool TBurnForm::refuseWhileBusy()
{
    // Closing is allowed only with no writer work and no probe pending; a pending probe alone
    // refuses the close without asking.
    if (!isBusy() && m_pending == Pending::None)
        return false;
    // A writer never runs on unattended: closing means aborting first.
    if (isBusy() &&
        platform::ShowMessage({QStringLiteral("A disc operation is running. Abort it and close?"),
                               QStringLiteral("Burn CD/DVD"), platform::MessageIcon::Question,
                               platform::MessageButtons::YesNo}) == platform::MessageResult::Yes) {
        // Yes marks the window to close once the abort finishes; the close is still refused now
        // and happens in operationFinished. No keeps the window open.
        m_closeWhenIdle = true;
        m_writer->abort();
    }
    return true;
}

void TBurnForm::reject()
{
    // Escape arrives here, while the Close button and the title bar arrive in closeEvent; both use
    // refuseWhileBusy.
    if (!refuseWhileBusy())
        QDialog::reject();
}

void TBurnForm::closeEvent(QCloseEvent *event)
{
    if (refuseWhileBusy())
        event->ignore();
    else
        QDialog::closeEvent(event);
}

} // namespace pw
