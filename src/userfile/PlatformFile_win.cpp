#include "PlatformFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <string>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace PlatformFile {

namespace {

// A virus scanner or a sync client may hold the file for a moment; the
// rename is tried again for about two seconds before it counts as failed.
constexpr int kReplaceAttempts = 20;
constexpr DWORD kReplaceRetryDelayMs = 100;

std::wstring nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

QString systemReason(DWORD code)
{
    wchar_t *buffer = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                            | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, reinterpret_cast<LPWSTR>(&buffer), 0,
                                        nullptr);
    QString text;
    if (length != 0 && buffer != nullptr) {
        text = QString::fromWCharArray(buffer, int(length)).trimmed();
    } else {
        text = QStringLiteral("Windows error %1").arg(code);
    }
    if (buffer != nullptr) {
        LocalFree(buffer);
    }
    return text;
}

Result failure(Failure step, const QString &what, DWORD code)
{
    Result r;
    r.ok = false;
    r.failure = step;
    r.error = what + QStringLiteral(": ") + systemReason(code);
    return r;
}

QString tempNameFor(const QFileInfo &target)
{
    const quint32 r = QRandomGenerator::global()->generate();
    return target.absolutePath() + QLatin1Char('/') + target.fileName() + QStringLiteral(".tmp-")
           + QString::number(r, 16).rightJustified(8, QLatin1Char('0'));
}

bool writeAll(HANDLE file, const char *data, qint64 size)
{
    while (size > 0) {
        const DWORD chunk = DWORD(std::min<qint64>(size, qint64(1) << 30));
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

void removeTemp(const std::wstring &temp)
{
    SetFileAttributesW(temp.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(temp.c_str());
}

} // namespace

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
        return failure(Failure::Write, QStringLiteral("書込用に開けません"), GetLastError());
    }
    CloseHandle(file);
    return Result{true, {}, Failure::None};
}

Result replaceAtomically(const QString &target, QByteArrayView data)
{
    // Work on the file a link points to, so the link stays a link.
    const QString canonical = QFileInfo(target).canonicalFilePath();
    if (canonical.isEmpty()) {
        return failure(Failure::Write, QStringLiteral("ファイルが見つかりません"),
                       ERROR_FILE_NOT_FOUND);
    }
    const QFileInfo targetInfo(canonical);
    const std::wstring targetName = nativePath(canonical);

    const DWORD attributes = GetFileAttributesW(targetName.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return failure(Failure::Write, QStringLiteral("ファイルの属性を読めません"), GetLastError());
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        return failure(Failure::Write, QStringLiteral("通常のファイルではありません"),
                       ERROR_INVALID_PARAMETER);
    }

    std::wstring tempName;
    HANDLE file = INVALID_HANDLE_VALUE;
    DWORD createError = ERROR_SUCCESS;
    for (int attempt = 0; attempt < 32 && file == INVALID_HANDLE_VALUE; ++attempt) {
        tempName = nativePath(tempNameFor(targetInfo));
        // CREATE_NEW fails when the name exists: never opens someone else's file.
        file = CreateFileW(tempName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            createError = GetLastError();
            if (createError != ERROR_FILE_EXISTS && createError != ERROR_ALREADY_EXISTS) {
                break;
            }
        }
    }
    if (file == INVALID_HANDLE_VALUE) {
        return failure(Failure::Write, QStringLiteral("一時ファイルを作成できません"), createError);
    }

    auto abandon = [&](Failure step, const QString &what) {
        const DWORD code = GetLastError();
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            file = INVALID_HANDLE_VALUE;
        }
        removeTemp(tempName);
        return failure(step, what, code);
    };

    if (!writeAll(file, data.data(), data.size())) {
        return abandon(Failure::Write, QStringLiteral("一時ファイルに書き込めません"));
    }
    if (!FlushFileBuffers(file)) {
        return abandon(Failure::Write, QStringLiteral("一時ファイルをディスクに書き出せません"));
    }
    const HANDLE closing = file;
    file = INVALID_HANDLE_VALUE;
    if (!CloseHandle(closing)) {
        return abandon(Failure::Write, QStringLiteral("一時ファイルを閉じられません"));
    }

    // The target's attributes (hidden, archive, ...) go to the new file. The
    // folder's access rules apply to it as to any file made there.
    constexpr DWORD kKept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM
                            | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    const DWORD kept = attributes & kKept;
    if (!SetFileAttributesW(tempName.c_str(), kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL)) {
        return abandon(Failure::Write, QStringLiteral("一時ファイルの属性を設定できません"));
    }

    for (int attempt = 1;; ++attempt) {
        if (MoveFileExW(tempName.c_str(), targetName.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            return Result{true, {}, Failure::None};
        }
        const DWORD code = GetLastError();
        const bool busy = code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION;
        if (!busy || attempt >= kReplaceAttempts) {
            SetLastError(code);
            return abandon(Failure::Replace, QStringLiteral("ファイルを置き換えられません"));
        }
        Sleep(kReplaceRetryDelayMs);
    }
}

} // namespace PlatformFile
