/*
 * Finds a framework message by its ID with a linear search through a constant table.
 */
#include "FrameworkStrings.h"

#include <utility>

std::optional<std::string_view> FrameworkString(UINT id)
{
    // Keys and texts are compile-time constants with static storage, so a returned view stays
    // valid after the call.
    static constexpr std::pair<UINT, std::string_view> strings[] = {
        {AFX_IDS_UNTITLED, "無題"},
        {AFX_IDP_FAILED_TO_CREATE_DOC, "空のﾄﾞｷｭﾒﾝﾄの作成に失敗しました。"},
        {AFX_IDP_COMMAND_FAILURE, "ｺﾏﾝﾄﾞの実行に失敗しました。"},
        {AFX_IDP_FAILED_MEMORY_ALLOC, "実行するためのﾒﾓﾘが足りません。"},
        {AFX_IDP_INTERNAL_FAILURE, "ｱﾌﾟﾘｹｰｼｮﾝの内部ｴﾗｰです。"},
        {AFX_IDP_FILE_NOT_READ, "ファイルを読み込めませんでした。"},
        {AFX_IDP_FILE_NOT_WRITTEN, "ファイルに書き込めませんでした。"},
        {AFX_IDP_PARSE_STRING_SIZE, "%1 文字以内で入力してください。"},
        {AFX_IDP_HELP_NOT_FOUND, "ヘルプ ファイル %1 が見つかりません。"},
    };
    for (const auto& [key, text] : strings) {
        if (key == id)
            return text;
    }
    // An unlisted ID gives nullopt, which callers can tell from empty text.
    return std::nullopt;
}
