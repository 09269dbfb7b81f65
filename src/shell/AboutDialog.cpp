/*
 * Builds a small window with a version text above a button that closes it; the dialog is the Qt
 * parent of its controls and deletes them with itself.
 */
#include "AboutDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vz4 {

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("Version情報"));

    auto *text = new QLabel(QStringLiteral("タルメリア4エディタ Version2.1"), this);
    text->setObjectName(QStringLiteral("lblVersion"));
    auto *back = new QPushButton(QStringLiteral("戻る"), this);
    back->setObjectName(QStringLiteral("cmdBack"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text, 0, Qt::AlignCenter);
    layout->addWidget(back, 0, Qt::AlignCenter);

    // Ends a running exec() with QDialog::Rejected, as the title bar's close does.
    connect(back, &QPushButton::clicked, this, &QDialog::close);
}

} // namespace vz4
