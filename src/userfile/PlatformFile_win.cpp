#include "userfile/PlatformFile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <io.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace vz4 {

namespace PlatformFile {

namespace {

using Seam::Step;

// A virus scanner or a sync client may hold the file for a moment; the
// rename is tried again for about two seconds before it counts as failed.
constexpr int kReplaceAttempts = 20;
constexpr DWORD kReplaceRetryDelayMs = 100;

std::wstring nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

Result failure(Failure step, FileOperation operation, DWORD code)
{
    Result r;
    r.ok = false;
    r.failure = step;
    r.fault.operation = operation;
    r.fault.systemError = int(code);
    return r;
}

// The hook's answer for step, as the last error; false when the step is to fail.
bool allowed(Step step)
{
    const int code = Seam::at(step);
    if (code > 0) {
        SetLastError(DWORD(code));
        return false;
    }
    return true;
}

// Another program holds the file for a moment.
bool busy(DWORD code)
{
    return code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION;
}

// A temporary file is named after its target: "User1.vz.tmp-" and eight
// hexadecimal digits (a name too long for that keeps its start, see
// fittedStem), so that the next store of the target knows its leftovers.
constexpr int kTempDigits = 8;
const QString kTempMark = QStringLiteral(".tmp-");

QString tempPrefixFor(const QString &target)
{
    const QFileInfo info(target);
    return info.path() + QLatin1Char('/') +
           fittedStem(info.fileName(), kTempMark.size() + kTempDigits) + kTempMark;
}

QString tempNameFor(const QString &target)
{
    const quint32 r = QRandomGenerator::global()->generate();
    return tempPrefixFor(target) +
           QString::number(r, 16).rightJustified(kTempDigits, QLatin1Char('0'));
}

bool hexDigits(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
    });
}

