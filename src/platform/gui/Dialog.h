// CDialog: a modal dialog built from a DialogTemplate: the template's controls
// become Qt widgets placed in dialog units of the template's font, in tab
// order. DoModal runs it through the modal hook (ModalRun.h) or for real.
// Enter presses the default button, Escape and the close box are Cancel.
#pragma once

#include "DialogTemplate.h"
#include "Wnd.h"

#include <QFont>
#include <QSize>

#include <memory>
#include <string>
#include <vector>

class CButton;
class QAbstractButton;
class CDataExchange;

class CDialog : public CWnd {
public:
    // pParent null: owned by the main window, if any.
    explicit CDialog(const DialogTemplate& dialogTemplate, CWnd* pParent = nullptr);
    ~CDialog() override;

    // Creates the window, runs OnInitDialog, runs the dialog modally and
    // destroys the window. Returns the code given to EndDialog.
    virtual int DoModal();
    // Moves the members into the controls (UpdateData(FALSE)); TRUE.
    virtual BOOL OnInitDialog();
    // Moves the controls into the members and ends with IDOK, unless a
    // validation failed: then the dialog stays open.
    virtual void OnOK();
    virtual void OnCancel();
    void EndDialog(int nResult);

    // FALSE when a validation failed (the user has been told).
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // The control of this ID while the window exists, else null.
    CWnd* GetDlgItem(int id) const;
    std::string GetDlgItemText(int id) const;
    UINT IsDlgButtonChecked(int id) const;

    UINT GetTemplateId() const { return m_template.id; }
    // True from the moment EndDialog was called until the next DoModal.
    bool HasEnded() const { return m_bEnded; }

    // As the user at the keyboard: Enter presses the default button.
    void PressEnter();

    // The auto radio buttons of the group that starts with control firstId.
    std::vector<CButton*> RadioGroup(int firstId) const;

    // Dialog units to pixels with this dialog's font.
    CRect MapDialogRect(const CRect& dialogUnits) const;
    // The dialog base units (average character width, character height) of a font.
    static QSize BaseUnits(const QFont& font);
    // The font of a template: "System" is a Japanese Gothic at 16 pixels (8 x 16
    // per half-width character), whatever the point size; other faces take
    // their point size.
    static QFont TemplateFont(std::string_view fontName, int points);

protected:
    virtual void DoDataExchange(CDataExchange* /*pDX*/) {}

    DECLARE_MESSAGE_MAP()

private:
    friend class CDialogWidget;
    void CreateFromTemplate();
    // One function per kind of control makes its widget and window object;
    // CreateControl places it and adds it to the dialog.
    struct MadeControl {
        std::unique_ptr<CWnd> wnd;
        QWidget* widget;
    };
    void CreateControl(const DialogControl& control, QWidget* parent);
    // Gives each control whose text is longer than its box the room beside it.
    void WidenToTheirTexts(QWidget& dialog);
    MadeControl CreateControlOfKind(const DialogControl& control, QWidget* parent);
    MadeControl CreatePushButton(const DialogControl& control, QWidget* parent);
    MadeControl CreateRadioButton(const DialogControl& control, QWidget* parent);
    MadeControl CreateCheckBox(const DialogControl& control, QWidget* parent);
    MadeControl CreateEdit(const DialogControl& control, QWidget* parent);
    MadeControl CreateListBox(const DialogControl& control, QWidget* parent);
    MadeControl CreateStaticText(const DialogControl& control, QWidget* parent);
    MadeControl CreateGroupBox(const DialogControl& control, QWidget* parent);
    MadeControl CreateIcon(const DialogControl& control, QWidget* parent);
    MadeControl CreateReportList(const DialogControl& control, QWidget* parent);
    MadeControl CreateTree(const DialogControl& control, QWidget* parent);
    void NotifyClicks(QAbstractButton* button, UINT id);
    // A notification from a control: routed through the message map.
    void OnControlNotify(UINT id, UINT code);

    const DialogTemplate& m_template;
    CWnd* m_pParentWnd;
    std::vector<std::unique_ptr<CWnd>> m_controls;
    QSize m_baseUnits;
    int m_nModalResult = -1;
    bool m_bEnded = false;
    bool m_bRunning = false;
};
