#include "IniFile.h"

#include "userfile/Cp932.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringList>
#include <QTemporaryFile>

#include <utility>

namespace vz4 {

namespace {

// A settings file brought from Windows is in code page 932; one written here is
// in UTF-8. Each file is written back in the encoding it was read in, unless a
// new value needs UTF-8 (convertToUtf8).
enum class Encoding { Utf8, Cp932 };

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

QString decodeText(const QByteArray &bytes, Encoding encoding)
{
    if (encoding == Encoding::Utf8) {
        return QString::fromUtf8(bytes);
    }
    return Cp932::decode(bytes);
}

// The bytes of text in the file's encoding; false when the encoding cannot
// hold the text exactly (a stored "?" in place of a character would silently
// spoil a remembered path).
bool encodeText(const QString &text, Encoding encoding, QByteArray *bytes)
{
    if (encoding == Encoding::Utf8) {
        *bytes = text.toUtf8();
        return true;
    }
    const QByteArray encoded = Cp932::encode(text);
    if (Cp932::decode(encoded) != text) {
        return false;
    }
    *bytes = encoded;
    return true;
}

bool isValidUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    Q_UNUSED(text);
    return !decoder.hasError();
}

enum class LineKind { Blank, Comment, Section, Key, Other };

// One line of the file: its bytes without the line ending, and the ending
// itself ("\n", "\r\n", or empty for a last line without one).
struct Line
{
    QByteArray content;
    QByteArray eol;
    LineKind kind = LineKind::Other;
    QString name;  // the section's or the key's name
    QString value; // a key's value, blanks and one pair of quotes removed
};

struct IniText
{
    Encoding encoding = Encoding::Utf8;
    bool bom = false;
    QByteArray eol; // the ending used for added lines
    QList<Line> lines;
};

QString unquote(const QString &value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == u'"' || first == u'\'') && value.back() == first) {
            return value.mid(1, value.size() - 2);
        }
    }
    return value;
}

void classify(Line *line, Encoding encoding)
{
    const QString text = decodeText(line->content, encoding).trimmed();
    if (text.isEmpty()) {
        line->kind = LineKind::Blank;
    } else if (text.startsWith(u';')) {
        line->kind = LineKind::Comment;
    } else if (text.startsWith(u'[')) {
        const qsizetype close = text.lastIndexOf(u']');
        line->kind = LineKind::Section;
        line->name = (close > 0 ? text.mid(1, close - 1) : text.mid(1)).trimmed();
    } else {
        const qsizetype equals = text.indexOf(u'=');
        if (equals > 0) {
            line->kind = LineKind::Key;
            line->name = text.left(equals).trimmed();
            line->value = unquote(text.mid(equals + 1).trimmed());
        } else {
            line->kind = LineKind::Other;
        }
    }
}

IniText parse(const QByteArray &fileBytes)
{
    IniText ini;
    QByteArray bytes = fileBytes;
    if (bytes.startsWith(kUtf8Bom)) {
        ini.bom = true;
        bytes.remove(0, kUtf8Bom.size());
    }
    ini.encoding = isValidUtf8(bytes) ? Encoding::Utf8 : Encoding::Cp932;

    const qsizetype firstNewline = bytes.indexOf('\n');
    if (firstNewline >= 0) {
        ini.eol = (firstNewline > 0 && bytes.at(firstNewline - 1) == '\r') ? QByteArray("\r\n")
                                                                           : QByteArray("\n");
    } else {
#ifdef Q_OS_WIN
        ini.eol = QByteArray("\r\n");
#else
        ini.eol = QByteArray("\n");
#endif
    }

    // Code page 932 never uses 0x0A or 0x0D as the second byte of a
    // character, so the file splits into lines on the raw bytes.
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype newline = bytes.indexOf('\n', start);
        Line line;
        if (newline < 0) {
            line.content = bytes.mid(start);
            start = bytes.size();
        } else {
            line.content = bytes.mid(start, newline - start);
            line.eol = QByteArray("\n");
            if (line.content.endsWith('\r')) {
                line.content.chop(1);
                line.eol = QByteArray("\r\n");
            }
            start = newline + 1;
        }
        classify(&line, ini.encoding);
        ini.lines.append(line);
    }
    return ini;
}

QByteArray join(const IniText &ini)
{
    QByteArray bytes;
    if (ini.bom) {
        bytes += kUtf8Bom;
    }
    for (const Line &line : ini.lines) {
        bytes += line.content;
        bytes += line.eol;
    }
    return bytes;
}