// Removes the temporary files of target that a store stopped before its
// rename left behind; called under target's StoreLock.
void removeStaleTemps(const QString &target)
{
    const QString prefix = tempPrefixFor(target);
    const QString folder = QFileInfo(prefix).path();
    const QString namePrefix = QFileInfo(prefix).fileName();
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(nativePath(prefix + QStringLiteral("*")).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    std::vector<std::wstring> stale;
    do {
        const QString name = QString::fromWCharArray(found.cFileName);
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
            name.size() == namePrefix.size() + kTempDigits &&
            name.startsWith(namePrefix, Qt::CaseInsensitive) &&
            hexDigits(name.mid(namePrefix.size()))) {
            stale.push_back(nativePath(folder + QLatin1Char('/') + name));
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    for (const std::wstring &path : stale) {
        DeleteFileW(path.c_str());
    }
}

// Writes every byte in pieces.
bool writeAll(HANDLE file, const char *data, qint64 size, Step step)
{
    constexpr qint64 kPiece = 256 * 1024;
    while (size > 0) {
        if (!allowed(step)) {
            return false;
        }
        const DWORD chunk = DWORD(std::min(size, kPiece));
        DWORD written = 0;
        if (!WriteFile(file, data, chunk, &written, nullptr)) {
            return false;
        }
        if (written == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

bool flush(HANDLE file, Step step)
{
    return allowed(step) && FlushFileBuffers(file);
}

void removeFile(const std::wstring &path)
{
    const DWORD code = GetLastError();
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(path.c_str());
    SetLastError(code);
}

// A new file under a fresh temporary name made from namedAfter. CREATE_NEW
// fails when the name exists: someone else's file is never opened. Only the
// store's new file passes the TempCreate step (gated): a backup's temporary
// name is this layer's own way of making it whole or absent.
HANDLE createTemp(const QString &namedAfter, std::wstring &name, bool gated)
{
    if (gated && !allowed(Step::TempCreate)) {
        return INVALID_HANDLE_VALUE;
    }
    for (int attempt = 0; attempt < 32; ++attempt) {
        name = nativePath(tempNameFor(namedAfter));
        const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            return file;
        }
        const DWORD code = GetLastError();
        if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) {
            return INVALID_HANDLE_VALUE;
        }
    }
    return INVALID_HANDLE_VALUE;
}

// Writes data, flushes it and closes the file; on failure the file is
// closed and removed, and the last error says why.
bool writeAndClose(HANDLE file, const std::wstring &name, QByteArrayView data, Step write,
                   Step sync, bool seamPoints, FileOperation &what)
{
    if (!writeAll(file, data.data(), data.size(), write)) {
        what = FileOperation::WriteTemp;
    } else {
        if (seamPoints) {
            Seam::at(Step::Written);
        }
        if (!flush(file, sync)) {
            what = FileOperation::SyncTemp;
        } else {
            if (seamPoints) {
                Seam::at(Step::Synced);
            }
            if (CloseHandle(file)) {
                return true;
            }
            what = FileOperation::CloseTemp;
            removeFile(name);
            return false;
        }
    }
    const DWORD code = GetLastError();
    CloseHandle(file);
    removeFile(name);
    SetLastError(code);
    return false;
}

// Writes data into target itself, from its first byte, and flushes it. When
// a write fails after the first byte, original goes back the same way.
Result writeInPlace(const std::wstring &target, QByteArrayView data, QByteArrayView original)
{
    const HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return failure(Failure::Write, FileOperation::OpenToWrite, GetLastError());
    }
    auto put = [file](QByteArrayView bytes) {
        LARGE_INTEGER start{};
        return SetFilePointerEx(file, start, nullptr, FILE_BEGIN) &&
               writeAll(file, bytes.data(), bytes.size(), Step::Write) && SetEndOfFile(file);
    };
    if (!put(data)) {
        const DWORD code = GetLastError();
        // The file may hold part of the new bytes: the old ones go back.
        const bool restored = put(original) && flush(file, Step::Sync);
        CloseHandle(file);
        return failure(restored ? Failure::Write : Failure::InPlace, FileOperation::WriteInPlace,
                       code);
    }
    Seam::at(Step::Written);
    if (!flush(file, Step::Sync)) {
        const DWORD code = GetLastError();
        CloseHandle(file);
        return failure(Failure::InPlace, FileOperation::Sync, code);
    }
    Seam::at(Step::Synced);
    if (!CloseHandle(file)) {
        return failure(Failure::InPlace, FileOperation::Close, GetLastError());
    }
    Seam::at(Step::Replaced);
    return Result::done(true);
}

// The number of names the file has; 1 when it cannot be told.
DWORD linkCount(const std::wstring &path)
{
    const HANDLE file = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return 1;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    return known ? info.nNumberOfLinks : 1;
}

// Another program has the file open without letting it be moved. Asked
// before ReplaceFileW, which (under Wine) leaves a temporary file of its own
// behind in the folder each time this makes it fail.
bool heldByAnother(const std::wstring &path)
{
    const HANDLE file =
        CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return GetLastError() == ERROR_SHARING_VIOLATION;
    }
    CloseHandle(file);
    return false;
}

// ReplaceFileW errors that say it cannot work here (some network shares and
// file systems), not that something went wrong.
bool replaceUnsupported(DWORD code)
{
    return code == ERROR_NOT_SUPPORTED || code == ERROR_INVALID_PARAMETER ||
           code == ERROR_INVALID_FUNCTION || code == ERROR_CALL_NOT_IMPLEMENTED;
}

// Wine's ReplaceFileW is two renames: the old file goes to a name of its
// own (and is deleted) before the new one takes the name, so that for a
// moment there is no file at the name at all, and another store's or a
// load's look finds none. It keeps nothing a plain rename would not keep
// there: under Wine the new file is renamed over the old one instead, which
// leaves a file at the name throughout.
bool replaceIsTwoRenames()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// Renames temp over target, retrying while another program holds a file.
bool moveOver(const std::wstring &temp, const std::wstring &target, DWORD flags)
{
    for (int attempt = 1;; ++attempt) {
        if (MoveFileExW(temp.c_str(), target.c_str(), flags)) {
            return true;
        }
        const DWORD code = GetLastError();
        if (!busy(code) || attempt >= kReplaceAttempts) {
            SetLastError(code);
            return false;
        }
        Sleep(kReplaceRetryDelayMs);
    }
}

} // namespace

