/*
 * Asks the user, in a loop of critical message boxes, what to do about an unsaved edit or a
 * recording that waits for its save before a way out goes on. Each function asks only while its
 * link reports something pending, so a missing or false check lets the way out go on at once. True
 * means go on and false means stay. The texts in `leaving` are the questions that callers pass in.
 */
#include "FrameQuestions.h"

#include <QMessageBox>
#include <QPushButton>

namespace orv::shell {

namespace leaving {
QString quitting() { return QStringLiteral("Do you want to Save before Quitting?"); }
QString importing() { return QStringLiteral("Do you want to Save before Importing?"); }
QString openingBatch() { return QStringLiteral("Do you want to Save before Opening the Batch Processor?"); }
} // namespace leaving

bool settleUnsavedEdit(QWidget *parent, const UnsavedEditLink &link, const QString &question, bool mayCancel)
{
    // The check runs again after every answer, so a successful save ends the loop with true and a
    // refused save asks once more.
    while (link.unsaved && link.unsaved()) {
        QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
        if (mayCancel)
            buttons |= QMessageBox::Cancel;
        QMessageBox ask(QMessageBox::Critical, QStringLiteral("Edit Not Saved!"), question, buttons, parent);
        ask.setDefaultButton(QMessageBox::Yes);
        const int answer = ask.exec();
        if (answer == QMessageBox::No)
            return true;
        if (answer == QMessageBox::Yes) {
            if (link.save)
                link.save();
            continue; // a refused save showed its message and left the edit unsaved
        }
        // Cancel, or closing the box, returns false. Without `mayCancel` the question is asked
        // again.
        if (mayCancel)
            return false;
    }
    return true;
}

bool settleWaitingRecording(QWidget *parent, const WaitingRecordingLink &link, const QString &question, bool mayCancel)
{
    while (link.waiting && link.waiting()) {
        QMessageBox::StandardButtons buttons = QMessageBox::Save | QMessageBox::Discard;
        if (mayCancel)
            buttons |= QMessageBox::Cancel;
        QMessageBox ask(QMessageBox::Critical, QStringLiteral("Recording Not Saved!"),
                        QStringLiteral("A recording waits for its save.\n") + question, buttons, parent);
        // Some desktops word the button otherwise; the program's own word is kept.
        ask.button(QMessageBox::Discard)->setText(QStringLiteral("Discard"));
        ask.setDefaultButton(QMessageBox::Save);
        const int answer = ask.exec();
        // Discard goes on even when no discard handler is linked.
        if (answer == QMessageBox::Discard) {
            if (link.discard)
                link.discard();
            return true;
        }
        if (answer == QMessageBox::Save) {
            // Only a save that reports success lets the way out go on; a refused or missing save
            // asks again.
            if (link.save && link.save())
                return true;
            continue; // refused: its message was shown, the recording is still held
        }
        if (mayCancel)
            return false;
    }
    return true;
}

} // namespace orv::shell
