// The question both charts ask before a clicked ancestor becomes the topic.
#pragma once

#include "InterfaceLanguage.h"
#include "ShiftJis.h"

#include <string>
#include <string_view>

// "NAME にトピックを移動します。" in Shift-JIS, for a Shift-JIS name.
inline std::string TopicMoveQuestion(const std::string& name)
{
    return AfxFormatSjis("CPedigreeView", QT_TRANSLATE_NOOP("CPedigreeView", "%1 にトピックを移動します。"), {name});
}

inline constexpr std::string_view kTopicMoveCaption = QT_TRANSLATE_NOOP("CPedigreeView", "トピックの移動");