bool Probe::missing() const
{
    return errorCode == ERROR_FILE_NOT_FOUND || errorCode == ERROR_PATH_NOT_FOUND;
}

bool Probe::linkLoop() const
{
    return errorCode == ERROR_CANT_RESOLVE_FILENAME;
}

bool Probe::nameTooLong() const
{
    return errorCode == ERROR_FILENAME_EXCED_RANGE;
}

Probe probe(const QString &path)
{
    Probe result;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(nativePath(path).c_str(), GetFileExInfoStandard, &data)) {
        result.errorCode = int(GetLastError());
    } else {
        result.regular = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    }
    return result;
}

QString resolveShownName(const QString &path)
{
    return path; // names are UTF-16: a dialog gives them as they are
}

QString canonicalPath(const QString &path, int &errorCode)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    errorCode = canonical.isEmpty() ? ERROR_FILE_NOT_FOUND : 0;
    return canonical;
}

Result openToRead(const QString &path, QFile &file)
{
    // Shared for deletion too: a store of another program renames its new
    // file over this one, and for a moment holds it with the right to delete
    // it, which a reader that does not share deletion (as QFile opens) is
    // refused with a sharing violation.
    const HANDLE handle = CreateFileW(nativePath(path).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return failure(Failure::Write, FileOperation::OpenToRead, GetLastError());
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        return failure(Failure::Write, FileOperation::OpenToRead, ERROR_TOO_MANY_OPEN_FILES);
    }
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        _close(fd);
        Result r = failure(Failure::Write, FileOperation::OpenToRead, 0);
        r.fault.systemText = file.errorString();
        return r;
    }
    return Result::done();
}

int permissionBits(const QString &path)
{
    Q_UNUSED(path);
    return -1; // access rules come from the folder
}

bool makeFolders(const QString &folder, int mode, QStringList &made)
{
    Q_UNUSED(mode);
    made.clear();
    QStringList missing; // the deepest first
    for (QString at = QDir::cleanPath(folder); !QFileInfo::exists(at);) {
        missing << at;
        const QString up = QFileInfo(at).path();
        if (up == at) {
            break;
        }
        at = up;
    }
    for (auto it = missing.crbegin(); it != missing.crend(); ++it) {
        if (!CreateDirectoryW(nativePath(*it).c_str(), nullptr)) {
            if (GetLastError() == ERROR_ALREADY_EXISTS) {
                continue;
            }
            const DWORD code = GetLastError();
            removeFolders(made);
            made.clear();
            SetLastError(code);
            return false;
        }
        made << *it;
    }
    return QFileInfo(folder).isDir();
}

void removeFolders(const QStringList &folders)
{
    for (auto it = folders.crbegin(); it != folders.crend(); ++it) {
        RemoveDirectoryW(nativePath(*it).c_str());
    }
}

qsizetype nameLength(const QString &name)
{
    return name.size();
}

StoreLock::~StoreLock()
{
    if (held()) {
        // The lock file was opened to be deleted on close: it goes with the
        // lock, and with a store that ends without releasing it.
        CloseHandle(reinterpret_cast<HANDLE>(m_handle));
    }
}

