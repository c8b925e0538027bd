/*
 * A small top-level window lists a workbook's sheets for the user to pick one. showSheets clears
 * the chosen flag and fills and shows the list. OK sets the flag, closes the window, then emits
 * sheetChosen; any other close emits cancelled, because closeEvent checks that flag.
 */
#include "import/ui/frmSelectImportSheet.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv::import {

frmSelectImportSheet::frmSelectImportSheet(QWidget *parent)
    : QWidget(parent, Qt::Window), m_sheets(new QComboBox(this)), m_ok(new QPushButton(QStringLiteral("OK"), this))
{
    setObjectName(QStringLiteral("frmSelectImportSheet"));
    setWindowTitle(QStringLiteral("Select Worksheet to Import"));
    m_sheets->setObjectName(QStringLiteral("cbxSheetNames"));
    m_ok->setObjectName(QStringLiteral("cbSelectSheet"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_sheets);
    layout->addWidget(m_ok);
    connect(m_ok, &QPushButton::clicked, this, &frmSelectImportSheet::cbSelectSheet_Click);
}

void frmSelectImportSheet::showSheets(const QStringList &sheetNames)
{
    m_chosen = false;
    m_sheets->clear();
    m_sheets->addItems(sheetNames);
    // An empty list gets index -1, so nothing is current and OK would send empty text.
    m_sheets->setCurrentIndex(sheetNames.isEmpty() ? -1 : 0);
    show();
    raise();
}

void frmSelectImportSheet::cbSelectSheet_Click()
{
    m_chosen = true;
    const QString sheet = m_sheets->currentText();
    // The window closes before the signal is emitted; the flag is already set, so closeEvent does
    // not also emit cancelled.
    close();
    emit sheetChosen(sheet);
}

void frmSelectImportSheet::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (!m_chosen)
        emit cancelled();
}

} // namespace orv::import
