#pragma once

#include <QString>

namespace vz4 {

// The filter typed above a record list: an entry is shown when its text
// contains the typed text, both compared in one folded form, so that the
// hiragana "ろーま" finds "ローマ", the half-width "ﾛｰﾏ" and "ＲＯＭＡ" find
// "ローマ" and "Roma", and "07" finds "007:...".
namespace ListFilter {

// The folded form: compatibility composition (NFKC: half-width katakana to
// full width, full-width letters and digits to ASCII), hiragana to katakana,
// then case folding.
QString fold(const QString &text);
// Whether text is shown under the folded filter (every text under an empty one).
bool shows(const QString &text, const QString &foldedFilter);

} // namespace ListFilter

} // namespace vz4