Result lockForStore(const QString &target, StoreLock &lock)
{
    const QFileInfo info(target);
    const std::wstring lockName =
        nativePath(info.path() + QStringLiteral("/.") + fittedStem(info.fileName(), 6) +
                   QStringLiteral(".lock"));
    QDeadlineTimer deadline(kLockWaitMs);
    // The lock is the lock file held open without sharing: no other handle
    // to it can exist, so it is deleted as soon as its one handle closes and
    // the next store makes it anew. A store that waits sees a sharing
    // violation until then.
    for (;;) {
        HANDLE file = INVALID_HANDLE_VALUE;
        DWORD code = ERROR_SUCCESS;
        if (!allowed(Step::Lock)) {
            code = GetLastError();
        } else {
            file = CreateFileW(lockName.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                               OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE,
                               nullptr);
            code = file == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
        }
        if (file != INVALID_HANDLE_VALUE) {
            lock.m_handle = reinterpret_cast<qintptr>(file);
            return Result::done();
        }
        if (code != ERROR_SHARING_VIOLATION && code != ERROR_LOCK_VIOLATION) {
            break; // the folder takes no lock file
        }
        if (deadline.hasExpired()) {
            return failure(Failure::Write, FileOperation::Lock, code);
        }
        Sleep(10);
    }

    // A folder that takes no lock file: a byte-range lock on the user file
    // itself. Windows byte-range locks bar reads of the bytes they cover: the
    // byte locked lies far beyond the end of any user file.
    constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    const HANDLE file = CreateFileW(nativePath(target).c_str(), GENERIC_READ, kShareAll, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return failure(Failure::Write, FileOperation::OpenToRead, GetLastError());
    }
    for (;;) {
        OVERLAPPED beyondEnd{};
        beyondEnd.OffsetHigh = 0x7FFFFFFF;
        if (allowed(Step::Lock) &&
            LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                       &beyondEnd)) {
            lock.m_handle = reinterpret_cast<qintptr>(file);
            return Result::done();
        }
        const DWORD code = GetLastError();
        if (code != ERROR_LOCK_VIOLATION && code != ERROR_IO_PENDING) {
            // No locks on this file system: the store goes on without.
            CloseHandle(file);
            return Result::done();
        }
        if (deadline.hasExpired()) {
            CloseHandle(file);
            return failure(Failure::Write, FileOperation::Lock, code);
        }
        Sleep(10);
    }
}

