#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <optional>

class QWidget;

namespace vz4 {

class uctUDText;

// A record's number shown in a numeric field. The field can only show a number
// inside its range, so a number outside it is shown at the nearer bound, and
// the next commit of the record stores that bound: what the user saw is what
// goes back. While the field shows that bound for a record whose number the
// file holds outside the range, its tooltip tells that number, the range and
// that a store writes the bound; this holds until the next load, also after
// the record was committed with the bound and shown again.
class OutOfRangeTip : public QObject
{
    Q_OBJECT
public:
    // Shows record's number stored in field (at the nearer bound when outside
    // the range).
    static void show(uctUDText *field, int record, qint64 stored);
    // A load begins, or the page shows no file: no numeric field under root
    // tells of a record any more.
    static void forget(QWidget *root);

    ~OutOfRangeTip() override;

private:
    explicit OutOfRangeTip(uctUDText *field);

    static OutOfRangeTip *of(uctUDText *field);
    void update();

    uctUDText *m_field;
    QString m_ownTip;              // the field's tooltip before any number was told
    QHash<int, qint64> m_loaded;   // record -> the number loaded, where it lies outside the range
    std::optional<qint64> m_shown; // that number of the record shown
    quint64 m_updates = 0;         // how often the tooltip was brought up to date
};

} // namespace vz4
