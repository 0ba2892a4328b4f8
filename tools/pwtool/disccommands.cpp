/*
 * Runs the disc commands without a window: listing writers, saving a project folder as an ISO
 * image, or burning it. Arguments are split into options and positional words, and a DiscWriter is
 * created with its log lines sent to stdout. Each operation is started and then waited on through
 * finish, which prints the writer's final message. For iso and burn, the label is checked and a
 * layout of the project's folder is built first; burn also queries the media and asks WriteRefusal
 * whether it can take the estimated image size.
 */
#include "disccommands.h"

#include "distribution/autorunfile.h"
#include "distribution/disclayout.h"
#include "distribution/discwriter.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

using namespace pw::dist;

namespace {

int fail(const QString &text)
{
    std::fprintf(stderr, "pwtool: %s\n", qPrintable(text));
    return 1;
}

void printLog(DiscWriter &writer)
{
    QObject::connect(&writer, &DiscWriter::logLine, [](LogKind, const QString &text) {
        std::printf("%s\n", qPrintable(text));
        std::fflush(stdout);
    });
}

// Lays out the project's folder with the given paths left out, then prints the layout's own log
// lines before returning.
bool makeLayout(const QString &projectFile, const QStringList &exclude, DiscLayout &layout)
{
    QString error;
    const QFileInfo info(projectFile);
    if (!info.isFile()) {
        fail(QStringLiteral("the project file \"%1\" does not exist").arg(projectFile));
        return false;
    }
    if (!BuildLayout(info.absolutePath(), info.absoluteFilePath(), exclude, layout, &error)) {
        fail(error);
        return false;
    }
    for (const LogLine &line : layout.log)
        std::printf("%s\n", qPrintable(line.text));
    return true;
}

// Runs one operation to its end; the writer's box text goes to the matching
// stream.
bool finish(DiscWriter &writer, bool started)
{
    // A false started means the operation never began, so the writer's error is printed and no
    // wait happens.
    if (!started) {
        fail(writer.error());
        return false;
    }
    bool result = false;
    QString message;
    // The handler stores the outcome so it can be read once waitForIdle returns; an empty message
    // prints nothing.
    QObject::connect(&writer, &DiscWriter::finished, [&](bool ok, const QString &text) {
        result = ok;
        message = text;
    });
    writer.waitForIdle();
    if (!message.isEmpty())
        std::fprintf(result ? stdout : stderr, "%s\n", qPrintable(message));
    return result;
}

int usage()
{
    std::fputs("usage: pwtool iso FILE.pwp OUT.iso [--label L]\n"
               "       pwtool drives\n"
               "       pwtool burn FILE.pwp --drive ADDRESS [--label L] [--speed S]\n",
               stderr);
    return 2;
}

} // namespace

int RunDiscCommand(const QStringList &args)
{
    const QString command = args.value(1);
    QString label, drive, speed;
    QStringList positional;
    for (int i = 2; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--label") && i + 1 < args.size())
            label = args.at(++i);
        else if (args.at(i) == QLatin1String("--drive") && i + 1 < args.size())
            drive = args.at(++i);
        else if (args.at(i) == QLatin1String("--speed") && i + 1 < args.size())
            speed = args.at(++i);
        else if (args.at(i).startsWith(QLatin1String("--")))
            return usage();
        else
            positional << args.at(i);
    }
    DiscWriter writer;
    printLog(writer);

    // Drives the writer finds are listed first, then the configured ones; an empty list is not an
    // error and exits 0.
    if (command == QLatin1String("drives") && positional.isEmpty()) {
        if (!finish(writer, writer.listDrives()))
            return 1;
        std::vector<DriveInfo> drives = writer.drives();
        for (const DriveInfo &d : ConfiguredDrives())
            drives.push_back(d);
        if (drives.empty()) {
            std::printf("There is no compatible device!\n");
            return 0;
        }
        for (const DriveInfo &d : drives)
            std::printf("%s\t%s\n", qPrintable(d.address), qPrintable(d.name));
        return 0;
    }

    const bool iso = command == QLatin1String("iso") && positional.size() == 2;
    const bool burn =
        command == QLatin1String("burn") && positional.size() == 1 && !drive.isEmpty();
    if (!iso && !burn)
        return usage();
    const QString projectFile = positional.at(0);
    // The label is read from the project's autorun file, with CDROM as the fallback, only while no
    // --label has set it.
    if (label.isNull())
        label = ReadAutorunLabel(QFileInfo(projectFile).absolutePath(), QStringLiteral("CDROM"));
    const QString labelError = CheckDiscLabel(label);
    if (!labelError.isEmpty())
        return fail(labelError);

    DiscLayout layout;
    if (iso) {
        // The image's own path is left out of the layout, so an image written inside the project's
        // folder is not included in itself.
        const QString out = QFileInfo(positional.at(1)).absoluteFilePath();
        if (!makeLayout(projectFile, {out}, layout))
            return 1;
        return finish(writer, writer.saveIso(layout, label, out)) ? 0 : 1;
    }

    if (!makeLayout(projectFile, {}, layout))
        return 1;
    // The media must be queried and the writer idle before WriteRefusal reads writer.media().
    if (!writer.queryMedia(drive))
        return fail(writer.error());
    writer.waitForIdle();
    const QString refusal = WriteRefusal(writer.media(), EstimatedImageBytes(layout));
    if (!refusal.isEmpty())
        return fail(refusal);
    return finish(writer, writer.write(layout, label, drive, speed)) ? 0 : 1;
}
