// Message maps: each class that handles commands or window messages carries a
// static table of entries, searched from the most derived class to its bases.
// CCmdTarget finds and calls handlers; it does not route between objects
// (windows and the application do that in OnCmdMsg).
#pragma once

#include "GuiTypes.h"

#include <iterator>
#include <optional>
#include <span>
#include <type_traits>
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

// The handler shapes a map entry can hold. Each entry calls its member
// through a small function made for its class, which turns the target back
// into that class first (a member pointer cast to the base would not be
// sound for classes with more than one base).
using CommandHandler = void (*)(CCmdTarget*);
using UpdateHandler = void (*)(CCmdTarget*, CCmdUI*);
using CreateHandler = int (*)(CCmdTarget*, LPCREATESTRUCT);
using MouseHandler = void (*)(CCmdTarget*, UINT, CPoint);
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
    void CallCommand(const MessageMapEntry& e) { std::get<CommandHandler>(e.handler)(this); }
    void CallUpdate(const MessageMapEntry& e, CCmdUI* p) { std::get<UpdateHandler>(e.handler)(this, p); }
    int CallCreate(const MessageMapEntry& e, LPCREATESTRUCT cs) { return std::get<CreateHandler>(e.handler)(this, cs); }
    void CallMouse(const MessageMapEntry& e, UINT flags, CPoint pt)
    {
        std::get<MouseHandler>(e.handler)(this, flags, pt);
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

template <class T, auto fn>
void CallCommand(CCmdTarget* target) { (static_cast<T*>(target)->*fn)(); }
template <class T, auto fn>
void CallUpdate(CCmdTarget* target, CCmdUI* ui) { (static_cast<T*>(target)->*fn)(ui); }
template <class T, auto fn>
int CallCreate(CCmdTarget* target, LPCREATESTRUCT cs) { return (static_cast<T*>(target)->*fn)(cs); }
template <class T, auto fn>
void CallMouse(CCmdTarget* target, UINT flags, CPoint point) { (static_cast<T*>(target)->*fn)(flags, point); }

template <class T, auto fn>
constexpr MessageMapEntry Command(UINT id, UINT code)
{
    static_assert(std::is_invocable_r_v<void, decltype(fn), T*>, "a command handler is void ()");
    return {MessageKind::command, id, code, CommandHandler{&CallCommand<T, fn>}};
}
template <class T, auto fn>
constexpr MessageMapEntry Update(UINT id)
{
    static_assert(std::is_invocable_r_v<void, decltype(fn), T*, CCmdUI*>, "an update handler is void (CCmdUI*)");
    return {MessageKind::updateCommandUI, id, 0, UpdateHandler{&CallUpdate<T, fn>}};
}
template <class T, auto fn>
constexpr MessageMapEntry Create()
{
    static_assert(std::is_invocable_r_v<int, decltype(fn), T*, LPCREATESTRUCT>, "OnCreate is int (LPCREATESTRUCT)");
    return {MessageKind::create, 0, 0, CreateHandler{&CallCreate<T, fn>}};
}
template <class T, auto fn>
constexpr MessageMapEntry Destroy()
{
    static_assert(std::is_invocable_r_v<void, decltype(fn), T*>, "OnDestroy is void ()");
    return {MessageKind::destroy, 0, 0, CommandHandler{&CallCommand<T, fn>}};
}
template <class T, auto fn>
constexpr MessageMapEntry Mouse(MessageKind kind)
{
    static_assert(std::is_invocable_r_v<void, decltype(fn), T*, UINT, CPoint>, "a mouse handler is void (UINT, CPoint)");
    return {kind, 0, 0, MouseHandler{&CallMouse<T, fn>}};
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

#define ON_COMMAND(id, fn) msgmap::Command<ThisClass, &ThisClass::fn>((id), 0),
#define ON_UPDATE_COMMAND_UI(id, fn) msgmap::Update<ThisClass, &ThisClass::fn>((id)),
#define ON_BN_CLICKED(id, fn) msgmap::Command<ThisClass, &ThisClass::fn>((id), BN_CLICKED),
#define ON_LBN_DBLCLK(id, fn) msgmap::Command<ThisClass, &ThisClass::fn>((id), LBN_DBLCLK),
#define ON_LBN_SELCHANGE(id, fn) msgmap::Command<ThisClass, &ThisClass::fn>((id), LBN_SELCHANGE),
#define ON_NM_SELCHANGE(id, fn) msgmap::Command<ThisClass, &ThisClass::fn>((id), NM_SELCHANGE),
#define ON_NM_ACTIVATE(id, fn) msgmap::Command<ThisClass, &ThisClass::fn>((id), NM_ACTIVATE),
#define ON_WM_CREATE() msgmap::Create<ThisClass, &ThisClass::OnCreate>(),
#define ON_WM_DESTROY() msgmap::Destroy<ThisClass, &ThisClass::OnDestroy>(),
#define ON_WM_MOUSEMOVE() msgmap::Mouse<ThisClass, &ThisClass::OnMouseMove>(MessageKind::mouseMove),
#define ON_WM_LBUTTONDOWN() msgmap::Mouse<ThisClass, &ThisClass::OnLButtonDown>(MessageKind::lButtonDown),
#define ON_WM_RBUTTONDOWN() msgmap::Mouse<ThisClass, &ThisClass::OnRButtonDown>(MessageKind::rButtonDown),
