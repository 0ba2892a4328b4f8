// The command-line tool against files a hostile or unlucky user names: pipes,
// folders, and counts that a sparse file's hole seems to back.
#include "model/appstate.h"
#include "objects/props/objectcodec.h"
#include "storage/projectfile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

using namespace pw;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

struct ToolRun
{
    bool finished = false;
    int exitCode = -1;
    QString err;
};

// Runs the tool with a deadline (a reader waiting on a pipe fails the test
// instead of hanging it) and with its memory capped: the address space at
// 4 GB, or, under AddressSanitizer, whose shadow memory needs terabytes of
// address space, the resident size at 1.5 GB, which the sanitizer enforces.
ToolRun runTool(const QStringList &args)
{
    QProcess p;
    if (kAddressSanitizer) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString options = env.value("ASAN_OPTIONS");
        env.insert("ASAN_OPTIONS",
                   (options.isEmpty() ? QString() : options + ':') + "hard_rss_limit_mb=1536");
        p.setProcessEnvironment(env);
    } else {
        p.setChildProcessModifier([] {
            const rlimit limit{rlim_t(4) << 30, rlim_t(4) << 30};
            ::setrlimit(RLIMIT_AS, &limit);
        });
    }
    p.start(PW_TOOL, args);
    ToolRun r;
    r.finished = p.waitForFinished(60000);
    if (!r.finished) {
        p.kill();
        p.waitForFinished();
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// A project without pages: the body ends with its page count.
QString emptyProject(const QTemporaryDir &dir, const QString &name)
{
    AppState state;
    state.Project.Forms.clear();
    const QString file = dir.filePath(name);
    EXPECT_TRUE(SaveProjectFile(state, file, {}, DefaultStorageContext()));
    return file;
}

// Puts an int32 at a position and makes the file `size` bytes long; what is
// added is a hole that reads as zeros and takes no disk space.
void plantCount(const QString &file, qint64 at, qint32 count, qint64 size)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.resize(at + 4));
    char bytes[4];
    qToLittleEndian(count, bytes);
    ASSERT_TRUE(f.seek(at));
    ASSERT_EQ(f.write(bytes, 4), 4);
    ASSERT_TRUE(f.resize(size));
}

void expectRefused(const ToolRun &r, const QString &reason)
{
    ASSERT_TRUE(r.finished) << "the tool did not return";
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(reason)) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("bad_alloc")) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("Sanitizer")) << r.err.toStdString();
}

TEST(Readers, PipesAndFoldersNamedAsProjectsAreRefusedWithTheReason)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath("pipe.pwp");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = dir.filePath("folder.pwp");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QStringList commands[] = {
        {"check", pipe},
        {"dump", pipe},
        {"set", pipe, "AppTitle", "X"},
        {"resave", pipe, dir.filePath("out.pwp")},
        {"build", pipe, "--output", dir.filePath("app"), "--runtime", PW_BINARY},
    };
    for (const QStringList &args : commands) {
        SCOPED_TRACE(args.join(' ').toStdString());
        expectRefused(runTool(args), "Not a regular file");
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("out.pwp")));
    EXPECT_FALSE(QFile::exists(dir.filePath("app")));
    const ToolRun r = runTool({"check", folder});
    expectRefused(r, "Is a directory");
    EXPECT_FALSE(r.err.contains("No such file")) << r.err.toStdString();
}

// Each count fits the bytes that follow it, but only because a hole of zeros
// follows; the reader must stop at the count, within the memory limit.
TEST(Readers, CountsBackedOnlyByASparseHoleAreRefused)
{
    QTemporaryDir dir;
    const QString sample = emptyProject(dir, "sample.pwp");
    const QByteArray bytes = [&] {
        QFile f(sample);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_GT(bytes.size(), 62);
    const qint64 pageCountAt = bytes.size() - 4;
    ASSERT_EQ(qFromLittleEndian<qint32>(bytes.constData() + pageCountAt), 0);
    // The header (magic, format version, three reserved strings) takes 54
    // bytes; the body's version and its variable count follow.
    ASSERT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 54), 2);
    const qint64 variableCountAt = 58;

    struct Case
    {
        const char *what;
        qint64 at;
        qint32 count;
        qint64 size;
        const char *reason;
    };
    const Case cases[] = {
        // Larger than any project can be: refused before reading.
        {"2^31-1 pages over 32 GB", pageCountAt, 0x7FFFFFFF, pageCountAt + 4 + (qint64(16) << 31),
         "File too large"},
        {"16 M pages in 256 MB", pageCountAt, 16 << 20, pageCountAt + 4 + (qint64(256) << 20),
         "(Error Code: 22/5523)"},
        {"32 M variables in 1 GB of zeros", variableCountAt, 32 << 20,
         variableCountAt + 4 + qint64(33) * (32 << 20), "(Error Code: 22/5523)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = dir.filePath("sparse.pwp");
        QFile::remove(file);
        ASSERT_TRUE(QFile::copy(sample, file));
        plantCount(file, c.at, c.count, c.size);
        expectRefused(runTool({"check", file}), c.reason);
    }
}

} // namespace
