// Message maps: each class that handles commands or window messages carries a
// static table of entries, searched from the most derived class to its bases.
// CCmdTarget finds and calls handlers; it does not route between objects
// (windows and the application do that in OnCmdMsg).
#pragma once

#include "GuiTypes.h"

#include <iterator>
#include <optional>
#include <span>
#include <variant>

class CCmdTarget;
class CCmdUI;

enum class MessageKind {
    command,          // a menu, accelerator or toolbar command, or a control notification
    updateCommandUI,  // asks whether a command is enabled (and checked)
    create,           // WM_CREATE
    destroy,          // WM_DESTROY
    mouseMove,        // WM_MOUSEMOVE
    lButtonDown,      // WM_LBUTTONDOWN
    rButtonDown,      // WM_RBUTTONDOWN
};

// The handler shapes a map entry can hold, as members of CCmdTarget.
using CommandHandler = void (CCmdTarget::*)();
using UpdateHandler = void (CCmdTarget::*)(CCmdUI*);
using CreateHandler = int (CCmdTarget::*)(LPCREATESTRUCT);
using MouseHandler = void (CCmdTarget::*)(UINT, CPoint);
using MessageHandler = std::variant<std::monostate, CommandHandler, UpdateHandler,
                                    CreateHandler, MouseHandler>;

struct MessageMapEntry {
    MessageKind kind = MessageKind::command;
    UINT id = 0;          // command or control ID; 0 for window messages
    UINT notifyCode = 0;  // 0 for commands and BN_CLICKED, else LBN_...
    MessageHandler handler;
};

struct MessageMap {
    const MessageMap* (*base)() = nullptr;  // the base class's map, none for CCmdTarget
    std::span<const MessageMapEntry> entries;
};

// Whether a command is being run or only asked for its state.
enum class CmdCode { command, updateUI, probe };

class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;

    // Searches this object's map chain. command: runs the handler of (id, notifyCode);
    // updateUI: runs the update handler with pUI; probe: only tells whether a
    // command handler exists. Routing classes extend this to other targets.
    virtual bool OnCmdMsg(UINT id, CmdCode code, UINT notifyCode, CCmdUI* pUI);

    // The first entry of this kind (and id, for commands) in the map chain.
    const MessageMapEntry* FindEntry(MessageKind kind, UINT id = 0, UINT notifyCode = 0) const;

protected:
    static const MessageMap* GetThisMessageMap();
    virtual const MessageMap* GetMessageMap() const;

    // Calls a found entry's handler with the arguments of its shape.
    void CallCommand(const MessageMapEntry& e) { (this->*std::get<CommandHandler>(e.handler))(); }
    void CallUpdate(const MessageMapEntry& e, CCmdUI* p) { (this->*std::get<UpdateHandler>(e.handler))(p); }
    int CallCreate(const MessageMapEntry& e, LPCREATESTRUCT cs)
    {
        return (this->*std::get<CreateHandler>(e.handler))(cs);
    }
    void CallMouse(const MessageMapEntry& e, UINT flags, CPoint pt)
    {
        (this->*std::get<MouseHandler>(e.handler))(flags, pt);
    }
};

// The state of one command's user interface (menu item and toolbar button),
// set by update handlers.
class CCmdUI {
public:
    explicit CCmdUI(UINT id) : m_nID(id) {}

    void Enable(BOOL bOn = TRUE) { m_bEnabled = bOn != FALSE; m_bEnableChanged = true; }
    // 0 unchecked, 1 checked.
    void SetCheck(int nCheck = 1) { m_nCheck = nCheck; }

    UINT m_nID;
    bool m_bEnabled = true;
    bool m_bEnableChanged = false;
    std::optional<int> m_nCheck;
};

// --- building entries; the macros below use these ---
namespace msgmap {

template <class T>
MessageMapEntry Command(UINT id, UINT code, void (T::*fn)())
{
    return {MessageKind::command, id, code, static_cast<CommandHandler>(fn)};
}
template <class T>
MessageMapEntry Update(UINT id, void (T::*fn)(CCmdUI*))
{
    return {MessageKind::updateCommandUI, id, 0, static_cast<UpdateHandler>(fn)};
}
template <class T>
MessageMapEntry Create(int (T::*fn)(LPCREATESTRUCT))
{
    return {MessageKind::create, 0, 0, static_cast<CreateHandler>(fn)};
}
template <class T>
MessageMapEntry Destroy(void (T::*fn)())
{
    return {MessageKind::destroy, 0, 0, static_cast<CommandHandler>(fn)};
}
template <class T>
MessageMapEntry Mouse(MessageKind kind, void (T::*fn)(UINT, CPoint))
{
    return {kind, 0, 0, static_cast<MouseHandler>(fn)};
}

}  // namespace msgmap

// In a class declaration.
#define DECLARE_MESSAGE_MAP()                            \
protected:                                               \
    static const MessageMap* GetThisMessageMap();        \
    const MessageMap* GetMessageMap() const override;

// In the class's source file: the entries in the order written.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                         \
    const MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); }  \
    const MessageMap* theClass::GetThisMessageMap()                                    \
    {                                                                                  \
        using ThisClass [[maybe_unused]] = theClass;                                   \
        using TheBaseClass = baseClass;                                                \
        static const MessageMapEntry entries[] = {

#define END_MESSAGE_MAP()                                                                   \
            MessageMapEntry{}};                                                             \
        static const MessageMap map{&TheBaseClass::GetThisMessageMap,                      \
                                    std::span<const MessageMapEntry>(entries, std::size(entries) - 1)}; \
        return &map;                                                                        \
    }

#define ON_COMMAND(id, fn) msgmap::Command<ThisClass>((id), 0, &ThisClass::fn),
#define ON_UPDATE_COMMAND_UI(id, fn) msgmap::Update<ThisClass>((id), &ThisClass::fn),
#define ON_BN_CLICKED(id, fn) msgmap::Command<ThisClass>((id), BN_CLICKED, &ThisClass::fn),
#define ON_LBN_DBLCLK(id, fn) msgmap::Command<ThisClass>((id), LBN_DBLCLK, &ThisClass::fn),
#define ON_LBN_SELCHANGE(id, fn) msgmap::Command<ThisClass>((id), LBN_SELCHANGE, &ThisClass::fn),
#define ON_WM_CREATE() msgmap::Create<ThisClass>(&ThisClass::OnCreate),
#define ON_WM_DESTROY() msgmap::Destroy<ThisClass>(&ThisClass::OnDestroy),
#define ON_WM_MOUSEMOVE() msgmap::Mouse<ThisClass>(MessageKind::mouseMove, &ThisClass::OnMouseMove),
#define ON_WM_LBUTTONDOWN() msgmap::Mouse<ThisClass>(MessageKind::lButtonDown, &ThisClass::OnLButtonDown),
#define ON_WM_RBUTTONDOWN() msgmap::Mouse<ThisClass>(MessageKind::rButtonDown, &ThisClass::OnRButtonDown),
