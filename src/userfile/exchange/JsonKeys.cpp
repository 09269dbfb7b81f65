/*
 * Finds the first key that occurs twice in one JSON object by walking the bytes once, by recursive
 * descent. value() looks at the next byte and hands over to object(), array() or string(), and
 * these share one position, m_at. Two states end the walk early: m_found when a key repeats,
 * m_lost when the text is not understood. Both make more() false, so every loop on the way out
 * stops without tests of its own. A text that loses the walk before a repeat is met yields none.
 */
#include "JsonKeys.h"

#include <QSet>

namespace vz4 {

namespace {

// Walks a text that a JSON reader has taken as valid; every read is bounds
// checked all the same, and a text it does not understand ends the walk.
class KeyScanner
{
public:
    explicit KeyScanner(QByteArrayView json) : m_json(json) {}

    // Returns m_found whatever m_lost says: an array may set m_lost while the walk unwinds from a
    // find, and the find must still be reported.
    std::optional<RepeatedKey> run()
    {
        skipSpace();
        value(QString());
        return m_found;
    }

private:
    bool more() const { return m_at < m_json.size() && !m_found && !m_lost; }
    // At the end this gives a null byte, which matches none of the characters tested for, so
    // callers may compare without checking the length first.
    char peek() const { return m_at < m_json.size() ? m_json[m_at] : '\0'; }

    void skipSpace()
    {
        while (m_at < m_json.size() &&
               (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')) {
            ++m_at;
        }
    }

    // A string at the position, its escapes resolved, so that two spellings
    // of one key are one key.
    QString string()
    {
        if (peek() != '"') {
            m_lost = true;
            return {};
        }
        ++m_at;
        QByteArray raw;
        QString out;
        auto flush = [&] {
            out += QString::fromUtf8(raw);
            raw.clear();
        };
        while (more() && peek() != '"') {
            if (peek() != '\\') {
                raw += peek();
                ++m_at;
                continue;
            }
            flush();
            if (m_at + 1 >= m_json.size()) {
                m_lost = true;
                return {};
            }
            const char e = m_json[m_at + 1];
            m_at += 2;
            switch (e) {
            case 'b':
                out += u'\b';
                break;
            case 'f':
                out += u'\f';
                break;
            case 'n':
                out += u'\n';
                break;
            case 'r':
                out += u'\r';
                break;
            case 't':
                out += u'\t';
                break;
            case 'u': {
                if (m_at + 4 > m_json.size()) {
                    m_lost = true;
                    return {};
                }
                bool ok = false;
                const ushort unit = QByteArray(m_json.sliced(m_at, 4).data(), 4).toUShort(&ok, 16);
                if (!ok) {
                    m_lost = true;
                    return {};
                }
                // One escape is one UTF-16 unit. A character outside the basic plane is written as
                // two escapes, whose halves land side by side in the QString and form the pair
                // there.
                out += QChar(unit);
                m_at += 4;
                break;
            }
            default:
                // Quote, backslash and slash stand for themselves.
                out += QLatin1Char(e);
            }
        }
        flush();
        // This may put m_at past the end when the text stops inside the string. The tests on m_at
        // compare with < rather than equality, so the walk still ends.
        ++m_at; // the closing quote
        return out;
    }

    void value(const QString &where)
    {
        skipSpace();
        if (!more()) {
            return;
        }
        if (peek() == '{') {
            object(where);
        } else if (peek() == '[') {
            array(where);
        } else if (peek() == '"') {
            // The text is not needed, but the call is: it steps over the brackets, commas and
            // quotes a string may hold, which would otherwise be read as structure.
            string();
        } else {
            // A number, true, false or null.
            while (more() && peek() != ',' && peek() != '}' && peek() != ']' && peek() != ' ' &&
                   peek() != '\n' && peek() != '\r' && peek() != '\t') {
                ++m_at;
            }
        }
        // Leaves the position on the comma or closing bracket, which object() and array() look at
        // directly after the call.
        skipSpace();
    }

    void object(const QString &where)
    {
        ++m_at;
        // One set per object, so the same key in a nested or neighbouring object does not count as
        // a repeat.
        QSet<QString> keys;
        skipSpace();
        while (more() && peek() != '}') {
            // Taken before string() moves on, so the reported offset is that of the opening quote.
            const qsizetype start = m_at;
            const QString key = string();
            if (m_lost) {
                return;
            }
            if (keys.contains(key)) {
                m_found = RepeatedKey{key, where, start};
                return;
            }
            keys.insert(key);
            skipSpace();
            if (peek() != ':') {
                m_lost = true;
                return;
            }
            ++m_at;
            // The path grows on the way down: "tables", then "tables.generals", then
            // "tables.generals[2]" from array(). The top level adds no leading dot.
            value(where.isEmpty() ? key : where + u'.' + key);
            if (peek() == ',') {
                ++m_at;
                skipSpace();
            }
        }
        ++m_at;
    }

    void array(const QString &where)
    {
        ++m_at;
        skipSpace();
        int index = 0;
        while (more() && peek() != ']') {
            value(QStringLiteral("%1[%2]").arg(where).arg(index++));
            if (peek() == ',') {
                ++m_at;
                skipSpace();
            } else if (peek() != ']') {
                // Needed for the loop to end: value() does not move past a stray '}', so without
                // this the same byte would be met for ever.
                m_lost = true;
                return;
            }
        }
        ++m_at;
    }

    QByteArrayView m_json;
    qsizetype m_at = 0;
    bool m_lost = false;
    std::optional<RepeatedKey> m_found;
};

} // namespace

std::optional<RepeatedKey> FindRepeatedKey(QByteArrayView json)
{
    return KeyScanner(json).run();
}

} // namespace vz4
