#pragma once

#include "pages/UserPrompts.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>

namespace vz4 {

// Answers the program's questions in place of the user: every message, every
// question and every call of the open dialog is kept. A question takes the
// next of replies (none left: Discard, so that the window goes on as it does
// with no question); the dialog takes the next of answers (an empty text, or
// none left, cancels it).
class ScriptedPrompts : public UserPrompts
{
public:
    void showMessage(const QString &text) override { messages << text; }
    Answer ask(const QString &text, const Choices &choices) override
    {
        questions << text;
        questionChoices << QStringList{choices.save, choices.discard, choices.cancel};
        if (replies.empty()) {
            return Answer::Discard;
        }
        const Answer reply = replies.front();
        replies.pop_front();
        return reply;
    }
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
    QStringList questions;
    QList<QStringList> questionChoices;
    std::deque<Answer> replies;
    QList<QStringList> dialogCalls;
    std::deque<QString> answers;
};

} // namespace vz4
