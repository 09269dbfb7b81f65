#pragma once

#include <QString>

namespace vz4 {

// The things the program asks of the user: to read a message, to answer a
// question of three choices, and to choose a user file. The real program shows
// modal message boxes and the file-open dialog; tests answer them instead.
class UserPrompts
{
public:
    // The answers of a question: the usual accept (Save), destructive
    // (Discard) and reject (Cancel) choices.
    enum class Answer { Save, Discard, Cancel };
    // The captions of the three buttons.
    struct Choices
    {
        QString save;
        QString discard;
        QString cancel;
    };

    virtual ~UserPrompts() = default;

    // A modal message with a single OK button.
    virtual void showMessage(const QString &text) = 0;

    // A modal question with the buttons Save, Discard and Cancel, captioned as
    // choices says; closing it without a choice cancels.
    virtual Answer ask(const QString &text, const Choices &choices) = 0;

    // The file-open dialog, preset with fileName, filter ("description|pattern")
    // and initialFolder. Returns the chosen path, or an empty text when the
    // user cancelled.
    virtual QString chooseUserFile(const QString &fileName, const QString &filter,
                                   const QString &initialFolder) = 0;
};

} // namespace vz4
