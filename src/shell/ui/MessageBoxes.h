#pragma once
// The program's message boxes: a box given no title shows "Orvane"; lines are joined with "\n".

#include <QMessageBox>
#include <QString>

class QWidget;

namespace orv::shell {

inline const QString kProgramName = QStringLiteral("Orvane");

void showMessage(QWidget *parent, const QString &text, const QString &title = kProgramName,
                 QMessageBox::Icon icon = QMessageBox::NoIcon);

// Installs the critical box of the fatal-error path.
void installFatalBox();

} // namespace orv::shell
