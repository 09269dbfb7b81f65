#pragma once

#include <QString>

// The two things the program asks of the user: to read a message, and to
// choose a user file. The real program shows modal message boxes and the
// file-open dialog; tests answer them instead.
class UserPrompts
{
public:
    virtual ~UserPrompts() = default;

    // A modal message with a single OK button.
    virtual void showMessage(const QString &text) = 0;

    // The file-open dialog, preset with fileName, filter ("description|pattern")
    // and initialFolder. Returns the chosen path, or an empty text when the
    // user cancelled.
    virtual QString chooseUserFile(const QString &fileName, const QString &filter,
                                   const QString &initialFolder) = 0;
};
