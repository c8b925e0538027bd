#pragma once
// frmAbout: the program's name, build and support address.

#include <QDialog>

namespace orv::shell {

class ProgramPlace;

class frmAbout : public QDialog {
public:
    // Shows the one about window, creating it when it is not open.
    static frmAbout *showInstance(const ProgramPlace &place);

private:
    explicit frmAbout(const ProgramPlace &place, QWidget *parent = nullptr);
};

} // namespace orv::shell
