#pragma once
// The worksheet picker: the workbook's sheets in a combo box and an OK button. It is
// not modal; closing it without OK cancels the import it was opened for.

#include <QWidget>

class QComboBox;
class QPushButton;

namespace orv::import {

class frmSelectImportSheet : public QWidget {
    Q_OBJECT
public:
    explicit frmSelectImportSheet(QWidget *parent = nullptr);

    // Fills the list in workbook order, the first sheet chosen, and shows the window.
    void showSheets(const QStringList &sheetNames);

signals:
    void sheetChosen(const QString &sheet);
    void cancelled();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void cbSelectSheet_Click();

    QComboBox *m_sheets;
    QPushButton *m_ok;
    bool m_chosen = false;
};

} // namespace orv::import
