#pragma once

#include "pages/UserPrompts.h"

#include <QStringList>

namespace vz4 {

// Answers the window's questions while a benchmark runs: every message and
// question is kept (a benchmark that meets one has not measured what it meant
// to), a question is answered Discard, and the open dialog is always cancelled.
class QuietPrompts : public UserPrompts
{
public:
    void showMessage(const QString &text) override { messages << text; }
    Answer ask(const QString &text, const Choices &) override
    {
        messages << text;
        return Answer::Discard;
    }
    QString chooseUserFile(const QString &, const QString &, const QString &) override
    {
        return QString();
    }

    QStringList messages;
};

} // namespace vz4
