#pragma once
// The grid's four display settings (number of cells, cell width, cell alignment, text
// alignment) in a small window of their own. It edits copies of the main window's
// setup controls, taken when it is created, and hands them back to the setup save.

#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QPushButton;
class QRadioButton;

namespace orv::studio {

class frmMain;

class frmCellFormatting : public QWidget {
    Q_OBJECT
public:
    // The main window's setup save, run by Apply after the values are copied back.
    using SetupSave = std::function<void()>;

    explicit frmCellFormatting(frmMain &main, QWidget *parent = nullptr);

    void setSetupSave(SetupSave save) { m_saveSetup = std::move(save); }
    bool isClosing() const { return m_closing; }

    void Form_Load();
    void cbApply_Click();
    void cbClose_Click();

    std::array<QRadioButton *, 5> optNumberCells{};
    QComboBox *cbxCellWidth = nullptr;
    QComboBox *cbxCellAlignment = nullptr;
    QComboBox *cbxTextAlignment = nullptr;
    QPushButton *cbApply = nullptr;
    QPushButton *cbClose = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();

    frmMain &m_main;
    SetupSave m_saveSetup;
    bool m_closing = false;
};

} // namespace orv::studio
