/*
 * A 20 ms timer polls for the application's active modal widget and marks it with a dynamic
 * property so it is answered once. It then takes the next queued answer, or OK with no text when
 * the queue is empty, records the dialog in m_seen and closes it according to its kind. Answers
 * are used one per dialog in the order the dialogs appear. The timer still fires while a dialog
 * runs its own modal event loop, which is what lets the answer reach it.
 */
#include "ModalAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace orv::test {

ModalAnswerer::ModalAnswerer()
{
    connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::poll);
    m_timer.start(20);
}

void ModalAnswerer::queue(QDialogButtonBox::StandardButton button, const QString &inputText)
{
    m_answers.emplace_back(button, inputText);
}

QStringList ModalAnswerer::titles() const
{
    QStringList list;
    for (const SeenDialog &dialog : m_seen)
        list << dialog.title;
    return list;
}

void ModalAnswerer::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    // The property keeps later ticks from answering a dialog that is still closing, and from
    // taking a second answer for it.
    if (!modal || modal->property("orvAnswered").toBool())
        return;
    modal->setProperty("orvAnswered", true);
    auto answer = std::make_pair(QDialogButtonBox::Ok, QString());
    if (!m_answers.empty()) {
        answer = m_answers.front();
        m_answers.pop_front();
    }
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        const QWidget *under = box->parentWidget();
        // overShownWindow is true only when the box has a parent whose window is visible.
        m_seen.push_back({box->windowTitle(), box->text(), under && under->window()->isVisible()});
        // The two enums share their standard-button values, so the cast finds the same button.
        // With no such button and the default OK, Yes is tried, so a Yes/No question is accepted.
        // With still no button, the box is rejected.
        QAbstractButton *button = box->button(QMessageBox::StandardButton(int(answer.first)));
        if (!button && answer.first == QDialogButtonBox::Ok)
            button = box->button(QMessageBox::Yes);
        if (button)
            button->click();
        else
            box->reject();
    } else if (auto *input = qobject_cast<QInputDialog *>(modal)) {
        m_seen.push_back({input->windowTitle(), input->labelText()});
        // Any answer but Cancel accepts with the queued text, which is empty when none was queued.
        if (answer.first == QDialogButtonBox::Cancel) {
            input->reject();
        } else {
            input->setTextValue(answer.second);
            input->accept();
        }
    } else if (auto *files = qobject_cast<QFileDialog *>(modal)) {
        // Seen with the folder it opened in; a queued text is the file chosen there.
        m_seen.push_back({files->windowTitle(), files->directory().absolutePath()});
        // An empty text cancels even without Cancel, so the default answer rejects a file dialog.
        if (answer.first == QDialogButtonBox::Cancel || answer.second.isEmpty()) {
            files->reject();
        } else {
            files->selectFile(answer.second);
            static_cast<QDialog *>(files)->accept();
        }
    } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
        m_seen.push_back({dialog->windowTitle(), QString()});
        // Any other dialog is accepted unless the answer is Cancel, and its text is recorded as
        // empty.
        answer.first == QDialogButtonBox::Cancel ? dialog->reject() : dialog->accept();
    }
}

} // namespace orv::test
