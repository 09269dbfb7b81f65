/*
 * Looks an icon up by name in the desktop's theme and falls back to images in the program's
 * resources, adding just the sizes found there.
 */
#include "EditorIcon.h"

#include <QFile>

namespace vz4 {

namespace {

const QString kIconName = QStringLiteral("io.github.vz4editor.Vz4Editor");
constexpr int kBuiltInSizes[] = {16, 24, 32, 48, 64, 128, 256};

} // namespace

QIcon BuiltInEditorIcon()
{
    QIcon icon;
    for (int size : kBuiltInSizes) {
        const QString file = QStringLiteral(":/icons/vz4editor-%1.png").arg(size);
        if (QFile::exists(file)) {
            icon.addFile(file, QSize(size, size));
        }
    }
    return icon;
}

QIcon EditorIcon()
{
    // The fallback is built on each call, even when the theme has the icon.
    return QIcon::fromTheme(kIconName, BuiltInEditorIcon());
}

} // namespace vz4
