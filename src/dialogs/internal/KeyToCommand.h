// One key pressed in a control, sent to the dialog as a command instead of
// the control's own use of it (Space in a list marks the row there rather
// than selecting it). Lives as long as the dialog holds it.
#pragma once

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>

class CKeyToCommand : public QObject {
public:
    CKeyToCommand(QObject& control, int key, std::function<void()> command)
        : m_control(&control), m_key(key), m_command(std::move(command))
    {
        control.installEventFilter(this);
    }
    ~CKeyToCommand() override
    {
        if (m_control)
            m_control->removeEventFilter(this);
    }
    CKeyToCommand(const CKeyToCommand&) = delete;
    CKeyToCommand& operator=(const CKeyToCommand&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == m_key && key->modifiers() == Qt::NoModifier) {
                m_command();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QObject> m_control;
    int m_key;
    std::function<void()> m_command;
};
