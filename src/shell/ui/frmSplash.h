#pragma once
// frmSplash: shown from the start-up's first step until the main window shows, so the
// user sees the program at once while it builds its windows.

#include <QWidget>

namespace orv::shell {

class frmSplash : public QWidget {
public:
    explicit frmSplash(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Shows the start-up splash and paints it at once; does nothing while it shows.
void showStartupSplash();
// Closes the start-up splash, if it shows.
void closeStartupSplash();

} // namespace orv::shell
