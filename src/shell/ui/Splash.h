#pragma once
// frmSplash: shown for a moment while the main window starts.

#include <QWidget>

namespace orv::shell {

class frmSplash : public QWidget {
public:
    explicit frmSplash(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace orv::shell
