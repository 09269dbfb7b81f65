/*
 * Reads the packaged desktop entry, metainfo and MIME definition from the source tree and compares
 * them with each other and with fixed values, then checks the built-in icon and the MIME lookup of
 * sample file names. Small parsers at the top turn a path into keys, element texts or attribute
 * values, reading the file afresh at each call. initTestCase finds the three files and points the
 * XDG variables at a temporary data folder, so it has to run before anything asks the MIME
 * database.
 */
#include "shell/EditorIcon.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QMimeDatabase>
#include <QPixmap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <memory>

using namespace vz4;

namespace {

// One id ties the files together: it is the icon name and the metainfo id, and with ".desktop"
// added it is both the launchable and the entry's own file name.
const QString kAppId = QStringLiteral("io.github.vz4editor.Vz4Editor");
const QString kPlainType = QStringLiteral("application/x-vz4-user-file");
const QString kPkType = QStringLiteral("application/x-vz4pk-user-file");

// A file that cannot be opened gives the same empty bytes as an empty one, so the parsers below
// return empty results for it.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The keys of the "[Desktop Entry]" group.
QHash<QString, QString> desktopEntry(const QString &path)
{
    QHash<QString, QString> keys;
    bool inEntry = false;
    for (const QString &line : QString::fromUtf8(readAll(path)).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('['))) {
            // Only this exact header line switches the group on, and the next line starting with
            // "[" switches it off, which leaves out the keys of other groups.
            inEntry = line == QLatin1String("[Desktop Entry]");
        } else if (inEntry && line.contains(QLatin1Char('='))) {
            // Splitting at the first "=" keeps later ones in the value: "A=b=c" gives "A" and
            // "b=c". A localised key keeps its brackets, as in "Name[ja]", and a repeated key
            // keeps its last value.
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            keys.insert(line.left(equals), line.mid(equals + 1));
        }
    }
    return keys;
}

// The texts of every element called name in the XML file.
QStringList elementTexts(const QString &path, const QString &name)
{
    QStringList texts;
    QXmlStreamReader xml(readAll(path));
    // atEnd() also turns true on a parse error, so a malformed file yields the elements gathered
    // before it.
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == name) {
            // This reads on to the matching end tag, so child elements add their text and a nested
            // element of the same name is not listed separately.
            texts << xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        }
    }
    return texts;
}

QStringList attributeValues(const QString &path, const QString &element, const QString &attribute)
{
    QStringList values;
    QXmlStreamReader xml(readAll(path));
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == element) {
            // An element without the attribute adds an empty string, so the list has one entry for
            // each matching element.
            values << xml.attributes().value(attribute).toString();
        }
    }
    return values;
}

} // namespace

// The files that make the installed editor a desktop program: the menu entry,
// the software-centre description and the user files' MIME types agree with
// each other, and the MIME types recognise the game's file names.
class TestDesktopFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void desktopEntry();
    void metainfoNamesTheEntryAndTypes();
    void metainfoScreenshotsAreInTheTree();
    void windowIconIsBuiltIn();
    void userFileTypesByName_data();
    void userFileTypesByName();

private:
    QString m_desktop;
    QString m_metainfo;
    QString m_mime;
    // Held for the life of the test object, because destroying it deletes the folder the XDG
    // variables point into.
    std::unique_ptr<QTemporaryDir> m_dataDir;
};

