#pragma once

#include "UserPrompts.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>

// Answers the program's questions in place of the user: every message and
// every call of the open dialog is kept, and the dialog takes the next of
// answers (an empty text, or none left, cancels it).
class ScriptedPrompts : public UserPrompts
{
public:
    void showMessage(const QString &text) override { messages << text; }
    QString chooseUserFile(const QString &fileName, const QString &filter,
                           const QString &initialFolder) override
    {
        dialogCalls << QStringList{fileName, filter, initialFolder};
        if (answers.empty()) {
            return QString();
        }
        const QString answer = answers.front();
        answers.pop_front();
        return answer;
    }

    QStringList messages;
    QList<QStringList> dialogCalls;
    std::deque<QString> answers;
};
