/*
 * Maps the framework's own string IDs to their Japanese source texts by a linear search of a
 * constant table; an ID without an entry gives nullopt.
 */
#include "FrameworkStrings.h"

#include <QtGlobal>

#include <utility>

std::optional<std::string_view> FrameworkString(UINT id)
{
    // QT_TRANSLATE_NOOP only marks a text for the catalogue, so the Japanese comes back
    // untranslated; the views point at literals and stay valid for the whole run.
    static constexpr std::pair<UINT, std::string_view> strings[] = {
        {AFX_IDS_UNTITLED, QT_TRANSLATE_NOOP("StringTable", "無題")},
        {AFX_IDP_FAILED_TO_CREATE_DOC, QT_TRANSLATE_NOOP("StringTable", "空のﾄﾞｷｭﾒﾝﾄの作成に失敗しました。")},
        {AFX_IDP_COMMAND_FAILURE, QT_TRANSLATE_NOOP("StringTable", "ｺﾏﾝﾄﾞの実行に失敗しました。")},
        {AFX_IDP_FAILED_MEMORY_ALLOC, QT_TRANSLATE_NOOP("StringTable", "実行するためのﾒﾓﾘが足りません。")},
        {AFX_IDP_INTERNAL_FAILURE, QT_TRANSLATE_NOOP("StringTable", "ｱﾌﾟﾘｹｰｼｮﾝの内部ｴﾗｰです。")},
        {AFX_IDP_FILE_NOT_READ, QT_TRANSLATE_NOOP("StringTable", "ファイルを読み込めませんでした。")},
        {AFX_IDP_FILE_NOT_WRITTEN, QT_TRANSLATE_NOOP("StringTable", "ファイルに書き込めませんでした。")},
        {AFX_IDP_PARSE_STRING_SIZE, QT_TRANSLATE_NOOP("StringTable", "%1 文字以内で入力してください。")},
        {AFX_IDP_HELP_NOT_FOUND, QT_TRANSLATE_NOOP("StringTable", "ヘルプ ファイル %1 が見つかりません。")},
    };
    for (const auto& [key, text] : strings) {
        if (key == id)
            return text;
    }
    return std::nullopt;
}