void useBinaryStandardStreams()
{
    std::fflush(stdout);
    std::fflush(stderr);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

Result checkWritable(const QString &path)
{
    // OPEN_EXISTING: the file is neither made nor shortened. A read-only
    // attribute, missing rights or another program holding the file without
    // sharing it for writing all make this fail.
    const std::wstring native = nativePath(path);
    HANDLE file = CreateFileW(native.c_str(), GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return failure(Failure::Write, FileOperation::CheckWritable, GetLastError());
    }
    CloseHandle(file);
    return Result::done();
}

Result replaceContents(const QString &target, QByteArrayView data, QByteArrayView original)
{
    // Work on the file a link points to, so the link stays a link.
    int err = 0;
    const QString canonical = canonicalPath(target, err);
    if (canonical.isEmpty()) {
        return failure(Failure::Write, FileOperation::Find, DWORD(err));
    }
    const std::wstring targetName = nativePath(canonical);

    const DWORD attributes = GetFileAttributesW(targetName.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return failure(Failure::Write, FileOperation::ReadAttributes, GetLastError());
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        return failure(Failure::Write, FileOperation::CheckKind, ERROR_INVALID_PARAMETER);
    }
    removeStaleTemps(canonical);
    // A rename would part the file from its other names.
    if (linkCount(targetName) > 1) {
        return writeInPlace(targetName, data, original);
    }

    std::wstring tempName;
    const HANDLE file = createTemp(canonical, tempName, true);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        // A folder that takes no new file: the file itself is written.
        if (code == ERROR_ACCESS_DENIED) {
            return writeInPlace(targetName, data, original);
        }
        return failure(Failure::Write, FileOperation::CreateTemp, code);
    }
    FileOperation what = FileOperation::None;
    if (!writeAndClose(file, tempName, data, Step::Write, Step::Sync, true, what)) {
        return failure(Failure::Write, what, GetLastError());
    }
    auto abandon = [&](FileOperation operation) {
        const DWORD code = GetLastError();
        removeFile(tempName);
        return failure(Failure::Replace, operation, code);
    };
    if (!allowed(Step::Rename)) {
        return abandon(FileOperation::Replace);
    }

    // ReplaceFileW gives the new file the old one's attributes, times of
    // creation, access rules and other streams.
    static const bool twoRenames = replaceIsTwoRenames();
    for (int attempt = 1; !twoRenames; ++attempt) {
        if (heldByAnother(targetName)) {
            if (attempt >= kReplaceAttempts) {
                SetLastError(ERROR_SHARING_VIOLATION);
                return abandon(FileOperation::Replace);
            }
            Sleep(kReplaceRetryDelayMs);
            continue;
        }
        if (ReplaceFileW(targetName.c_str(), tempName.c_str(), nullptr,
                         REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr,
                         nullptr)) {
            Seam::at(Step::Replaced);
            return Result::done();
        }
        const DWORD code = GetLastError();
        if (code == ERROR_UNABLE_TO_MOVE_REPLACEMENT) {
            // The old file is gone and the new one still has its temporary
            // name: it goes in place by a plain rename.
            if (moveOver(tempName, targetName, MOVEFILE_WRITE_THROUGH)) {
                Seam::at(Step::Replaced);
                return Result::done();
            }
            Result r = failure(Failure::InPlace, FileOperation::Replace, GetLastError());
            r.fault.keptPath = QDir::fromNativeSeparators(QString::fromStdWString(tempName));
            return r; // the temporary file is the only copy of the new bytes: it stays
        }
        if (replaceUnsupported(code)) {
            break;
        }
        if (!busy(code) || attempt >= kReplaceAttempts) {
            SetLastError(code);
            return abandon(FileOperation::Replace);
        }
        Sleep(kReplaceRetryDelayMs);
    }

    // Where ReplaceFileW cannot work (or is not one step), the target's attributes (hidden,
    // archive, ...) are given to the new file, which is renamed over it; the
    // folder's access rules apply to it as to any file made there.
    constexpr DWORD kKept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                            FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    const DWORD kept = attributes & kKept;
    if (!SetFileAttributesW(tempName.c_str(), kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL)) {
        const DWORD code = GetLastError();
        removeFile(tempName);
        return failure(Failure::Write, FileOperation::SetTempAttributes, code);
    }
    if (!moveOver(tempName, targetName, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return abandon(FileOperation::Replace);
    }
    Seam::at(Step::Replaced);
    return Result::done();
}

NewFileResult writeNewFile(const QString &path, QByteArrayView data, int mode)
{
    Q_UNUSED(mode); // the backup takes the access rules of its folder
    NewFileResult result;
    auto fail = [&](FileOperation what, DWORD code) {
        static_cast<Result &>(result) = failure(Failure::Write, what, code);
        result.existed = code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS;
        return result;
    };
    const std::wstring name = nativePath(path);
    if (GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES) {
        return fail(FileOperation::NameTaken, ERROR_FILE_EXISTS);
    }
    // Written under a temporary name and renamed once complete: the file is
    // whole or absent. Without MOVEFILE_REPLACE_EXISTING the rename fails
    // when a file of that name exists; none is ever replaced.
    std::wstring tempName;
    const HANDLE file = createTemp(path, tempName, false);
    if (file == INVALID_HANDLE_VALUE) {
        return fail(FileOperation::Create, GetLastError());
    }
    FileOperation what = FileOperation::None;
    if (!writeAndClose(file, tempName, data, Step::BackupWrite, Step::BackupSync, false, what)) {
        return fail(what, GetLastError());
    }
    if (!moveOver(tempName, name, MOVEFILE_WRITE_THROUGH)) {
        const DWORD code = GetLastError();
        removeFile(tempName);
        return fail(FileOperation::Create, code);
    }
    Seam::at(Step::BackupMade);
    return NewFileResult{Result::done(), false};
}

} // namespace PlatformFile

} // namespace vz4
