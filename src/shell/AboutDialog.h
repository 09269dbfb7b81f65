#pragma once

#include <QDialog>

namespace vz4 {

// frmAbout: "Version情報".
class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AboutDialog(QWidget *parent = nullptr);
};

} // namespace vz4