// Rewrites a code page 932 file in UTF-8, the encoding of files written here,
// for a value code page 932 has no bytes for (an accented folder name, say):
// every line keeps its text, only its bytes change. False, with nothing
// changed, when some line does not come back to the same bytes (a stray byte,
// a duplicate code), so no byte the file holds is lost.
bool convertToUtf8(IniText *ini)
{
    QList<QByteArray> converted;
    converted.reserve(ini->lines.size());
    for (const Line &line : std::as_const(ini->lines)) {
        const QString text = Cp932::decode(line.content);
        if (Cp932::encode(text) != line.content) {
            return false;
        }
        converted.append(text.toUtf8());
    }
    for (qsizetype i = 0; i < converted.size(); ++i) {
        ini->lines[i].content = converted.at(i);
    }
    ini->encoding = Encoding::Utf8;
    return true;
}

// Makes sure the file's encoding holds every text about to be written,
// turning a code page 932 file into UTF-8 when it cannot hold one of them.
bool holdTexts(IniText *ini, const QStringList &texts)
{
    for (const QString &text : texts) {
        QByteArray bytes;
        if (!encodeText(text, ini->encoding, &bytes)) {
            return convertToUtf8(ini);
        }
    }
    return true;
}

bool sameName(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// Where section and key stand in the file: the first section of that name and
// the first key line of that name inside it; -1 when missing. lastKey is the
// section's last key line (or its header when it has none).
struct Place
{
    qsizetype section = -1;
    qsizetype key = -1;
    qsizetype lastKey = -1;
};

Place find(const IniText &ini, const QString &section, const QString &key)
{
    Place place;
    for (qsizetype i = 0; i < ini.lines.size(); ++i) {
        const Line &line = ini.lines.at(i);
        if (line.kind == LineKind::Section) {
            if (place.section >= 0) {
                break; // only the first section of the name counts
            }
            if (sameName(line.name, section)) {
                place.section = i;
                place.lastKey = i;
            }
        } else if (place.section >= 0 && line.kind == LineKind::Key) {
            place.lastKey = i;
            if (place.key < 0 && sameName(line.name, key)) {
                place.key = i;
            }
        }
    }
    return place;
}

bool hasLineBreak(const QString &text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

// A value that would lose blanks or quotes on reading back is written in one
// pair of double quotes, which reading removes.
QString valueText(const QString &value)
{
    if (value != value.trimmed() || unquote(value) != value) {
        return u'"' + value + u'"';
    }
    return value;
}

// The whole file; false when it is no Usable settings file, or cannot be
// opened or read to its end. A file that grows past the limit while it is
// read counts as too large.
bool readFile(const QString &file, QByteArray *bytes)
{
    if (!QFileInfo::exists(file) || CheckSettingsFile(file) != SettingsFileState::Usable) {
        return false;
    }
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        return false;
    }
    QByteArray data;
    while (data.size() <= kSettingsSizeLimit) {
        const QByteArray chunk = in.read(64 * 1024);
        if (chunk.isEmpty()) {
            break;
        }
        data += chunk;
    }
    if (in.error() != QFileDevice::NoError || data.size() > kSettingsSizeLimit) {
        return false;
    }
    *bytes = data;
    return true;
}

} // namespace

QString GetIniFilePath()
{
    const QFileInfo exe(QCoreApplication::applicationFilePath());
#ifdef Q_OS_WIN
    const QString baseName = exe.completeBaseName();
#else
    const QString baseName = exe.fileName(); // executables carry no extension here
#endif
    QString folder = QCoreApplication::applicationDirPath();
    if (!folder.endsWith(u'/')) {
        folder += u'/';
    }
    return folder + baseName + QStringLiteral(".ini");
}

SettingsFiles LocateSettings(const QString &beside, const QString &userFolder)
{
    const QFileInfo besideInfo(beside);
#ifdef Q_OS_WIN
    // Windows' file attributes say nothing of this user's rights (an installed
    // editor's folder under Program Files has none set): the folder is asked
    // to take a file, made and removed again, and the file to be opened for
    // writing, which leaves it as it is.
    QTemporaryFile probe(
        QDir(besideInfo.absolutePath()).filePath(QStringLiteral("vz4editor-XXXXXX.tmp")));
    QFile existing(beside);
    const bool besideWritable =
        probe.open() || (besideInfo.isFile() && existing.open(QIODevice::ReadWrite));
#else
    const bool besideWritable = QFileInfo(besideInfo.absolutePath()).isWritable() ||
                                (besideInfo.isFile() && besideInfo.isWritable());
#endif
    if (besideWritable || userFolder.isEmpty()) {
        return {beside, beside};
    }
    const QString user = QDir(userFolder).filePath(besideInfo.fileName());
    return {QFileInfo::exists(user) ? user : beside, user};
}

