#pragma once

#include "pages/UserPrompts.h"

class QWidget;

namespace vz4 {

// Message boxes captioned "VZ4エディタ": a message with a single OK button and
// no icon, a question with the buttons Save, Discard and Cancel; and the
// file-open dialog.
class DialogPrompts : public UserPrompts
{
public:
    explicit DialogPrompts(QWidget *parent) : m_parent(parent) {}

    void showMessage(const QString &text) override;
    Answer ask(const QString &text, const Choices &choices) override;
    QString chooseUserFile(const QString &fileName, const QString &filter,
                           const QString &initialFolder) override;

    // The dialog's filter ("description|pattern", pairs joined by "|") in Qt's
    // form "description (pattern)", pairs joined by ";;". A description that
    // already ends with its pattern in parentheses is taken as it is.
    static QString qtFilter(const QString &filter);

private:
    QWidget *m_parent;
};

} // namespace vz4
