#pragma once

#include <QValidator>

namespace vz4 {

// Keeps control characters (U+0000 to U+001F, U+007F) out of a name box: a
// name typed or pasted with a tab, a line break or the like loses them, for
// the game shows no such character and a store would write it.
class NameValidator : public QValidator
{
    Q_OBJECT

public:
    explicit NameValidator(QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;
};

} // namespace vz4