SettingsFiles GetSettingsFiles()
{
    return LocateSettings(GetIniFilePath(),
                          QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
}

SettingsFileState CheckSettingsFile(const QString &file)
{
    const QFileInfo info(file);
    if (!info.exists()) {
        return SettingsFileState::Usable; // made when the window closes
    }
    if (!info.isFile()) {
        return SettingsFileState::NotRegular; // a folder, a FIFO, a device
    }
    return info.size() > kSettingsSizeLimit ? SettingsFileState::TooLarge
                                            : SettingsFileState::Usable;
}

QString GetIniData(const QString &file, const QString &section, const QString &key,
                   const QString &def)
{
    QByteArray bytes;
    if (!readFile(file, &bytes)) {
        return def;
    }
    const IniText ini = parse(bytes);
    const Place place = find(ini, section.trimmed(), key.trimmed());
    if (place.key < 0) {
        return def;
    }
    return ini.lines.at(place.key).value;
}

bool SetIniData(const QString &file, const QString &section, const QString &key,
                const QString &value)
{
    const QString sectionName = section.trimmed();
    const QString keyName = key.trimmed();
    // Names that could not be found again by reading are refused rather than
    // written as lines that would change the file's structure.
    if (sectionName.isEmpty() || keyName.isEmpty() || hasLineBreak(sectionName) ||
        hasLineBreak(keyName) || hasLineBreak(value) || sectionName.contains(u']') ||
        keyName.contains(u'=') || keyName.startsWith(u';') || keyName.startsWith(u'[')) {
        return false;
    }

    // An existing file that cannot be read must not be replaced by one
    // holding only the new value.
    QByteArray oldBytes;
    if (QFileInfo::exists(file) && !readFile(file, &oldBytes)) {
        return false;
    }

    IniText ini = parse(oldBytes);
    const Place place = find(ini, sectionName, keyName);

    const QString sectionLine = u'[' + sectionName + u']';
    QStringList texts{valueText(value)};
    if (place.key < 0) {
        texts.append(keyName);
    }
    if (place.section < 0) {
        texts.append(sectionLine);
    }
    if (!holdTexts(&ini, texts)) {
        return false;
    }

    QByteArray valueBytes;
    if (!encodeText(valueText(value), ini.encoding, &valueBytes)) {
        return false;
    }

    if (place.key >= 0) {
        // Keep the key as spelt in the file, and everything up to the "=".
        Line &line = ini.lines[place.key];
        const qsizetype equals = line.content.indexOf('=');
        if (equals < 0) {
            return false;
        }
        line.content = line.content.left(equals + 1) + valueBytes;
    } else {
        QByteArray keyBytes;
        if (!encodeText(keyName, ini.encoding, &keyBytes)) {
            return false;
        }
        Line added;
        added.content = keyBytes + '=' + valueBytes;
        added.kind = LineKind::Key;
        if (place.section >= 0) {
            Line &previous = ini.lines[place.lastKey];
            added.eol = previous.eol.isEmpty() ? QByteArray() : ini.eol;
            if (previous.eol.isEmpty()) {
                previous.eol = ini.eol;
            }
            ini.lines.insert(place.lastKey + 1, added);
        } else {
            QByteArray sectionBytes;
            if (!encodeText(sectionLine, ini.encoding, &sectionBytes)) {
                return false;
            }
            if (!ini.lines.isEmpty() && ini.lines.last().eol.isEmpty()) {
                ini.lines.last().eol = ini.eol;
            }
            Line header;
            header.content = sectionBytes;
            header.eol = ini.eol;
            header.kind = LineKind::Section;
            ini.lines.append(header);
            added.eol = ini.eol;
            ini.lines.append(added);
        }
    }

    const QByteArray newBytes = join(ini);
    if (newBytes == oldBytes && QFileInfo::exists(file)) {
        return true;
    }
    QSaveFile out(file);
    // Without a folder that takes the temporary file, the file is written in
    // place (where the file itself allows it) rather than not at all.
    out.setDirectWriteFallback(true);
    if (!out.open(QIODevice::WriteOnly)) {
        return false;
    }
    if (out.write(newBytes) != newBytes.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

} // namespace vz4
