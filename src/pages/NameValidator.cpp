/*
 * Filters the text in place and then accepts it, so input is corrected rather than refused.
 */
#include "NameValidator.h"

namespace vz4 {

NameValidator::NameValidator(QObject *parent) : QValidator(parent)
{}

QValidator::State NameValidator::validate(QString &input, int &pos) const
{
    QString kept;
    kept.reserve(input.size());
    int cursor = pos;
    for (qsizetype i = 0; i < input.size(); ++i) {
        const char16_t c = input[i].unicode();
        if (c < 0x20 || c == 0x7F) {
            // A tab at index 1 with pos 3 moves the cursor to 2.
            if (i < pos) {
                --cursor;
            }
            continue;
        }
        kept += input[i];
    }
    input = kept;
    pos = cursor;
    return Acceptable;
}

} // namespace vz4
