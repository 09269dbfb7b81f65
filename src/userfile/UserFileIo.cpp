#include "UserFileIo.h"

#include "userfile/ByteFields.h"
#include "userfile/EditionEvidence.h"
#include "userfile/PlatformFile.h"
#include "userfile/ScenarioIo.h"
#include "userfile/TableLocator.h"
#include "userfile/UserFileBackup.h"

#include <QFile>

#include <functional>
#include <optional>
#include <utility>

namespace vz4 {

namespace {

// Whether two profiles put every table at the same place.
bool sameTablePlaces(const EditionProfile &a, const EditionProfile &b)
{
    for (int t = 0; t < kTableCount; ++t) {
        const TableLocation &x = a.tables[size_t(t)];
        const TableLocation &y = b.tables[size_t(t)];
        if (x.valid != y.valid || (x.valid && (x.base != y.base || x.stride != y.stride))) {
            return false;
        }
    }
    return true;
}

FileError makeError(FileErrorKind kind, const FileFault &fault = {})
{
    FileError error;
    error.kind = kind;
    error.fault = fault;
    return error;
}

FileFault faultOf(FileOperation operation, const QString &systemText = {})
{
    FileFault fault;
    fault.operation = operation;
    fault.systemText = systemText;
    return fault;
}

// The kind of error for a path that names nothing to read; None when it
// names something.
FileErrorKind pathError(const PlatformFile::Probe &probe)
{
    if (probe.errorCode == 0) {
        return FileErrorKind::None;
    }
    if (probe.linkLoop()) {
        return FileErrorKind::LinkLoop;
    }
    if (probe.nameTooLong()) {
        return FileErrorKind::PathTooLong;
    }
    return probe.missing() ? FileErrorKind::Missing : FileErrorKind::CannotOpen;
}

// The whole file in one read into a buffer of its size. A file that grew
// since its size was asked is read on to its end, one that shrank gives what
// it still holds: the bytes are those of the file at the time of the read.
// Missing when there is no file at the path, TooLarge (and not read) when it
// is longer than kUserFileSizeLimit.
FileError readWhole(const QString &path, QByteArray &bytes)
{
    const PlatformFile::Probe probe = PlatformFile::probe(path);
    if (const FileErrorKind kind = pathError(probe); kind != FileErrorKind::None) {
        FileFault fault;
        fault.operation = FileOperation::OpenToRead;
        fault.systemError = probe.errorCode;
        return makeError(kind, kind == FileErrorKind::CannotOpen ? fault : FileFault{});
    }
    if (!probe.regular) {
        return makeError(FileErrorKind::CannotOpen, faultOf(FileOperation::CheckKind));
    }
    // Unbuffered: the bytes go straight from the system into the buffer.
    QFile file;
    if (const PlatformFile::Result opened = PlatformFile::openToRead(path, file); !opened.ok) {
        return makeError(FileErrorKind::CannotOpen, opened.fault);
    }
    const auto readFailed = [&] {
        bytes.clear();
        return makeError(FileErrorKind::CannotRead,
                         faultOf(FileOperation::Read, file.errorString()));
    };
    // The size of the file opened, which may have been replaced since it was
    // looked at; a file that grows while it is read is read up to the limit.
    const qint64 size = file.size();
    if (size > kUserFileSizeLimit) {
        return makeError(FileErrorKind::TooLarge);
    }
    QByteArray buffer(qsizetype(size), Qt::Uninitialized);
    qint64 got = 0;
    while (got < size) {
        const qint64 n = file.read(buffer.data() + got, size - got);
        if (n < 0) {
            return readFailed();
        }
        if (n == 0) {
            break; // shorter than it was
        }
        got += n;
    }
    buffer.truncate(qsizetype(got));
    if (got == size) {
        // Nothing more unless the file grew: the first look for more goes
        // into a small buffer on the stack, which is all a file that kept its
        // size needs; only a file that grew gets a larger one.
        char first[512];
        QByteArray chunk;
        for (;;) {
            char *into = chunk.isEmpty() ? first : chunk.data();
            const qint64 n = file.read(into, chunk.isEmpty() ? qint64(sizeof first) : chunk.size());
            if (n < 0) {
                return readFailed();
            }
            if (n == 0) {
                break;
            }
            if (buffer.size() + n > kUserFileSizeLimit) {
                bytes.clear();
                return makeError(FileErrorKind::TooLarge);
            }
            buffer.append(into, qsizetype(n));
            if (chunk.isEmpty()) {
                chunk = QByteArray(64 * 1024, Qt::Uninitialized);
            }
        }
    }
    bytes = std::move(buffer);
    return {};
}

StoreOutcome storeFailure(const FileError &error)
{
    StoreOutcome outcome;
    outcome.error = error;
    return outcome;
}

StoreOutcome storeFailure(FileErrorKind kind, const FileFault &fault = {})
{
    return storeFailure(makeError(kind, fault));
}

} // namespace

LoadOutcome ReadUserFile(const QString &path)
{
    return ReadUserFileAs(path, DetectEdition(path));
}

LoadOutcome ReadUserFileAs(const QString &path, Edition edition)
{
    LoadOutcome outcome;
    QByteArray bytes;
    outcome.error = readWhole(path, bytes);
    if (!outcome.error.ok()) {
        return outcome;
    }

    LoadedUserFile &file = outcome.file;
    file.path = path;
    // Read with the other edition's layout, a file would show bytes of other
    // fields as its tables, and a store would write there.
    if (const std::optional<Edition> content = EditionOfContent(bytes);
        content && *content != edition) {
        outcome.error =
            makeError(*content == Edition::Pk ? FileErrorKind::LooksPk : FileErrorKind::LooksPlain);
        return outcome;
    }
    file.profile = LocateTables(bytes, edition);
    // A file cut short says so; one in which nothing searched for was found,
    // or a city name lying too early for the city table, says that its
    // tables were not found.
    if (!FixedFieldsFitFile(file.profile, bytes.size())) {
        outcome.error = makeError(FileErrorKind::TooShort);
        return outcome;
    }
    if (!TablesFound(file.profile)) {
        outcome.error = makeError(FileErrorKind::TablesNotFound);
        return outcome;
    }
    // A name searched for found inside another table (a general named
    // "ロンドン", a copy of the standby marker): a store would write that
    // table's fields over the other one's.
    if (!TablesApart(file.profile)) {
        outcome.error = makeError(FileErrorKind::TablesOverlap);
        return outcome;
    }
    if (!ProfileFitsFile(file.profile, bytes.size())) {
        outcome.error = makeError(FileErrorKind::TooShort);
        return outcome;
    }
    if (!ReadScenario(bytes, file.profile, file.model)) {
        // Every position was checked against the length above; a read that
        // still strays leaves a model that must not be shown or written.
        outcome.error = makeError(FileErrorKind::TooShort);
        return outcome;
    }
    file.bytes = std::move(bytes);
    return outcome;
}

StoreOutcome StoreIntoUserFile(const LoadedUserFile &loaded, const ScenarioModel &model,
                               WriteTargets targets)
{
    return StoreIntoUserFile(loaded, model, targets, BackupSession::thisRun());
}

namespace {

// Makes the new bytes of a store out of current, the file's bytes as loaded:
// an error kind other than None refuses the store before anything is written.
using NewBytes = std::function<FileErrorKind(QByteArray &current, StoreOutcome &outcome)>;

StoreOutcome storeChecked(const LoadedUserFile &loaded, BackupSession &backups,
                          const NewBytes &newBytes, bool keepLastStored = false);

} // namespace

StoreOutcome StoreIntoUserFile(const LoadedUserFile &loaded, const ScenarioModel &model,
                               WriteTargets targets, BackupSession &backups)
{
    return storeChecked(loaded, backups, [&](QByteArray &current, StoreOutcome &outcome) {
        // current is this store's own copy of the file (nothing else shares
        // it), so the store steps write straight into it; the writer never
        // changes its length and refuses what lies outside it.
        FieldWriter writer(current);
        outcome.skipped = RunStoreSteps(writer, loaded.profile, model, targets);
        if (!writer.ok()) {
            return FileErrorKind::StrayWrite;
        }
        // The next load finds the city and standby tables by searching the
        // bytes. New bytes in which they would be found elsewhere (a city
        // other than the first named "ロンドン", the first city renamed in the
        // plain edition, a general given that name) are not written: that
        // load would show other bytes as those tables, and its stores would
        // write them at those places.
        if (!sameTablePlaces(LocateTables(current, loaded.profile.edition), loaded.profile)) {
            return FileErrorKind::TablesMoved;
        }
        return FileErrorKind::None;
    });
}

bool TablesFitLoadedFile(const LoadedUserFile &loaded, const LoadedUserFile &other)
{
    return other.profile.edition == loaded.profile.edition &&
           other.bytes.size() == loaded.bytes.size() &&
           sameTablePlaces(other.profile, loaded.profile);
}

StoreOutcome StoreWholeBytes(const LoadedUserFile &loaded, const QByteArray &bytes,
                             BackupSession &backups)
{
    return storeChecked(
        loaded, backups,
        [&](QByteArray &current, StoreOutcome &) {
            // Bytes of another length or with their tables elsewhere are no
            // version of this file: the next load would read them otherwise.
            if (bytes.size() != current.size() ||
                !sameTablePlaces(LocateTables(bytes, loaded.profile.edition), loaded.profile)) {
                return FileErrorKind::TablesMoved;
            }
            current = bytes;
            return FileErrorKind::None;
        },
        true);
}

namespace {

StoreOutcome storeChecked(const LoadedUserFile &loaded, BackupSession &backups,
                          const NewBytes &newBytes, bool keepLastStored)
{
    // Work on the file a symbolic link points to, so that the link is kept
    // and the file it names gets the new bytes.
    int pathCode = 0;
    const QString target = PlatformFile::canonicalPath(loaded.path, pathCode);
    if (target.isEmpty()) {
        // stat tells a path too long as a whole, where realpath meets a
        // missing folder first.
        PlatformFile::Probe probe = PlatformFile::probe(loaded.path);
        if (probe.errorCode == 0) {
            probe.errorCode = pathCode;
        }
        const FileErrorKind kind = pathError(probe);
        if (kind == FileErrorKind::LinkLoop || kind == FileErrorKind::PathTooLong) {
            return storeFailure(kind);
        }
        FileFault fault = faultOf(FileOperation::Find);
        fault.systemError = pathCode;
        return storeFailure(FileErrorKind::NotWritable, fault);
    }

    // From the re-read below to the read-back no other store of this file
    // runs: one that comes after finds the file changed and is refused.
    PlatformFile::StoreLock lock;
    if (const PlatformFile::Result locked = PlatformFile::lockForStore(target, lock); !locked.ok) {
        // The summary says it all for a lock another store holds.
        if (locked.fault.operation == FileOperation::Lock) {
            return storeFailure(FileErrorKind::Locked);
        }
        return storeFailure(FileErrorKind::NotWritable, locked.fault);
    }

    const PlatformFile::Result writable = PlatformFile::checkWritable(target);
    if (!writable.ok) {
        return storeFailure(FileErrorKind::NotWritable, writable.fault);
    }

    QByteArray current;
    const FileError readError = readWhole(target, current);
    if (!readError.ok()) {
        return storeFailure(readError);
    }
    // The positions of the profile hold only for the bytes they were found in.
    if (current != loaded.bytes) {
        return storeFailure(FileErrorKind::ChangedOnDisk);
    }

    StoreOutcome outcome;
    if (const FileErrorKind refused = newBytes(current, outcome); refused != FileErrorKind::None) {
        return storeFailure(refused);
    }

    // The file as loaded (which it still is) is kept before anything is
    // written, unless it is what this session's last store into it wrote.
    const BackupSession::Made backup =
        backups.ensureBackup(loaded.path, target, loaded.bytes, keepLastStored);
    if (!backup.ok) {
        StoreOutcome failed = storeFailure(FileErrorKind::BackupFailed);
        failed.error.backupRefusals = backup.refusals;
        return failed;
    }
    outcome.backupPath = backup.path;
    outcome.newBackup = backup.made;
    outcome.backupFallback = backup.fallback;

    const PlatformFile::Result replaced =
        PlatformFile::replaceContents(target, current, loaded.bytes);
    if (!replaced.ok) {
        switch (replaced.failure) {
        case PlatformFile::Failure::InPlace:
            outcome.error.kind = FileErrorKind::InPlaceFailed;
            break;
        case PlatformFile::Failure::Replace:
            outcome.error.kind = FileErrorKind::ReplaceFailed;
            break;
        default:
            outcome.error.kind = FileErrorKind::WriteFailed;
            break;
        }
        outcome.error.fault = replaced.fault;
        outcome.error.backupPath = backup.path;
        outcome.skipped = {};
        return outcome;
    }
    outcome.inPlace = replaced.inPlace;

    const PlatformFile::Result verify =
        PlatformFile::compareWithFile(target, current, PlatformFile::Seam::Step::ReadBack);
    if (!verify.ok) {
        outcome.error.kind = FileErrorKind::VerifyFailed;
        outcome.error.fault = verify.fault;
        outcome.error.backupPath = backup.path;
        outcome.skipped = {};
        return outcome;
    }
    backups.noteStored(target, current);
    return outcome;
}

} // namespace

} // namespace vz4
