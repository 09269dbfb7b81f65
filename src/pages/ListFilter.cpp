#include "ListFilter.h"

namespace vz4 {

namespace ListFilter {

namespace {

// Hiragana ぁ (U+3041) to ゖ (U+3096) and the iteration marks ゝ ゞ (U+309D,
// U+309E) lie 0x60 below their katakana.
constexpr char16_t kHiraganaFirst = 0x3041;
constexpr char16_t kHiraganaLast = 0x3096;
constexpr char16_t kIterationFirst = 0x309D;
constexpr char16_t kIterationLast = 0x309E;
constexpr char16_t kToKatakana = 0x60;

} // namespace

QString fold(const QString &text)
{
    QString folded = text.normalized(QString::NormalizationForm_KC);
    for (QChar &c : folded) {
        const char16_t u = c.unicode();
        if ((u >= kHiraganaFirst && u <= kHiraganaLast) ||
            (u >= kIterationFirst && u <= kIterationLast)) {
            c = QChar(char16_t(u + kToKatakana));
        }
    }
    return folded.toCaseFolded();
}

bool shows(const QString &text, const QString &foldedFilter)
{
    return foldedFilter.isEmpty() || fold(text).contains(foldedFilter);
}

} // namespace ListFilter

} // namespace vz4