void TestDesktopFiles::initTestCase()
{
    m_desktop = QFINDTESTDATA("../../packaging/io.github.vz4editor.Vz4Editor.desktop");
    m_metainfo = QFINDTESTDATA("../../packaging/io.github.vz4editor.Vz4Editor.metainfo.xml");
    m_mime = QFINDTESTDATA("../../packaging/io.github.vz4editor.Vz4Editor.mime.xml");
    // QFINDTESTDATA gives an empty string for a path it does not find, and a failure here keeps
    // the test functions from running.
    QVERIFY(!m_desktop.isEmpty() && !m_metainfo.isEmpty() && !m_mime.isEmpty());

    // A data folder holding only this MIME package, as the installed one is
    // found: the MIME database reads it before its first use below.
    m_dataDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dataDir->isValid());
    QVERIFY(QDir(m_dataDir->path()).mkpath(QStringLiteral("share/mime/packages")));
    QVERIFY(QDir(m_dataDir->path()).mkpath(QStringLiteral("home")));
    QVERIFY(QFile::copy(m_mime, m_dataDir->filePath(QStringLiteral("share/mime/packages/") +
                                                    kAppId + QStringLiteral(".xml"))));
    // Replacing the system folders and the user's own, here an empty "home", keeps MIME types
    // installed on the machine from deciding the result.
    qputenv("XDG_DATA_DIRS", m_dataDir->filePath(QStringLiteral("share")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", m_dataDir->filePath(QStringLiteral("home")).toLocal8Bit());
}

void TestDesktopFiles::desktopEntry()
{
    // The "::" is needed because the member function of the same name hides the parser.
    const QHash<QString, QString> entry = ::desktopEntry(m_desktop);
    QCOMPARE(entry.value(QStringLiteral("Type")), QStringLiteral("Application"));
    // English names, with the Japanese ones beside them.
    QCOMPARE(entry.value(QStringLiteral("Name")), QStringLiteral("Talmeria 4 Editor"));
    QCOMPARE(entry.value(QStringLiteral("Name[ja]")), QStringLiteral("タルメリア4エディタ"));
    QVERIFY(entry.value(QStringLiteral("Comment")).contains(QStringLiteral("user files")));
    QVERIFY(
        entry.value(QStringLiteral("Comment[ja]")).contains(QStringLiteral("ユーザーファイル")));
    // elementTexts looks at any depth, so the metainfo may hold exactly two "name" elements, the
    // untranslated one first.
    QCOMPARE(elementTexts(m_metainfo, QStringLiteral("name")),
             QStringList(
                 {entry.value(QStringLiteral("Name")), entry.value(QStringLiteral("Name[ja]"))}));
    // One file from the file manager, given as a path.
    QCOMPARE(entry.value(QStringLiteral("Exec")), QStringLiteral("vz4editor %f"));
    QCOMPARE(entry.value(QStringLiteral("Icon")), kAppId);
    // The list may end in ";", which would otherwise leave an empty last part.
    QStringList types =
        entry.value(QStringLiteral("MimeType")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    types.sort();
    QStringList defined =
        attributeValues(m_mime, QStringLiteral("mime-type"), QStringLiteral("type"));
    defined.sort();
    QCOMPARE(types, defined);
    // Both lists are sorted, so order in the files is free. The plain type comes first because "-"
    // sorts before "p" in "x-vz4-" and "x-vz4pk-".
    QCOMPARE(defined, QStringList({kPlainType, kPkType}));
}

void TestDesktopFiles::metainfoNamesTheEntryAndTypes()
{
    QCOMPARE(elementTexts(m_metainfo, QStringLiteral("id")), QStringList{kAppId});
    QCOMPARE(elementTexts(m_metainfo, QStringLiteral("launchable")),
             QStringList{kAppId + QStringLiteral(".desktop")});
    QCOMPARE(QFileInfo(m_desktop).fileName(), kAppId + QStringLiteral(".desktop"));
    // Unlike the MimeType check, this one is not sorted, so the metainfo must list the plain type
    // first.
    QCOMPARE(elementTexts(m_metainfo, QStringLiteral("mediatype")),
             QStringList({kPlainType, kPkType}));
    QCOMPARE(elementTexts(m_metainfo, QStringLiteral("binary")), QStringList{"vz4editor"});
}

void TestDesktopFiles::metainfoScreenshotsAreInTheTree()
{
    // Each picture the software centre shows is one that scripts/screenshots
    // takes into docs/screenshots, with a caption in both languages.
    const QStringList images = elementTexts(m_metainfo, QStringLiteral("image"));
    QVERIFY(images.size() >= 2);
    const QString folder = QFINDTESTDATA("../../docs/screenshots");
    QVERIFY(!folder.isEmpty());
    for (const QString &image : images) {
        QVERIFY2(image.startsWith(QStringLiteral("https://")), qPrintable(image));
        // The part after the last slash: an address ending in "/docs/screenshots/a.png" gives
        // "a.png", which is then looked up in the local folder.
        const QString file = image.section(QLatin1Char('/'), -1);
        QVERIFY2(image.endsWith(QStringLiteral("/docs/screenshots/") + file), qPrintable(image));
        QVERIFY2(QFile::exists(QDir(folder).filePath(file)), qPrintable(file));
    }
    QCOMPARE(elementTexts(m_metainfo, QStringLiteral("caption")).size(), 2 * images.size());
    // Screenshots without a type count as empty strings here, so exactly one must be marked as the
    // default.
    QCOMPARE(attributeValues(m_metainfo, QStringLiteral("screenshot"), QStringLiteral("type"))
                 .count(QStringLiteral("default")),
             1);
}

void TestDesktopFiles::windowIconIsBuiltIn()
{
    // With no icon theme to find it in, the window still has its icon.
    QIcon::setThemeSearchPaths({});
    QIcon::setFallbackSearchPaths({});
    const QIcon builtIn = BuiltInEditorIcon();
    QVERIFY(!builtIn.isNull());
    // availableSizes() lists the sizes the icon really holds, so a picture scaled from another
    // size would not pass.
    for (int size : {16, 32, 48, 256}) {
        QVERIFY2(builtIn.availableSizes().contains(QSize(size, size)),
                 qPrintable(QString::number(size)));
    }
    const QImage drawn = EditorIcon().pixmap(32, 32).toImage();
    QCOMPARE(drawn.size(), QSize(32, 32));
    // Drawn, not empty: some pixel is not transparent.
    bool painted = false;
    for (int y = 0; y < drawn.height() && !painted; ++y) {
        for (int x = 0; x < drawn.width() && !painted; ++x) {
            painted = qAlpha(drawn.pixel(x, y)) != 0;
        }
    }
    QVERIFY(painted);
}

void TestDesktopFiles::userFileTypesByName_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("type"); // empty: none of the user files' types

    QTest::newRow("plain") << "User1.vz" << kPlainType;
    QTest::newRow("pk") << "User12.vzp" << kPkType;
    // Names from Windows come in any case.
    QTest::newRow("upper case") << "USER3.VZ" << kPlainType;
    QTest::newRow("no number") << "User.vz" << kPlainType;
    // The ending alone must not be enough: a ".vz" file whose name does not start with "User" is
    // not a user file.
    QTest::newRow("other name") << "Save1.vz" << QString();
    QTest::newRow("backup") << "User1.vz.bak" << QString();
}

void TestDesktopFiles::userFileTypesByName()
{
#ifdef Q_OS_WIN
    QSKIP("Windows has no shared MIME database: the installer's file associations of .vz and "
          ".vzp stand in for these types (checked by scripts/windows)");
#endif
    QFETCH(QString, fileName);
    QFETCH(QString, type);

    // MatchExtension goes by the name alone, so the files need not exist.
    const QMimeType found =
        QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    // Such a name may still get some other type, so only the two user file types are ruled out.
    if (type.isEmpty()) {
        QVERIFY2(found.name() != kPlainType && found.name() != kPkType, qPrintable(found.name()));
    } else {
        QCOMPARE(found.name(), type);
        QVERIFY(!found.comment().isEmpty());
    }
}

QTEST_MAIN(TestDesktopFiles)
#include "tst_desktopfiles.moc"
