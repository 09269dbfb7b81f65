#pragma once

#include "UserPrompts.h"

#include <QStringList>

// Answers the window's questions while a benchmark runs: every message is
// kept (a benchmark that meets one has not measured what it meant to), and the
// open dialog is always cancelled.
class QuietPrompts : public UserPrompts
{
public:
    void showMessage(const QString &text) override { messages << text; }
    QString chooseUserFile(const QString &, const QString &, const QString &) override
    {
        return QString();
    }

    QStringList messages;
};
