// The question both charts ask before a clicked ancestor becomes the topic.
#pragma once

#include "ShiftJis.h"

#include <string>
#include <string_view>

// "NAME にトピックを移動します。" in Shift-JIS, for a Shift-JIS name.
inline std::string TopicMoveQuestion(const std::string& name)
{
    return name + FixedSjis(" にトピックを移動します。");
}

inline constexpr std::string_view kTopicMoveCaption = "トピックの移動";
