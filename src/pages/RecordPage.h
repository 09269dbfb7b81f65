#pragma once

#include "WriteTargets.h"

#include <QGroupBox>

class QCheckBox;

// The frame of one table's page on the main window, with the table's write
// target box "書換対象" (ckWrite(k)). Pages show one record of the model at a
// time and own no data.
class RecordPage : public QGroupBox
{
    Q_OBJECT
public:
    RecordPage(const QString &caption, WriteTarget target, QWidget *parent = nullptr);

    WriteTarget target() const { return m_target; }
    QCheckBox *writeBox() const { return m_writeBox; }

    // Copies the page into the model for the record shown, before a store.
    // A page that shows no record has nothing to commit.
    virtual void commitForStore() {}

private:
    WriteTarget m_target;
    QCheckBox *m_writeBox = nullptr;
};
