/*
 * Builds a modeless window with a summary line above a list that takes the spare height; the
 * caller fills the list through list() and passes the count to showSummary itself, since neither
 * part updates the other.
 */
#include "ChangesWindow.h"

#include "pages/ChangeList.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vz4 {

ChangesWindow::ChangesWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmChanges"));
    setWindowTitle(QStringLiteral("変更点"));
    setModal(false);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("lblChanges"));
    m_list = new ChangeList(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_list, 1);
    resize(720, 420);
}

void ChangesWindow::showSummary(int count)
{
    m_summary->setText(count == 0
                           ? QStringLiteral("読み込んだ時から変更された項目はありません。")
                           : QStringLiteral("読み込んだ時から変更された項目: %1").arg(count));
}

} // namespace vz4
