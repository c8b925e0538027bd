#pragma once
// frmAbout: the program's name, build and support address.

#include <QDialog>

namespace orv::shell {

class frmAbout : public QDialog {
public:
    // Shows the one about window, creating it when it is not open.
    static frmAbout *showInstance();

private:
    explicit frmAbout(QWidget *parent = nullptr);
};

} // namespace orv::shell
