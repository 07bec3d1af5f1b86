// CDialogResizer: lets a dialog built from a fixed template be resized and
// maximised. The template's size becomes the least size; as the dialog
// grows, each control named follows one edge or more (a list grows with the
// window, the buttons under it move down, the ones at its right move right),
// the others stay where the template put them.
#pragma once

#include <QObject>
#include <QRect>

#include <vector>

class CDialog;
class QWidget;

class CDialogResizer : public QObject {
public:
    // Which growth of the window a control takes.
    enum Anchor : unsigned {
        moveX = 1,    // moves right by the growth in width
        moveY = 2,    // moves down by the growth in height
        growX = 4,    // widens by it
        growY = 8,    // grows taller by it
    };

    // Call from OnInitDialog, once the controls exist.
    explicit CDialogResizer(CDialog& dlg);
    void Add(int controlId, unsigned anchors);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Apply();

    struct Placed {
        QWidget* widget;
        QRect original;
        unsigned anchors;
    };
    CDialog& m_dlg;
    QWidget* m_window;
    QSize m_original;
    std::vector<Placed> m_controls;
};
