/*
 * Finds a handler by walking the linked message maps from the object's own class up to the root,
 * whose null base ends the walk. The first match wins, so a derived class's entry hides its
 * base's. OnCmdMsg then calls the handler, or for a probe only reports it.
 */
#include "CmdTarget.h"

const MessageMap* CCmdTarget::GetThisMessageMap()
{
    static const MessageMap map{nullptr, {}};
    return &map;
}

const MessageMap* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const MessageMapEntry* CCmdTarget::FindEntry(MessageKind kind, UINT id, UINT notifyCode) const
{
    for (const MessageMap* map = GetMessageMap(); map != nullptr;
         map = map->base != nullptr ? map->base() : nullptr) {
        for (const MessageMapEntry& e : map->entries) {
            if (e.kind != kind)
                continue;
            // Window messages match on kind alone.
            bool idMatters = kind == MessageKind::command || kind == MessageKind::updateCommandUI;
            if (!idMatters || (e.id == id && e.notifyCode == notifyCode))
                return &e;
        }
    }
    return nullptr;
}

bool CCmdTarget::OnCmdMsg(UINT id, CmdCode code, UINT notifyCode, CCmdUI* pUI)
{
    if (code == CmdCode::updateUI) {
        // The code is left at 0, as update entries carry it.
        const MessageMapEntry* e = FindEntry(MessageKind::updateCommandUI, id);
        if (e == nullptr)
            return false;
        CallUpdate(*e, pUI);
        return true;
    }
    const MessageMapEntry* e = FindEntry(MessageKind::command, id, notifyCode);
    if (e == nullptr)
        return false;
    if (code == CmdCode::command)
        CallCommand(*e);
    return true;
}
