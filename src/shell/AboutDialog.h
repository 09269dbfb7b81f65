#pragma once

#include <QDialog>

// frmAbout: "Version情報".
class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AboutDialog(QWidget *parent = nullptr);
};
