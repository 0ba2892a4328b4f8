#pragma once

#include "model/appstate.h"
#include "model/pagedata.h"
#include "storage/propertyblock.h"
#include "storage/streams.h"

#include <memory>
#include <vector>

namespace pw::platform {
class FileLock;
}

namespace pw {

// Project file header: magic (bytes 4A A1 20 00) and the format version.
// Version 0: the only one so far.
constexpr qint32 ProjectFileMagic = 2138442;
constexpr qint32 ProjectFileFormatVersion = 0;
// Positions in a project file and in a built image are int32: neither can be
// larger, and a reader refuses a larger file before reading it.
constexpr qint64 MaxProjectFileSize = 0x7FFFFFFF;

// Where a page block landed in a written body.
struct PagePlace
{
    qint32 position = 0;
    qint32 length = 0;
};

// Writes the project body at the target's position. Unchanged pages (no
// in-memory block) are copied from the source, the file their positions refer
// to. The page table in the output records the new places; the project's own
// page records are not changed: the caller commits `places` once the output is
// safely in place.
bool WriteProjectBody(OutStream &target, InStream *source, const QString &progressCaption,
                      const AppState &state, const StorageContext &ctx,
                      std::vector<PagePlace> *places);

// Reads a body into the project (the caller has reset it). The page summaries
// are read only when asked (the designer); a built application stops after
// the page table.
bool ReadProjectBody(InStream &s, AppState &state, const StorageContext &ctx, bool readSummaries);

// Reads a project file's header and body from a stream (the project reset before).
bool ReadProjectStream(InStream &s, AppState &state, const StorageContext &ctx);

// Resets the project and reads a project file; messages as the designer shows
// them. Only a plain file is read: a folder, a pipe or a device is refused with
// the system's reason, as is a file that runs out of memory.
bool ReadProjectFile(const QString &fileName, AppState &state, const StorageContext &ctx);

// Saves the project to fileName through a temporary file in its folder (a new
// file whose name starts with the project's name, its extension replaced by
// "._"), copying unchanged pages from orgName (Save As) or from the current
// project file. The temporary file is flushed to the disk and then moves over
// the project file in one step, so the project file is always either the old
// or the new project; on any failure it is removed again. A link is saved
// through to the file it names; the file keeps its permissions and group (a
// hard link to it is not kept). The whole save holds the project's lock. On
// success every in-memory page block is dropped, the pages point into the new
// file and ProjectChanged is cleared.
bool SaveProjectFile(AppState &state, const QString &fileName, const QString &orgName,
                     const StorageContext &ctx);

// The start of the name of the temporary file a save writes first.
QString TemporarySaveName(const QString &fileName);

// Keeps other saves of one project file out while it is held: a save holds it
// for the whole save, a tool for its whole read, change and save (saves inside
// it then go on). Another holder is waited for a few seconds, then acquire()
// shows that the project is being saved elsewhere and fails.
class ProjectFileLock
{
public:
    explicit ProjectFileLock(const QString &fileName);
    ~ProjectFileLock();
    ProjectFileLock(const ProjectFileLock &) = delete;
    ProjectFileLock &operator=(const ProjectFileLock &) = delete;
    bool acquire();

private:
    QString m_target;
    std::unique_ptr<platform::FileLock> m_lock;
    bool m_nested = false;
};

// The lock file beside a project file (links followed).
QString SaveLockName(const QString &fileName);
// How long a save waits for another one's lock; tests shorten it.
void SetSaveLockWaitForTesting(int milliseconds);

// Loads a page block: from the page's in-memory block when it has one, else
// from DataFileName at the page's position.
bool LoadPage(const TFormData &page, TPageData &data, const AppState &state,
              const StorageContext &ctx);

// Stores the edited page into its in-memory block and refreshes its summary,
// web caption and colour and the positions noted inside the block.
bool StorePage(TFormData &page, const TPageData &data, TColor rootColor, const StorageContext &ctx);

} // namespace pw
