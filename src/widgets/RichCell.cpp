/*
 * A QTextEdit for script cells that loads and stores Qt rich text, aligns all of its text without
 * counting that as an edit, and hands Ctrl-letter menu keys to the window.
 */
#include "widgets/RichCell.h"

#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTextBlockFormat>
#include <QTextCursor>

namespace orv::widgets {

RichCell::RichCell(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(true);
}

void RichCell::loadStored(const QString &stored)
{
    // mightBeRichText only guesses from the text; plain text has CRLF turned into LF, so no
    // carriage returns stay in the cell.
    if (Qt::mightBeRichText(stored))
        setHtml(stored);
    else
        setPlainText(QString(stored).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

QString RichCell::storedText() const
{
    // An empty cell stores an empty string rather than the HTML of an empty document.
    return toPlainText().isEmpty() ? QString() : toHtml();
}

void RichCell::alignAllText(const QString &alignment)
{
    // Centred unless the text is exactly "Left" or "Right".
    Qt::Alignment wanted = Qt::AlignHCenter;
    if (alignment == QLatin1String("Left"))
        wanted = Qt::AlignLeft;
    else if (alignment == QLatin1String("Right"))
        wanted = Qt::AlignRight;

    // Both the widget's and the document's signals are blocked, undo is off and the modified flag
    // is put back, so the change leaves no undo step and no trace of an edit.
    const QSignalBlocker quiet(this);
    const QSignalBlocker quietDocument(document());
    const bool wasModified = document()->isModified();
    const bool undoWasOn = document()->isUndoRedoEnabled();
    document()->setUndoRedoEnabled(false);
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setAlignment(wanted);
    cursor.mergeBlockFormat(format);
    document()->setUndoRedoEnabled(undoWasOn);
    document()->setModified(wasModified);
    // The caret goes back to the start of the text after the whole document was selected.
    QTextCursor start = textCursor();
    start.setPosition(0);
    setTextCursor(start);
}

bool RichCell::isMenuShortcut(const QKeyEvent *event)
{
    // Only Ctrl on its own counts, so Ctrl+Shift+A is left to the text box.
    if (event->modifiers() != Qt::ControlModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_A: case Qt::Key_B: case Qt::Key_D: case Qt::Key_F: case Qt::Key_I:
    case Qt::Key_M: case Qt::Key_O: case Qt::Key_P: case Qt::Key_Q: case Qt::Key_R:
    case Qt::Key_S: case Qt::Key_W: case Qt::Key_Z:
        return true;
    default:
        return false;
    }
}

bool RichCell::event(QEvent *event)
{
    // Left unaccepted, the key goes to the window's shortcuts instead of the text box.
    if (event->type() == QEvent::ShortcutOverride && isMenuShortcut(static_cast<QKeyEvent *>(event))) {
        // Ignoring the override while returning true lets the window's shortcut take the key.
        event->ignore();
        return true;
    }
    return QTextEdit::event(event);
}

void RichCell::keyPressEvent(QKeyEvent *event)
{
    // A key press that still arrives is ignored, so it goes on to the parent instead of editing
    // the text.
    if (isMenuShortcut(event)) {
        event->ignore();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

} // namespace orv::widgets
