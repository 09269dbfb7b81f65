#pragma once

#include <QHash>
#include <QObject>
#include <QVariant>

#include <vector>

class QWidget;

namespace vz4 {

// What the user has changed in the controls of one page since they last
// showed a record: every control the user can edit (numeric fields, combo
// boxes, check boxes, text boxes) is compared with what it showed, in what a
// commit takes from it (a field's number, a combo box's selected entry, a
// box's check, a text). A control set back to what it showed is unchanged
// again. A number shown at its field's bound is what the field showed, not a
// change.
//
// The page tells the watch when the program itself fills the controls
// (setQuiet()), and that what they show then is the record (markShown()).
class EditWatch : public QObject
{
    Q_OBJECT
public:
    explicit EditWatch(QObject *parent = nullptr);

    // Watches every control under root that the user can edit and that is not
    // watched yet, but those in ignored; what each shows now is what it showed.
    void watch(QWidget *root, const QList<const QWidget *> &ignored);
    // What every watched control shows now is what it showed.
    void markShown();
    // Whether a watched control shows other than what it showed.
    bool changed() const { return m_changedCount > 0; }

    // While quiet, changes of the controls are the program's, not the user's:
    // they are not compared until markShown().
    void setQuiet(bool quiet) { m_quiet += quiet ? 1 : -1; }
    bool isQuiet() const { return m_quiet > 0; }

signals:
    // changed() has turned.
    void changedTurned();
    // The user changed a watched control.
    void edited();

private:
    struct Watched
    {
        QWidget *control;
        QVariant shown;
        bool changed = false;
    };

    void compare(size_t index);

    std::vector<Watched> m_watched;
    QHash<const QWidget *, size_t> m_index;
    int m_changedCount = 0;
    int m_quiet = 0;
};

} // namespace vz4
